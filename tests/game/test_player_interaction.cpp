// Aiming, picking up, carrying and throwing, doors and locks, food and the activation buttons,
// with the real prefabs in small scenes.
#include "house/door_contr_script.h"
#include "house/lock_control.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;
using hh::gametest::kLockedDoor;

namespace {

// A crate held in the air at eye height (1.65 m), its near face `distance` metres ahead.
std::string Crate(float distance) {
  // The position is that of the centre, so half the crate's depth is added: a distance of 2.7 puts
  // the centre at z = 2.9 and the near face at 2.7. Gravity is off so that the crate hangs at eye
  // height until it is picked up.
  return "  - name: Crate\n"
         "    tag: Pick\n"
         "    position: [0, 1.65, " +
         std::to_string(distance + 0.2f) +
         "]\n"
         "    scale: [0.4, 0.4, 0.4]\n"
         "    components:\n"
         "      - {type: BoxCollider}\n"
         "      - {type: Rigidbody, useGravity: false}\n";
}

// The centre is at x = 1.25 and the width 0.5, so the near face stands at x = 1. It reaches from
// the floor to 3 m and from z = -3 to 3, enough to fill the view of a player who turns right.
const char* kWallOnTheRight =
    "  - name: SideWall\n"
    "    position: [1.25, 1.5, 0]\n"
    "    scale: [0.5, 3, 6]\n"
    "    components: [{type: BoxCollider}]\n";

class PlayerInteraction : public GameScene {
 protected:
  // Looked up again on every call, so it gives the crate of the scene loaded last.
  GameObject* crate() { return GameObject::find("Crate"); }
  // Loads a scene of its own, so a test that calls this in a loop starts each round with a new
  // player, HUD and crate. It has to return void, because ASSERT macros cannot be used in a
  // function that returns a value.
  void pickUpCrate() {
    load(Crate(1.f));
    ASSERT_TRUE(shown(hud->pickButton.get()));
    ASSERT_TRUE(press(hud->pickButton.get()));
    frames(30);
    ASSERT_TRUE(player->isCarrying);
  }
  // Frames until the throw-power slider has risen to its top, or back down to 0.
  int framesUntil(bool top) {
    Slider* s = hud->throwPowerSlider.get();
    int n = 0;
    // The value is read before each step, and the limit of 200 frames ends the loop if the slider
    // never arrives. The 200 returned then fails the comparison with 33.
    while (n < 200 && (top ? s->value() < 2.3f : s->value() > 0.f)) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(PlayerInteraction, PickButtonAppearsWithinReach) {
  // The two distances enclose the limit of the player's reach, which lies between 2.7 and 2.9 m.
  struct Case {
    float distance;
    bool shown;
  } cases[] = {{2.7f, true}, {2.9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    load(Crate(c.distance));
    EXPECT_EQ(shown(hud->pickButton.get()), c.shown);
    // The button and the target must agree: out of reach, the crate may not be the target either.
    EXPECT_EQ(player->pickTarget.get() == crate(), c.shown);
  }
}

TEST_F(PlayerInteraction, TurningToAWallKeepsTheButtonAndPicksTheLastAimedObject) {
  load(Crate(1.f) + kWallOnTheRight);
  EXPECT_TRUE(shown(hud->pickButton.get()));
  face(90.f);  // the wall, 1 m away
  EXPECT_TRUE(shown(hud->pickButton.get()));
  // Looking at something that cannot be picked leaves the last target in place, and the press
  // below acts on that target although the wall is in view.
  EXPECT_EQ(player->pickTarget.get(), crate());

  ASSERT_TRUE(press(hud->pickButton.get()));
  EXPECT_TRUE(player->isCarrying);
  EXPECT_FALSE(shown(hud->pickButton.get()));
  EXPECT_TRUE(shown(hud->throwButton.get()));
  EXPECT_FALSE(shown(hud->throwPowerSlider.get()));
  Rigidbody* body = crate()->getComponent<Rigidbody>();
  EXPECT_FALSE(body->useGravity);
  // The raised drag and the missing gravity last while the crate is carried. The throw test checks
  // that gravity is back after release.
  EXPECT_FLOAT_EQ(body->drag, 10.f);
  // Carried beside the hold point, under the camera, it follows the view.
  EXPECT_EQ(crate()->transform().parent(), &player->m_PlayerCamera->transform());
  EXPECT_EQ(player->transform().child(0)->childCount(), 2u);
  face(0.f);
  // The view has just swung back by 90 degrees, so the crate gets a second to catch up with the
  // hold point before it must be within 1 cm of it.
  frames(60);
  EXPECT_LT(glm::distance(crate()->transform().position(), player->holdPoint->transform().position()), 0.01f);
  // Nothing else can be picked while carrying.
  EXPECT_FALSE(shown(hud->pickButton.get()));
}

TEST_F(PlayerInteraction, ThrowPowerSwingsUpAndDownInThirtyThreeFrames) {
  pickUpCrate();
  ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Down));
  EXPECT_TRUE(shown(hud->throwPowerSlider.get()));
  // The power moves by 0.07 a frame and stops at 2.3: 32 frames give 2.24 and the 33rd reaches the
  // top. The way down is the same, with 0.06 left for its last frame.
  EXPECT_EQ(framesUntil(true), 33);
  EXPECT_EQ(framesUntil(false), 33);
  EXPECT_EQ(framesUntil(true), 33);  // and again, for as long as it is held
}

TEST_F(PlayerInteraction, PressingThrowAgainDuringTheSwingChangesNothing) {
  pickUpCrate();
  ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Down));
  frames(10);
  float before = hud->throwPowerSlider->value();
  // The method is called directly because the button is already held down. Ten frames have brought
  // the power to about 0.7, so a single swing gives 0.77 next. A second swing running beside the
  // first would add 0.14, and a restart would fall back to 0.07.
  player->DropButtonDown();
  frames(1);
  EXPECT_NEAR(hud->throwPowerSlider->value(), before + 0.07f, 1e-4f);  // one swing, not restarted
}

