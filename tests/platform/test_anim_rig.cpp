// The box rig, poses, layer weights, root motion and the door leaf, through the engine's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

using namespace hh;

namespace {

// Characters with a box rig and a door with one leaf are animated through normal engine frames,
// and the tests measure the resulting transforms. An animator turns its parameters into a state,
// the state into bone or leaf rotations, and its root motion goes either to a component that
// handles OnAnimatorMove or to the object itself. Bones are asked for only after at least one
// frame has run, and angles or positions are compared after enough frames for the cross-fade to
// end.
constexpr float kDt = 1.f / 60.f;

// Records what the animator hands over after each step.
class RootMotionProbe : public Component {
 public:
  // Overriding this hook makes the probe the owner of root motion. It notes one entry per animator
  // step and moves nothing, so the number of entries also counts the steps.
  void OnAnimatorMove() override {
    auto* a = getComponent<Animator>();
    deltas.push_back(a->deltaPosition());
    rotations.push_back(a->rootRotation());
  }
  std::vector<Vec3> deltas;
  std::vector<Quat> rotations;
};

// Overrides nothing: root motion stays the animator's to apply.
class Bystander : public Component {};

class AnimRigTest : public ::testing::Test {
 protected:
  // Controller, rig and height are all filled in before the first frame, and the tests step at
  // least one frame before they ask for a bone.
  Animator* character(const std::string& controller, float height = 1.8f) {
    GameObject* go = e.createGameObject("Character");
    auto* a = go->addComponent<Animator>();
    a->controller = controller;
    a->rig = "Humanoid";
    a->rigHeight = height;
    return a;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(kDt);
  }
  // Where a hanging limb of this bone points, in world space.
  static Vec3 limbDirection(Transform* bone) { return bone->rotation() * vec3::down; }

  Engine e;
};

}  // namespace

TEST_F(AnimRigTest, RigBonesAreFoundByNameAndScaleWithHeight) {
  struct Case {
    float height;
  };
  for (Case c : {Case{1.8f}, Case{2.0f}}) {
    SCOPED_TRACE(c.height);
    Animator* a = character("Humanoid", c.height);
    frames(1);
    Transform* hand = a->GetBoneTransform(HumanBodyBones::RightHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject()->name(), "RightHand");
    EXPECT_TRUE(hand->isChildOf(&a->transform()));
    EXPECT_GT(hand->position().x, 0.1f);  // the character faces +Z, so its right is +X
    // The joint height scales with the rig: 1.6 m at 1.8 m tall becomes 1.6 * 2.0 / 1.8 = 1.78 m
    // at 2.0 m.
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    // Head joint at 1.6 m on a 1.8 m rig, in proportion on others.
    EXPECT_NEAR(head->position().y, 1.6f * c.height / 1.8f, 0.05f);
    for (int b = 0; b < kHumanBoneCount; ++b)
      EXPECT_NE(a->GetBoneTransform(static_cast<HumanBodyBones>(b)), nullptr) << BoneName(static_cast<HumanBodyBones>(b));
    EXPECT_NE(a->transform().find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand/RightHandBox"), nullptr);
  }
  // Standing straight, the soles are on the ground and the head reaches the height.
  GameObject* mannequin = e.createGameObject("Mannequin");
  // Building the rig without an animator leaves it in its rest stance, so no pose can shift the
  // heights measured below.
  GameObject* hips = HumanoidRig::Build(mannequin, RigOptions{2.0f});
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(hips->name(), "Hips");
  auto box = [&](const char* path) { return mannequin->transform().find(path); };
  Transform* foot = box("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot/LeftFootBox");
  Transform* headBox = box("Hips/Spine/Chest/Neck/Head/HeadBox");
  ASSERT_TRUE(foot && headBox);
  // A box is placed by its centre, so half its scaled height below that is the sole, and half
  // above the head box is the crown.
  EXPECT_NEAR(foot->position().y - foot->lossyScale().y / 2.f, 0.f, 0.01f);
  EXPECT_NEAR(headBox->position().y + headBox->lossyScale().y / 2.f, 2.0f, 0.02f);

  // An animator with no rig has no bones to give.
  GameObject* bare = e.createGameObject("Bare");
  auto* a = bare->addComponent<Animator>();
  a->controller = "Humanoid";
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
  // LastBone marks the end of the list and is not a bone, so it gives null as well.
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
}

TEST_F(AnimRigTest, WalkingSwingsTheLegsAndIdleBarelyMoves) {
  Animator* a = character("Humanoid");
  frames(2);
  Transform* leg = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
  // Steps the engine n frames and returns the spread of the leg's forward component, which lies
  // between -1 and 1. A leg that swings gives a wide spread, one that stands still gives nearly 0.
  auto swingRange = [&](int n) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < n; ++i) {
      frames(1);
      float z = limbDirection(leg).z;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
    return hi - lo;
  };
  float idle = swingRange(120);
  a->SetFloat("Speed", 1.5f);
  // Half a second passes before measuring, so the change from one gait to the next does not count
  // towards the range.
  frames(30);
  float walk = swingRange(120);
  a->SetFloat("Speed", 4.f);
  frames(30);
  float run = swingRange(120);
  EXPECT_LT(idle, 0.05f);
  EXPECT_GT(walk, 0.5f);
  EXPECT_GT(run, walk);
}

