// The stun by thrown objects, footsteps, and the floor markers against floor volumes.
#include <gtest/gtest.h>

#include "flow/minimap_camera_script.h"
#include "house/currrent_floor.h"
#include "platform/physics/physics.h"
#include "platform/prefs.h"
#include "tests/game/neighbor_scene.h"

using namespace hh;
using hh::test::NeighborScene;

namespace {

// Steps small neighbor scenes to check three things: the stun by thrown balls, the footstep sound,
// and the floor numbers behind the above and below markers. The stun tests first place the player
// where no ray hits, run a frame, throw a ball and then watch the dizzy flag, the animator and the
// agent's speed. Gravity, the stored volume and the player's floor are set through static calls or
// fields rather than on the scene, so a test that depends on one has to set it or know what the
// test before left.
class NeighborStun : public ::testing::Test {
 protected:
  // A ball from 3 m to his right, thrown at him at `speed` m/s.
  static Rigidbody* Throw(NeighborScene& s, float speed, bool gravityOn = true, const char* tag = "Pick") {
    GameObject* go = s.engine.createGameObject("Ball");
    go->setTag(tag);
    go->setLayer(layers::Pick);
    go->transform().setPosition(Vec3(3.f, 1.f, 0.f));
    go->addComponent<SphereCollider>()->radius = 0.15f;
    auto* rb = go->addComponent<Rigidbody>();
    // Gravity is what tells a thrown ball from a carried one here: the case with it off flies just
    // as fast and must not stun.
    rb->useGravity = gravityOn;
    rb->setVelocity(Vec3(-speed, 0.f, 0.f));
    return rb;
  }