TEST_F(PlayerInteraction, ThrowImpulseFollowsThePowerAtRelease) {
  struct Case {
    const char* when;
    // A swing takes 33 frames each way, so 33 frames end at full power and 66 end back at 0.
    int framesHeld;
    float power;
  } cases[] = {{"top of the swing", 33, 2.3f}, {"bottom of the swing", 66, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    pickUpCrate();
    ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Down));
    frames(c.framesHeld);
    ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Up));
    EXPECT_FLOAT_EQ(player->throwPower, c.power);
    Rigidbody* body = crate()->getComponent<Rigidbody>();
    Vec3 f = player->m_PlayerCamera->transform().forward();
    // The crate's mass is 1, so the impulse equals the velocity it gains. Ahead it is ten times
    // the view direction, upwards 5 is added before the power is applied. For a level view along z
    // at full power this is (0, 11.5, 23); at power 0 it is zero in all directions.
    Vec3 expected(f.x * 10.f * c.power, (f.y + 5.f) * c.power, f.z * 10.f * c.power);
    // The velocity is read right after the release, before a frame can let gravity change it.
    EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.f, 0.05f);
    EXPECT_FALSE(player->isCarrying);
    EXPECT_EQ(crate()->transform().parent(), nullptr);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FLOAT_EQ(body->mass, 1.f);
    EXPECT_FALSE(shown(hud->throwButton.get()));
    EXPECT_FALSE(shown(hud->throwPowerSlider.get()));
    // The height at release is kept for the drop case, which is judged by how far the crate has
    // sunk 20 frames later.
    float y = crate()->transform().position().y;
    frames(20);
    if (c.power == 0.f) {
      EXPECT_LT(crate()->transform().position().y, y - 0.1f);  // it just drops
    } else {
      EXPECT_GT(crate()->transform().position().z, 3.f);  // flies away ahead
    }
  }
}

class DoorsAndLocks : public GameScene {
 protected:
  // The script sits on the "Door" child and not on the doorway itself, so the child has to be
  // found first.
  DoorContrScript* door() { return GameObject::find("LockedDoorWay")->transform().find("Door")->gameObject()->getComponent<DoorContrScript>(); }
  GameObject* padlock() { return GameObject::find("Padlock"); }
  // The door is straight ahead of the start position, so yaw 0 is enough, while the padlock has to
  // be aimed at where it hangs.
  void aimAtDoor() { face(0.f); }
  void aimAtLock() { aimAt(padlock()); }
};

TEST_F(DoorsAndLocks, LockedDoorIsOfferedOnlyOnceItsLockOpens) {
  // Both levels must treat the lock alike; they differ in that opening it also wins level 1.
  for (const char* level : {"5", "1"}) {
    SCOPED_TRACE(level);
    load(kLockedDoor, level);
    aimAtDoor();
    // A locked door is still recorded as the aimed one. Just its button is withheld, until
    // isUnlocked is set.
    EXPECT_EQ(player->aimedDoor.get(), door());
    EXPECT_FALSE(shown(hud->doorButton.get()));

    // Without the key the lock changes nothing.
    aimAtLock();
    EXPECT_FALSE(shown(hud->lockButton.get()));
    EXPECT_EQ(player->aimedLock.get(), nullptr);

    player->hasKey = true;
    // The aim has not moved, so one frame is enough for the lock to be offered now that the player
    // has the key.
    frames(1);
    ASSERT_TRUE(shown(hud->lockButton.get()));
    ASSERT_TRUE(press(hud->lockButton.get()));
    EXPECT_TRUE(door()->isUnlocked);
    EXPECT_FALSE(door()->isOpen);  // unlocking does not open it
    EXPECT_EQ(std::string(level) == "1", player->levelWon);  // level 1's goal is the lock
    EXPECT_TRUE(padlock()->compareTag("Untagged"));
    EXPECT_EQ(padlock()->transform().parent(), nullptr);
    // Cut loose from its parent and no longer kinematic, the padlock is left to physics and falls.
    EXPECT_FALSE(padlock()->getComponent<Rigidbody>()->isKinematic);

    // Still aimed where it hung: no longer offered while it falls.
    frames(1);
    EXPECT_FALSE(shown(hud->lockButton.get()));
    aimAtDoor();
    EXPECT_TRUE(shown(hud->doorButton.get()));
    seconds(5.f);
    EXPECT_EQ(padlock(), nullptr);  // gone 4.7 s after it opened
  }
}