TEST_F(AnimRigTest, WeaponLayerWeightBlendsTheRightArm) {
  // Forwardness of the right upper arm for each layer-1 weight, idle otherwise.
  std::vector<float> forward;
  for (float w : {0.f, 0.5f, 1.f}) {
    // Each weight gets its own character, so an arm raised for one weight cannot carry over into
    // the next measurement.
    Animator* a = character("Humanoid");
    frames(1);
    EXPECT_EQ(a->GetLayerWeight(1), 0.f);  // unarmed until someone raises it
    a->SetLayerWeight(1, w);
    EXPECT_EQ(a->GetLayerWeight(1), w);
    frames(10);
    forward.push_back(limbDirection(a->GetBoneTransform(HumanBodyBones::RightUpperArm)).z);
  }
  EXPECT_LT(forward[0], 0.2f);
  EXPECT_GT(forward[2], 0.9f);
  // Half weight has to land clearly between the two ends; the margins catch a layer that is simply
  // switched on or off.
  EXPECT_GT(forward[1], forward[0] + 0.2f);
  EXPECT_LT(forward[1], forward[2] - 0.1f);
  // Out of range weights are clamped.
  Animator* a = character("Humanoid");
  a->SetLayerWeight(1, 3.f);
  // The clamp is visible without stepping a frame, because it is applied as the weight is stored.
  EXPECT_EQ(a->GetLayerWeight(1), 1.f);
}

TEST_F(AnimRigTest, RootMotionReachesTheOwnerInProportionToSpeed) {
  for (float speed : {0.5f, 1.5f, 4.f}) {
    SCOPED_TRACE(speed);
    Animator* a = character("Humanoid");
    a->applyRootMotion = true;  // a handler takes precedence even so
    auto* probe = a->gameObject()->addComponent<RootMotionProbe>();
    a->SetFloat("Speed", speed);
    frames(30);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion.WalkRun"));
    // One entry for each of the thirty frames shows that the handler is called during the
    // cross-fade too.
    ASSERT_EQ(probe->deltas.size(), 30u);
    Vec3 d = probe->deltas.back();
    // A delta is the distance for one frame, so dividing by the frame time gives metres per
    // second: at speed 1.5 a frame moves 0.025 m, and 0.025 * 60 = 1.5.
    EXPECT_NEAR(d.z / kDt, speed, 1e-3f);
    EXPECT_NEAR(d.x, 0.f, 1e-6f);
    EXPECT_NEAR(glm::length(a->velocity()), speed, 1e-3f);
    EXPECT_EQ(a->transform().position(), vec3::zero);  // the handler decides; it moved nothing
  }
}