  // Thrown objects fly without world gravity here (their bodies still have gravity on), so their
  // speed at the neighbor is exactly the throw's.
  static void Lonely(NeighborScene& s) {
    Physics::setGravity(Vec3(0.f));
    s.addPlayer(Vec3(0.f, 0.f, -35.f));  // behind him and out of range: no ray reaches anything
    s.addNeighbor(Vec3(0.f));
  }
};

TEST_F(NeighborStun, OnlyAFreeFlyingPickFasterThanTheLimitStuns) {
  // The limit itself does not count: 2.8 m/s leaves him standing, 2.85 stuns. The last two cases
  // are fast enough and fail on one other condition each.
  struct Case {
    const char* what;
    float speed;
    bool gravityOn;
    const char* tag;
    bool stunned;
  } cases[] = {
      {"exactly at the limit", 2.8f, true, "Pick", false},
      {"just above it", 2.85f, true, "Pick", true},
      {"hard throw", 9.f, true, "Pick", true},
      {"still carried (gravity off)", 9.f, false, "Pick", false},
      {"not a throwable", 9.f, true, "Untagged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NeighborScene s;
    Lonely(s);
    s.step();
    Throw(s, c.speed, c.gravityOn, c.tag);
    // Long enough for the slowest ball, which needs about 1.1 s for 3 m at 2.8 m/s, and short
    // enough that a stun of at least 2.8 s is still running when the flags are read.
    s.seconds(2.0);
    EXPECT_EQ(s.brain->isDizzy, c.stunned);
    EXPECT_EQ(s.animator->GetBool("Dizzy"), c.stunned);
    if (c.stunned) {
      EXPECT_FLOAT_EQ(s.agent->speed, 0.f);
    }
  }
}

// Frame on which the stun ends, with an optional second hit one second into it.
int StunEndFrame(bool secondHit, float* speedAfter) {
  // Both calls build the scene with the same argument, and the test expects the two stuns to match
  // to the frame.
  NeighborScene s(42);
  Physics::setGravity(Vec3(0.f));
  s.addPlayer(Vec3(0.f, 0.f, -35.f));
  s.addNeighbor(Vec3(0.f));
  s.step();
  auto throwBall = [&] {
    GameObject* go = s.engine.createGameObject("Ball");
    go->setTag("Pick");
    go->transform().setPosition(Vec3(3.f, 1.f, 0.f));
    go->addComponent<SphereCollider>()->radius = 0.15f;
    go->addComponent<Rigidbody>()->setVelocity(Vec3(-9.f, 0.f, 0.f));
  };
  throwBall();
  // At 9 m/s the ball needs about 20 frames for the 3 m. Negative results name the stage that
  // failed: -1 no stun, -2 a stun that did not end in time, -3 a new stun afterwards.
  if (s.stepUntil([&] { return s.brain->isDizzy; }, 60) < 0) return -1;
  const std::uint64_t from = Time::frameCount();
  if (secondHit) {
    // The second ball lands about 1.3 s into the stun, well before the earliest end at 2.8 s, so
    // it hits him while he is still dizzy.
    s.seconds(1.0);
    throwBall();
  }
  if (s.stepUntil([&] { return !s.brain->isDizzy; }, 10 * 60) < 0) return -2;
  const int frames = static_cast<int>(Time::frameCount() - from);
  // Two more seconds would bring out a second hit that was only put off until the first stun
  // ended.
  s.seconds(2.0);
  if (s.brain->isDizzy) return -3;
  *speedAfter = s.agent->speed;
  return frames;
}

TEST_F(NeighborStun, LastsBetweenTwoPointEightAndSevenPointTwoSecondsAndASecondHitDoesNotExtendIt) {
  // The speed is written only when a run succeeds, so after a failed run the -1 stays and misses
  // the 0 expected below.
  float speedOne = -1.f, speedTwo = -1.f;
  const int one = StunEndFrame(false, &speedOne);
  const int two = StunEndFrame(true, &speedTwo);
  // With one frame of slack at either end, the allowed range is 167 to 433 frames.
  EXPECT_GE(one, 2.8 * 60 - 1);
  EXPECT_LE(one, 7.2 * 60 + 1);
  // If the second ball restarted a wait of the same length, the end would move by about 80 frames:
  // 60 before the throw and 20 in flight.
  EXPECT_EQ(two, one);
  // No ray has hit anything since: the speed stays where the stun put it.
  EXPECT_FLOAT_EQ(speedOne, 0.f);
  EXPECT_FLOAT_EQ(speedTwo, 0.f);
}

TEST_F(NeighborStun, PatrolSpeedComesBackAtTheNextFrameBothRaysHit) {
  NeighborScene s;
  Lonely(s);
  s.step();
  Throw(s, 9.f);
  ASSERT_GT(s.stepUntil([&] { return s.brain->isDizzy; }, 60), 0);
  // While stunned, a player in plain view is not sighted.
  s.player->transform().setPosition(Vec3(0.f, 0.f, 6.f));
  // Half a second, so the stun cannot have ended yet when the missing chase is checked.
  s.step(30);
  EXPECT_FALSE(s.player->isChased);
  EXPECT_FLOAT_EQ(s.agent->speed, 0.f);
  // He has to be out of reach again before the stun ends; otherwise the rays would hit at once and
  // the speed of 0 below could not be seen.
  s.player->transform().setPosition(Vec3(0.f, 0.f, -35.f));
  ASSERT_GT(s.stepUntil([&] { return !s.brain->isDizzy; }, 8 * 60), 0);
  // The end of the stun alone does not bring the speed back: half a second later he still stands.
  s.step(30);
  EXPECT_FLOAT_EQ(s.agent->speed, 0.f);
  // Behind him (out of the view angle) but within reach of both rays.
  s.player->transform().setPosition(Vec3(0.f, 0.f, -6.f));
  // One frame with both rays hitting restores the patrol speed, while the chase also needs the
  // view angle and so stays off.
  s.step();
  EXPECT_FLOAT_EQ(s.agent->speed, 2.f);
  EXPECT_FALSE(s.player->isChased);
}

TEST(NeighborSteps, PlayWhileHeWalksAtTheStoredVolume) {
  NeighborScene s;
  PlayerPrefs::SetFloat("Volume", 0.4f);
  s.addPlayer(Vec3(0.f, 0.f, -35.f));
  s.addNeighbor(Vec3(0.f), 90.f);
  s.brain->stepClip = AudioClip::Load("neighbor_step");
  s.addWaypoint(Vec3(6.f, 0.f, 0.f));
  auto* audio = s.brain->gameObject()->getComponent<AudioSource>();
  // No frame has run yet, so the sound must come from his walking and not from the setup.
  EXPECT_FALSE(audio->isPlaying());
  s.seconds(1.0);
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_EQ(audio->clip, s.brain->stepClip);
  // The 6 m take about 3 s at the patrol speed of 2 m/s, so he was still on his way at the check
  // after one second.
  ASSERT_GT(s.stepUntil([&] { return s.brain->isWaiting; }, 6 * 60), 0);
  EXPECT_FLOAT_EQ(audio->volume, 0.4f) << "volume taken on arriving at a patrol point";
}

class NeighborFloors : public ::testing::Test {
 protected:
  // The player's floor is static and outlives the scene. Putting it back to 1 matters to the
  // volume test, which expects 1 without setting it.
  void TearDown() override { MinimapCameraScript::playerFloor = 1; }
};

TEST_F(NeighborFloors, MarkersShowWhetherHeIsAboveOrBelow) {
  struct Case {
    int playerFloor, neighborFloor;
    bool above, below;
  } cases[] = {{1, 1, false, false}, {1, 2, true, false}, {3, 2, false, true}, {2, 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerFloor << " vs " << c.neighborFloor);
    NeighborScene s;
    s.addPlayer(Vec3(0.f, 0.f, -35.f));
    NeighborControl* n = s.addNeighbor(Vec3(2.f, 0.f, 1.f));
    GameObject* anchor = s.engine.createGameObject("MarkerAnchor");
    anchor->transform().setParent(&n->transform(), false);
    // He stands at (2, 0, 1) and the offset points straight up, so the anchor is at (2, 2.6, 1)
    // whichever way he faces. The markers are not his children, so one found there was moved to
    // the anchor.
    anchor->transform().setLocalPosition(Vec3(0.f, 2.6f, 0.f));
    GameObject* above = s.engine.createGameObject("MarkerAbove");
    GameObject* below = s.engine.createGameObject("MarkerBelow");
    n->markerAnchor = anchor;
    n->markerAbove = above;
    n->markerBelow = below;
    n->currentFloor = c.neighborFloor;
    MinimapCameraScript::playerFloor = c.playerFloor;
    s.step();
    EXPECT_EQ(above->activeSelf(), c.above);
    EXPECT_EQ(below->activeSelf(), c.below);
    for (GameObject* m : {above, below}) {
      if (m->activeSelf()) {
        EXPECT_LT(glm::distance(m->transform().position(), Vec3(2.f, 2.6f, 1.f)), 1e-4f);
      }
    }
  }
}

TEST_F(NeighborFloors, FloorVolumesTrackWhoeverPassesAndTheLastOneWins) {
  NeighborScene s;
  // Builds a trigger box 1 m deep along z: the volume at 3 covers z from 2.5 to 3.5, the one at 9
  // from 8.5 to 9.5. The stop at z = 6 lies in neither.
  auto volume = [&](const char* name, int floor, float z) {
    GameObject* go = s.engine.createGameObject(name);
    go->setLayer(layers::Trigger);
    go->transform().setPosition(Vec3(0.f, 1.f, z));
    auto* box = go->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(6.f, 2.f, 1.f);
    go->addComponent<CurrrentFloor>()->floorNumber = floor;
  };
  volume("FloorVolume2", 2, 3.f);
  volume("FloorVolume3", 3, 9.f);
  s.addPlayer(Vec3(-15.f, 0.f, -15.f));
  NeighborControl* n = s.addNeighbor(Vec3(0.f, 0.f, 0.f), 180.f);
  n->sightDistance = 8.f;  // the player keeps out of sight
  GameObject* above = s.engine.createGameObject("MarkerAbove");
  GameObject* below = s.engine.createGameObject("MarkerBelow");
  n->markerAnchor = n->gameObject();
  n->markerAbove = above;
  n->markerBelow = below;
  // He walks through the first volume and stops between the two.
  s.addWaypoint(Vec3(0.f, 0.f, 6.f));
  ASSERT_GT(s.stepUntil([&] { return n->isWaiting; }, 8 * 60), 0);
  EXPECT_EQ(n->currentFloor, 2);
  EXPECT_EQ(MinimapCameraScript::playerFloor, 1) << "his volume is not the player's";
  // He is on floor 2 and the player still on 1, so he is above; once the player reaches 3 the
  // markers swap.
  EXPECT_TRUE(above->activeSelf());
  EXPECT_FALSE(below->activeSelf());
  // The player passes the second volume, then turns back into the first.
  s.player->transform().setPosition(Vec3(-2.f, 0.f, 9.f));
  // Three frames after each move let the trigger notice the player. The nine frames in all are too
  // few for the neighbor to reach another volume himself, even at his chase speed of 5 m/s, which
  // makes 0.75 m.
  s.step(3);
  EXPECT_EQ(MinimapCameraScript::playerFloor, 3);
  EXPECT_TRUE(below->activeSelf());
  s.player->transform().setPosition(Vec3(-2.f, 0.f, 6.f));
  s.step(3);
  EXPECT_EQ(MinimapCameraScript::playerFloor, 3) << "leaving changes nothing";
  s.player->transform().setPosition(Vec3(-2.f, 0.f, 3.f));
  s.step(3);
  EXPECT_EQ(MinimapCameraScript::playerFloor, 2);
  EXPECT_FALSE(above->activeSelf());
  EXPECT_FALSE(below->activeSelf());
  EXPECT_EQ(n->currentFloor, 2) << "the player's volume is not his";
}

}  // namespace