TEST_F(DoorsAndLocks, DoorButtonOpensAndClosesTheDoor) {
  load("  - {prefab: prefabs/door, name: DoorWay, position: [0, 0, 1.5]}\n");
  aimAtDoor();
  ASSERT_TRUE(shown(hud->doorButton.get()));
  auto* d = GameObject::find("DoorWay")->transform().find("Door")->gameObject()->getComponent<DoorContrScript>();
  Transform* leaf = d->transform().find("Leaf");
  ASSERT_TRUE(press(hud->doorButton.get()));
  EXPECT_TRUE(d->isOpen);
  seconds(1.f);
  // DeltaAngle brings the yaw into the range of -180 to 180, so 270 reads as -90. The absolute
  // value then accepts a leaf that swings either way.
  EXPECT_NEAR(std::abs(DeltaAngle(0.f, leaf->localEulerAngles().y)), 90.f, 1.f);
  // The open leaf stands back against the hinge side: aimed there, the same button closes it.
  EXPECT_FALSE(shown(hud->doorButton.get()));
  // The open leaf is out of the straight view. This aims 0.48 m to the left for every metre ahead,
  // a turn of about 26 degrees.
  face(std::atan2(-0.48f, 1.f) * kRad2Deg);
  ASSERT_TRUE(shown(hud->doorButton.get()));
  ASSERT_TRUE(press(hud->doorButton.get()));
  EXPECT_FALSE(d->isOpen);
  seconds(1.f);
  EXPECT_NEAR(DeltaAngle(0.f, leaf->localEulerAngles().y), 0.f, 1.f);
}

TEST_F(DoorsAndLocks, NeighborPassesEvenLockedDoorsAndClosesThemBehindHim) {
  // The neighbor is a plain capsule with the Enemy tag, without his own behaviour. Being
  // kinematic, he stays where the test puts him and does not fall. The player starts at z = -3 to
  // keep out of the doorway.
  load(std::string(kLockedDoor) +
           "  - name: Neighbor\n"
           "    tag: Enemy\n"
           "    position: [5, 1, 1.5]\n"
           "    components:\n"
           "      - {type: CapsuleCollider, radius: 0.3, height: 1.8}\n"
           "      - {type: Rigidbody, isKinematic: true}\n",
       "5", {0.f, 0.95f, -3.f});
  GameObject* neighbor = GameObject::find("Neighbor");
  door()->OpenDoor();  // the player had it open (as if): the neighbor's leaving closes it anyway
  neighbor->transform().setPosition(Vec3(0.f, 1.f, 1.5f));
  frames(5);
  EXPECT_TRUE(door()->isOpen);
  // Passing through must not unlock the door for the player, whatever state the leaf is in.
  EXPECT_FALSE(door()->isUnlocked);
  neighbor->transform().setPosition(Vec3(5.f, 1.f, 1.5f));
  frames(5);
  EXPECT_FALSE(door()->isOpen);
  // The door was already open when he first came, so that visit does not show who opened it. This
  // time it starts closed, and he is the one who must have opened it.
  neighbor->transform().setPosition(Vec3(0.f, 1.f, 1.5f));
  frames(5);
  EXPECT_TRUE(door()->isOpen);
  EXPECT_FALSE(door()->isUnlocked);
}

class FoodAndItems : public GameScene {
 protected:
  void walkInto(const char* name) {
    // The items lie at floor level while the player's origin is 0.95 m above his feet, hence the
    // offset. The object must still exist under this name, as the result of find is used without a
    // check.
    player->transform().setPosition(GameObject::find(name)->transform().position() + Vec3(0.f, 0.95f, 0.f));
    frames(3);
  }
  void walkOut() {
    // This is 10 m from the items along z, clear of all their triggers.
    player->transform().setPosition(Vec3(0.f, 0.95f, -6.f));
    frames(3);
  }
};