TEST_F(AnimRigTest, RootMotionTurnsAndMovesTheObjectWhenNoOneHandlesIt) {
  struct Case {
    bool apply;
    float speed, angular;
  };
  for (Case c : {Case{true, 2.f, 0.f}, Case{false, 2.f, 0.f}, Case{true, 0.f, 90.f}}) {
    SCOPED_TRACE(testing::Message() << "apply " << c.apply << " speed " << c.speed << " turn " << c.angular);
    Animator* a = character("Humanoid");
    // A component that does not override the hook must not count as a handler, or the object would
    // stay where it is.
    a->gameObject()->addComponent<Bystander>();
    a->transform().setPosition(Vec3(0.f, 0.f, 0.f));
    a->applyRootMotion = c.apply;
    a->SetFloat("Speed", c.speed);
    a->SetFloat("AngularSpeed", c.angular);
    frames(30);  // through the cross-fade into the state
    Vec3 p0 = a->transform().position();
    float yaw0 = a->transform().eulerAngles().y;
    frames(60);
    Vec3 moved = a->transform().position() - p0;
    // DeltaAngle takes the short way round, so a yaw that passes from 359 to 1 degree counts as a
    // turn of 2.
    float turned = DeltaAngle(yaw0, a->transform().eulerAngles().y);
    if (!c.apply) {
      EXPECT_EQ(glm::length(moved), 0.f);
      EXPECT_EQ(turned, 0.f);
    } else {
      // Sixty frames are one second, so the distance in metres equals the speed and the turn in
      // degrees equals the angular speed.
      EXPECT_NEAR(glm::length(moved), c.speed * 1.f, 0.02f);
      EXPECT_NEAR(turned, c.angular * 1.f, 1.f);
    }
  }
}

TEST_F(AnimRigTest, DoorLeafSwingsOpenAndBack) {
  GameObject* door = e.createGameObject("Door");
  GameObject* leaf = e.createGameObject("Leaf");
  leaf->transform().setParent(&door->transform(), false);
  leaf->transform().setLocalPosition(Vec3(-0.45f, 0.f, 0.f));  // the hinge
  door->transform().setRotation(AngleAxis(30.f, vec3::up));     // doors face any way; the swing is local
  auto* a = door->addComponent<Animator>();
  a->controller = "Door";
  // Measured from the leaf's local rotation, so the 30 degrees the door itself is turned do not
  // show up in the result.
  auto angle = [&] { return Angle(leaf->transform().localRotation() * vec3::forward, vec3::forward); };

  frames(10);
  EXPECT_NEAR(angle(), 0.f, 0.01f);
  a->SetBool("OpenDoor", true);
  frames(18);  // about halfway
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_GT(angle(), 20.f);
  EXPECT_LT(angle(), 70.f);
  // With the 18 frames before, this makes 42, or 42/60 = 0.7 s.
  frames(24);  // 0.7 s after the order
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base.Open"));
  EXPECT_NEAR(angle(), 90.f, 0.1f);
  EXPECT_EQ(leaf->transform().localPosition(), Vec3(-0.45f, 0.f, 0.f));  // it turns about the hinge
  frames(60);
  EXPECT_NEAR(angle(), 90.f, 0.1f);  // and holds open
  // Closing gets the same 42 frames as opening did.
  a->SetBool("OpenDoor", false);
  frames(42);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base.Closed"));
  EXPECT_NEAR(angle(), 0.f, 0.1f);

  // Closed again while still opening: it swings back from where it got to, without a jump.
  a->SetBool("OpenDoor", true);
  frames(18);
  // The angle in mid-swing is kept as the starting point for the way back.
  float reached = angle();
  a->SetBool("OpenDoor", false);
  frames(1);
  // One frame after the order the leaf must have turned back a little, but by less than 5 degrees;
  // a swing restarted from fully open or fully closed would miss this window.
  EXPECT_LT(angle(), reached);
  EXPECT_GT(angle(), reached - 5.f);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base.Closed"));
  frames(36);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_NEAR(angle(), 0.f, 0.1f);
}