TEST_F(FoodAndItems, EatingCountsDownAndEmptiesTheText) {
  struct Case {
    // One portion adds 25 stamina, from 50 to 75. When the last one is eaten the text becomes
    // empty instead of "0" and the button goes; with no food, nothing changes.
    int food;
    int left;
    const char* text;
    bool buttonAfter;
    float stamina;
  } cases[] = {{2, 1, "1", true, 75.f}, {1, 0, "", false, 75.f}, {0, 0, "", false, 50.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.food);
    std::string donuts;
    // The portions lie 2 m apart, at x = 2 and x = 4, and are visited one by one, so the count can
    // be compared with c.food.
    for (int i = 0; i < c.food; ++i)
      donuts += "  - {prefab: prefabs/food, name: Donut" + std::to_string(i) + ", position: [" + std::to_string(2 * i + 2) + ", 0, 4]}\n";
    load(donuts);
    for (int i = 0; i < c.food; ++i) walkInto(("Donut" + std::to_string(i)).c_str());
    ASSERT_EQ(player->foodCount, c.food);
    EXPECT_EQ(shown(hud->eatButton.get()), c.food > 0);
    if (c.food > 0) {
      EXPECT_EQ(hud->foodCountText->text, std::to_string(c.food));
    }
    EXPECT_EQ(GameObject::find("Donut0"), nullptr);  // taken at once

    // Set to the middle of the range so that the gain of 25 stays below the maximum of 100 and can
    // be seen in full.
    player->stamina = 50.f;
    if (c.food > 0) {
      ASSERT_TRUE(press(hud->eatButton.get()));
    } else {
      // Without food there is no button to press, so the method is called directly to show that it
      // changes nothing.
      player->EatFood();
    }
    EXPECT_EQ(player->foodCount, c.left);
    EXPECT_EQ(hud->foodCountText->text, c.text);
    EXPECT_EQ(shown(hud->eatButton.get()), c.buttonAfter);
    EXPECT_FLOAT_EQ(player->stamina, c.stamina);
  }
}

TEST_F(FoodAndItems, KeyAndItemsAreTakenByWalkingIntoThem) {
  load(
      "  - {prefab: prefabs/key, position: [3, 0, 4]}\n"
      "  - {prefab: prefabs/loot, position: [-3, 0, 4]}\n");
  walkInto("Key");
  EXPECT_TRUE(player->hasKey);
  EXPECT_TRUE(shown(hud->keyIndicator.get()));
  EXPECT_NE(GameObject::find("Key"), nullptr);  // it goes 0.3 s later
  seconds(0.4f);
  EXPECT_EQ(GameObject::find("Key"), nullptr);
  // Taking the key lights its own indicator and must leave the one for items dark.
  EXPECT_FALSE(shown(hud->itemIndicator.get()));
  walkInto("Loot");
  EXPECT_TRUE(player->hasLoot);
  EXPECT_TRUE(shown(hud->itemIndicator.get()));
}

TEST_F(FoodAndItems, ActivationButtonsOnlyInTheirPlaceAndWithTheirItem) {
  struct Case {
    const char* place;
    const char* item;
    const char* itemPrefab;
    const char* placePrefab;
    // A pointer to member lets one test body serve both buttons. It is applied to the HUD after
    // each load, so it gives the button of the current scene.
    Ref<GameObject> UIGameControl::*button;
  } cases[] = {
      {"ActivateObj", "ItemForActivate", "prefabs/item_for_activate", "prefabs/activate_obj", &UIGameControl::activateButton},
      {"DisActivateObj", "ItemForDisactivate", "prefabs/item_for_disactivate", "prefabs/disactivate_obj",
       &UIGameControl::deactivateButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    load(std::string("  - {prefab: ") + c.itemPrefab + ", position: [4, 0, 4]}\n  - {prefab: " + c.placePrefab +
         ", position: [-4, 0, 4]}\n  - {name: Machine}\n");
    GameObject* button = (hud->*c.button).get();
    // The visits are in a fixed order: first without the item, then with it, then away and back,
    // and at last again after the use. Each one needs the player to have left the place before, so
    // that he enters it anew.
    walkInto(c.place);
    EXPECT_FALSE(shown(button)) << "without the item";
    walkOut();
    walkInto(c.item);
    EXPECT_TRUE(shown(hud->itemIndicator.get()));
    walkInto(c.place);
    EXPECT_TRUE(shown(button));
    walkOut();
    EXPECT_FALSE(shown(button)) << "left the place";
    walkInto(c.place);
    ASSERT_TRUE(press(button));
    EXPECT_FALSE(shown(button));
    walkOut();
    walkInto(c.place);
    // The item has been spent by the press, so coming back must not bring the button up a second
    // time.
    EXPECT_FALSE(shown(button)) << "used once";
  }
}

}  // namespace