TEST_F(AnimRigTest, NothingMovesWhilePausedOrDisabled) {
  Animator* a = character("Humanoid");
  a->applyRootMotion = true;
  auto* probe = a->gameObject()->addComponent<RootMotionProbe>();
  a->SetFloat("Speed", 2.f);
  frames(30);
  Transform* leg = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);

  // Takes a snapshot, runs half a second and expects no new step, no leg movement and no state
  // change. It puts Speed back to 2 at the end, so the next cause of a freeze is tested from the
  // same walk.
  auto frozen = [&](const char* what) {
    SCOPED_TRACE(what);
    std::size_t calls = probe->deltas.size();
    Quat legRot = leg->localRotation();
    std::string st = a->GetCurrentAnimatorStateInfo(0).fullName;
    a->SetFloat("Speed", 0.f);  // would stop the walk if anything were stepped
    frames(30);
    EXPECT_EQ(probe->deltas.size(), calls);
    EXPECT_EQ(leg->localRotation(), legRot);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullName, st);
    a->SetFloat("Speed", 2.f);
  };
  Time::setTimeScale(0.f);
  frozen("time scale 0");
  // Each cause is exchanged for the next with no frame in between, so no step slips in and the
  // probe stays at its thirty entries through all three rounds.
  Time::setTimeScale(1.f);
  a->setEnabled(false);
  frozen("animator switched off");
  a->speed = 0.f;
  a->setEnabled(true);
  frozen("playback speed 0");
  a->speed = 1.f;
  frames(1);
  // Thirty steps from the walk and one after playback resumes; any step made while frozen would
  // raise this number.
  EXPECT_EQ(probe->deltas.size(), 31u);
}

TEST_F(AnimRigTest, DizzyNeighborHoldsHisHead) {
  Animator* a = character("Neighbor", 2.0f);
  frames(2);
  Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
  Transform* hands[] = {a->GetBoneTransform(HumanBodyBones::LeftHand), a->GetBoneTransform(HumanBodyBones::RightHand)};
  // The hands hang low to begin with, so finding them near the head later is due to the Dizzy
  // pose.
  for (Transform* h : hands) EXPECT_LT(h->position().y, 1.2f);
  a->SetBool("Dizzy", true);
  frames(40);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base.Dizzy"));
  for (Transform* h : hands) EXPECT_LT(glm::distance(h->position(), head->position()), 0.35f);
  // Reaching out to catch: both hands in front at chest height.
  a->SetBool("Dizzy", false);
  a->SetBool("Catch", true);
  frames(40);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base.Catch"));
  // The character stands at the origin and faces +Z, so world z is the reach in front of the body.
  for (Transform* h : hands) EXPECT_GT(h->position().z, 0.45f);
}

TEST_F(AnimRigTest, AnimatorsComeFromSceneFiles) {
  std::string err;
  // The door's leaf is a plain child in the scene text, while the neighbor lists no children and
  // gets his bones from the rig named there.
  ASSERT_TRUE(SceneManager::LoadSceneTextNow(R"(
objects:
  - name: Door
    components:
      - type: Animator
        controller: Door
    children:
      - name: Leaf
        position: [-0.45, 0, 0]
  - name: Neighbor
    components:
      - type: Animator
        controller: Neighbor
        rig: Humanoid
        rigHeight: 2.0
)",
                                             err, "AnimScene"))
      << err;
  // The first frames let the animators loaded from text set themselves up before parameters are
  // sent to them.
  frames(2);
  auto* door = GameObject::find("Door")->getComponent<Animator>();
  auto* neighbor = GameObject::find("Neighbor")->getComponent<Animator>();
  ASSERT_TRUE(door && neighbor);
  door->SetBool("OpenDoor", true);
  neighbor->SetFloat("WalkSpeed", 2.f);
  // Forty frames, about 0.67 s, are enough both for the door to finish its swing and for the
  // neighbor to settle into walking.
  frames(40);
  Transform* leaf = door->transform().find("Leaf");
  EXPECT_NEAR(Angle(leaf->localRotation() * vec3::forward, vec3::forward), 90.f, 0.1f);
  EXPECT_TRUE(neighbor->GetCurrentAnimatorStateInfo(0).IsName("Base.Walk"));
  Transform* head = neighbor->GetBoneTransform(HumanBodyBones::Head);
  // A bone being there shows that the rig field was read from the scene, and the height check
  // below does the same for rigHeight.
  ASSERT_NE(head, nullptr);
  EXPECT_GT(head->position().y, 1.65f);  // taller than a 1.8 m rig's 1.57 m head joint
  EXPECT_EQ(neighbor->transform().position(), vec3::zero);  // he has no root motion of his own
}
