/*
 * Builds the keyframe clips of a humanoid rig in code: a library of key poses is combined into
 * timed keys, and Build turns those into bone tracks and a root offset in seconds. MotionClip is
 * the way in: it cuts a rig prefix off the name, lets Make choose a recipe, gives a motion name
 * its own side, tempo and head tilt through Personalize, and caches the result. Make asks Authored
 * for an exact name first, then tries broader name tests in order, and ends in Dance, so it always
 * yields a clip.
 */
#include "content/motion_clips.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <span>
#include "content/figure_kit.h"
#include "data/motion_names.h"
#include "platform/anim/animation.h"

namespace qv {

namespace {

using fig::Has;

// Bones of the humanoid rig. Angles in degrees on the rest pose: for an arm, x -90 raises it
// forward and z -90 / +90 lifts the left / right arm sideways; for a leg x -90 kicks forward;
// the lower arm and leg bend with x -/+; the spine bends forward with x +.
enum B { Hips, Spine, Chest, Neck, Head, LUA, LLA, RUA, RLA, LUL, LLL, RUL, RLL, LFoot, RFoot, kBones };
// Indexed by B, so the order must match the enum entry for entry. Build writes these strings into
// the tracks, OtherSide swaps the L or R between the underscores, and Personalize finds the head
// by its name here. A new bone needs a value before kBones, a string at the same place and, if it
// comes in left and right, a pair of cases in Other.
constexpr std::array<const char*, kBones> kBoneNames = {
    "J_Bip_C_Hips",     "J_Bip_C_Spine",    "J_Bip_C_Chest",    "J_Bip_C_Neck",     "J_Bip_C_Head",
    "J_Bip_L_UpperArm", "J_Bip_L_LowerArm", "J_Bip_R_UpperArm", "J_Bip_R_LowerArm", "J_Bip_L_UpperLeg",
    "J_Bip_L_LowerLeg", "J_Bip_R_UpperLeg", "J_Bip_R_LowerLeg", "J_Bip_L_Foot",     "J_Bip_R_Foot"};

// Offsets from the rest pose: Euler angles per bone in r and a shift of the whole body in root. A
// bone left at zero counts as untouched, which is how Build decides what needs a track. The
// setters return the same object so that calls chain on a temporary; take the result by value, as
// the recipes do, because a reference to the temporary would dangle after the statement.
struct Pose {
  std::array<Vec3, kBones> r{};
  Vec3 root{};
  // Replaces all three angles, so whatever the base pose held there is lost: PunchR starts from
  // Guard, whose spine is {5, -15, 0}, and ends with {5, 25, 0}. Passing {} puts a bone back to
  // rest, which is needed when a pose is copied from one that moved it.
  Pose& Set(B b, Vec3 e) {
    r[b] = e;
    return *this;
  }
  // Leans or turns a bone further from where the base pose left it: CrossArms has the spine at {0,
  // -10, 0}, and adding {0, 35, 0} gives {0, 25, 0}. Order matters, since a Set on the same bone
  // afterwards discards what was added.
  Pose& Add(B b, Vec3 e) {
    r[b] += e;
    return *this;
  }
  // Replaces the whole shift instead of adding to it, so a pose that stands low must be given its
  // drop again: Pose(Crouch()).Root({0.1f, -0.2f, 0}) sinks by 0.2, not 0.3. Root({}) returns the
  // body to its rest height.
  Pose& Root(Vec3 p) {
    root = p;
    return *this;
  }
};

// Bones of the middle line reach the default and map to themselves, so Mirror can run over all of
// them. The mapping is its own inverse, which makes a pose mirrored twice equal to the pose it
// came from.
B Other(B b) {
  switch (b) {
    case LUA: return RUA;
    case LLA: return RLA;
    case RUA: return LUA;
    case RLA: return LLA;
    case LUL: return RUL;
    case LLL: return RLL;
    case RUL: return LUL;
    case RLL: return LLL;
    case LFoot: return RFoot;
    case RFoot: return LFoot;
    default: return b;
  }
}

// Left and right swapped: the same pose done with the other side.
Pose Mirror(const Pose& p) {
  // Reflection in the body's middle plane keeps the bend about x and reverses the turns about y
  // and z. PunchR's right upper arm {-88, -10, 5} becomes a left upper arm of {-88, 10, -5}, and
  // its spine turn of 25 becomes -25. Other pairs the bones one to one, so each entry of m.r is
  // written exactly once. In the root, x alone changes sign, as height and forward shift are the
  // same for both sides.
  Pose m;
  for (int i = 0; i < kBones; ++i) {
    Vec3 e = p.r[i];
    m.r[Other(static_cast<B>(i))] = {e.x, -e.y, -e.z};
  }
  m.root = {-p.root.x, p.root.y, p.root.z};
  return m;
}

// Works on the angles as plain numbers and does not look for the shorter way round, so halfway
// between a yaw of 0 and one of 360 is 180. Dance uses it at 0.5 for the pose between two beats.
Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose m;
  for (int i = 0; i < kBones; ++i) m.r[i] = Vec3::Lerp(a.r[i], b.r[i], t);
  m.root = Vec3::Lerp(a.root, b.root, t);
  return m;
}

// --- The pose library -------------------------------------------------------------------------
Pose Stand() { return Pose{}.Set(LUA, {0, 0, -4}).Set(RUA, {0, 0, 4}); }
// Base of the punches and kicks below, which replace the striking limb and the spine and inherit
// the rest, such as the 15 degree bend of the left knee or the drop of 0.04. Changing a number
// here moves all of those poses with it.
Pose Guard() {  // fists up before the face
  return Pose{}
      .Set(LUA, {-50, 0, -20})
      .Set(LLA, {-110, 0, 0})
      .Set(RUA, {-40, 0, 25})
      .Set(RLA, {-120, 0, 0})
      .Set(Spine, {5, -15, 0})
      .Set(LUL, {-15, 0, -5})
      .Set(RUL, {10, 0, 5})
      .Set(LLL, {15, 0, 0})
      .Set(RLL, {10, 0, 0})
      .Root({0, -0.04f, 0});
}
Pose ArmsUp() { return Pose{}.Set(LUA, {0, 0, -165}).Set(RUA, {0, 0, 165}).Set(Head, {-15, 0, 0}); }
Pose TPose() { return Pose{}.Set(LUA, {0, 0, -85}).Set(RUA, {0, 0, 85}); }
// The leg angles cancel out along the chain: thigh -70, shin 110 and foot -40 add up to 0, so the
// soles stay level. Change one of the three and another has to follow. The root drop of 0.3 makes
// up for the height the bent knees take away; without it the feet would leave the floor.
Pose Crouch() {
  return Pose{}
      .Set(LUL, {-70, 0, -8})
      .Set(RUL, {-70, 0, 8})
      .Set(LLL, {110, 0, 0})
      .Set(RLL, {110, 0, 0})
      .Set(LFoot, {-40, 0, 0})
      .Set(RFoot, {-40, 0, 0})
      .Set(Spine, {30, 0, 0})
      .Root({0, -0.3f, 0});
}
// The bends add up from the spine to the head: 35 + 20 + 15 puts the head 70 degrees forward. A
// recipe that deepens the bow through the spine alone keeps the chest's 20 on top.
Pose Bow() {  // the deep bow of a polite greeting
  return Pose{}
      .Set(Spine, {35, 0, 0})
      .Set(Chest, {20, 0, 0})
      .Set(Head, {15, 0, 0})
      .Set(LUA, {-10, 0, 5})
      .Set(RUA, {-10, 0, -5})
      .Set(LUL, {-20, 0, 0})
      .Set(RUL, {-20, 0, 0});
}
// The blow comes from the trunk as much as from the arm: the spine goes from Guard's yaw of -15 to
// 25 and the chest adds 15, which is 55 degrees of turn, while the elbow opens from -120 to -5.
// Mirror(PunchR()) gives the left-handed punch.
Pose PunchR() {
  return Guard().Set(RUA, {-88, -10, 5}).Set(RLA, {-5, 0, 0}).Set(Spine, {5, 25, 0}).Set(Chest, {0, 15, 0});
}
// The root here takes the place of Guard's drop, so the body rises from -0.04 to 0.12 with the
// fist. Recipes that leap higher set a root of their own over it.
Pose Uppercut() {
  return Guard().Set(RUA, {-150, 0, 10}).Set(RLA, {-60, 0, 0}).Set(Spine, {-15, 20, 0}).Root({0, 0.12f, 0});
}
Pose HookR() { return Guard().Set(RUA, {-80, -60, 60}).Set(RLA, {-80, 0, 0}).Set(Spine, {0, 35, 0}); }
Pose KickFront() {
  return Guard().Set(RUL, {-95, 0, 0}).Set(RLL, {5, 0, 0}).Set(Spine, {-12, 0, 0}).Set(LLL, {10, 0, 0});
}
// The hips already carry a yaw of 60. Spin adds to that, so Spin(KickSide(), 120) faces 180, not
// 120. A wind-up that should not turn the body before the kick needs the same 60 on its hips.
Pose KickSide() {
  return Guard().Set(RUL, {-20, 0, 80}).Set(RLL, {5, 0, 0}).Set(Spine, {0, 0, -30}).Set(Hips, {0, 60, 0});
}
Pose KickHigh() { return Guard().Set(RUL, {-150, 0, 10}).Set(RLL, {0, 0, 0}).Set(Spine, {-25, 0, 0}); }
Pose KickBack() { return Guard().Set(RUL, {60, 0, 0}).Set(RLL, {60, 0, 0}).Set(Spine, {40, 0, 0}); }
Pose SwordHigh() {  // both hands on a grip raised above the head
  return Pose{}
      .Set(LUA, {-160, 20, -10})
      .Set(RUA, {-165, -20, 10})
      .Set(LLA, {-40, 0, 0})
      .Set(RLA, {-40, 0, 0})
      .Set(Spine, {-10, 0, 0})
      .Set(LUL, {-25, 0, 0})
      .Set(RUL, {15, 0, 0})
      .Set(LLL, {25, 0, 0});
}
Pose SwordLow() {  // the cut finished low in front
  return Pose{}
      .Set(LUA, {-35, 25, -10})
      .Set(RUA, {-40, -25, 10})
      .Set(LLA, {-10, 0, 0})
      .Set(RLA, {-10, 0, 0})
      .Set(Spine, {35, 0, 0})
      .Set(LUL, {-50, 0, 0})
      .Set(RUL, {25, 0, 0})
      .Set(LLL, {50, 0, 0})
      .Root({0, -0.12f, 0});
}
// Made to be paired with SwordSideL as wind-up and hit: spine and chest stand at 50 + 20 = 70 here
// and at -55 - 20 = -75 there, so the cut sweeps through 145 degrees of trunk turn while the arms
// follow.
Pose SwordSideR() {
  return Pose{}
      .Set(LUA, {-80, 40, -50})
      .Set(RUA, {-80, 0, 60})
      .Set(LLA, {-40, 0, 0})
      .Set(RLA, {-30, 0, 0})
      .Set(Spine, {0, 50, 0})
      .Set(Chest, {0, 20, 0});
}
Pose SwordSideL() {
  return Pose{}
      .Set(LUA, {-85, -60, -40})
      .Set(RUA, {-85, -80, 20})
      .Set(LLA, {-10, 0, 0})
      .Set(RLA, {-10, 0, 0})
      .Set(Spine, {0, -55, 0})
      .Set(Chest, {0, -20, 0});
}
// The home stance of SwordMotion: its idle breathes around this pose and nearly all its cuts start
// and end on it, so a change here shows at both ends of those clips.
Pose Hasso() {  // sword held upright beside the head
  return Pose{}
      .Set(LUA, {-100, 30, -30})
      .Set(RUA, {-120, -10, 30})
      .Set(LLA, {-100, 0, 0})
      .Set(RLA, {-90, 0, 0})
      .Set(Spine, {0, -20, 0})
      .Set(LUL, {-30, 0, -5})
      .Set(RUL, {15, 0, 5})
      .Set(LLL, {30, 0, 0})
      .Root({0, -0.05f, 0});
}
Pose Push() {  // both palms thrust forward (energy blasts)
  return Pose{}
      .Set(LUA, {-88, 10, 5})
      .Set(RUA, {-88, -10, -5})
      .Set(LLA, {-5, 0, 0})
      .Set(RLA, {-5, 0, 0})
      .Set(LUL, {-30, 0, -10})
      .Set(RUL, {20, 0, 10})
      .Set(LLL, {30, 0, 0})
      .Root({0, -0.08f, 0});
}
Pose Charge() {  // hands cupped at the hip, gathering power
  return Pose{}
      .Set(LUA, {20, 40, -20})
      .Set(RUA, {20, -40, 20})
      .Set(LLA, {-90, 0, 0})
      .Set(RLA, {-90, 0, 0})
      .Set(Spine, {0, 40, 0})
      .Set(LUL, {-30, 0, -10})
      .Set(RUL, {20, 0, 10})
      .Set(LLL, {40, 0, 0})
      .Root({0, -0.1f, 0});
}
Pose CrossArms() {  // one forearm upright, the other across it
  return Pose{}
      .Set(RUA, {-80, 0, 25})
      .Set(RLA, {-95, 0, 0})
      .Set(LUA, {-75, 30, -20})
      .Set(LLA, {-20, -70, 0})
      .Set(Spine, {0, -10, 0});
}
Pose HandsToForehead() {
  return Pose{}
      .Set(LUA, {-120, 30, -40})
      .Set(RUA, {-120, -30, 40})
      .Set(LLA, {-110, 0, 0})
      .Set(RLA, {-110, 0, 0})
      .Set(Head, {-10, 0, 0});
}
Pose FlexBoth() {
  return Pose{}
      .Set(LUA, {0, 0, -90})
      .Set(RUA, {0, 0, 90})
      .Set(LLA, {0, 0, -100})
      .Set(RLA, {0, 0, 100})
      .Set(LUL, {0, 0, -12})
      .Set(RUL, {0, 0, 12})
      .Root({0, -0.04f, 0});
}
Pose FlexFront() {  // the crab pose: fists together before the belly
  return Pose{}
      .Set(LUA, {-30, 0, -45})
      .Set(RUA, {-30, 0, 45})
      .Set(LLA, {-70, 60, 0})
      .Set(RLA, {-70, -60, 0})
      .Set(Spine, {20, 0, 0})
      .Set(LUL, {-10, 0, -15})
      .Set(RUL, {-10, 0, 15})
      .Root({0, -0.06f, 0});
}
Pose Zombie() {
  return Pose{}.Set(LUA, {-85, 0, -5}).Set(RUA, {-85, 0, 5}).Set(Head, {10, 0, 15}).Set(Spine, {10, 0, 5});
}
Pose Plane() { return TPose().Set(Spine, {40, 0, 0}).Set(LUL, {0, 0, 0}).Set(RUL, {70, 0, 0}).Set(Head, {-30, 0, 0}); }
// The right leg is lifted 120 degrees to the side, so the spine leans by -25 and the root moves
// 0.05 to the side of the standing left leg to keep the figure looking balanced.
Pose YBalance() {
  return Pose{}
      .Set(RUL, {-10, 0, 120})
      .Set(RLL, {0, 0, 0})
      .Set(LUA, {0, 0, -110})
      .Set(RUA, {-10, 0, 40})
      .Set(Spine, {0, 0, -25})
      .Root({-0.05f, 0, 0});
}
Pose YogaTree() {
  return Pose{}
      .Set(RUL, {-30, -60, 60})
      .Set(RLL, {120, 0, 0})
      .Set(LUA, {0, 0, -175})
      .Set(RUA, {0, 0, 175})
      .Set(LLA, {0, 0, -20})
      .Set(RLA, {0, 0, 20});
}
Pose PointUpR() {
  return Pose{}.Set(RUA, {0, 0, 160}).Set(LUA, {0, 0, -10}).Set(Head, {-25, 0, 0}).Set(Spine, {0, 0, 10});
}
Pose PointForwardR() { return Pose{}.Set(RUA, {-90, -10, 0}).Set(Spine, {0, 15, 0}).Set(LUL, {-20, 0, 0}); }
Pose CatPaws() {
  return Pose{}
      .Set(LUA, {-60, 0, -15})
      .Set(RUA, {-60, 0, 15})
      .Set(LLA, {-100, 0, 0})
      .Set(RLA, {-100, 0, 0})
      .Set(Head, {0, 0, 12})
      .Set(Spine, {0, 0, 6});
}
Pose Claws() {  // dinosaur arms
  return Pose{}
      .Set(LUA, {-40, 0, -30})
      .Set(RUA, {-40, 0, 30})
      .Set(LLA, {-100, 0, 0})
      .Set(RLA, {-100, 0, 0})
      .Set(Spine, {25, 0, 0})
      .Set(Head, {-30, 0, 0})
      .Root({0, -0.05f, 0});
}
Pose Cactus() { return Pose{}.Set(LUA, {0, 0, -90}).Set(RUA, {0, 0, 90}).Set(LLA, {0, 0, 90}).Set(RLA, {0, 0, -90}); }
// The turns add up from the spine to the head: 40 + 30 + 50 makes the face look 120 degrees round,
// though no single joint turns by more than 50.
Pose LookBack() {
  return Pose{}
      .Set(Spine, {0, 40, 0})
      .Set(Chest, {0, 30, 0})
      .Set(Head, {0, 50, 0})
      .Set(RUA, {-20, 0, 20})
      .Set(LUA, {20, 0, -15})
      .Set(LUL, {-10, 0, 0});
}
Pose Heroic() {  // hands on hips, chest out
  return Pose{}
      .Set(LUA, {10, 0, -45})
      .Set(RUA, {10, 0, 45})
      .Set(LLA, {-20, 0, -100})
      .Set(RLA, {-20, 0, 100})
      .Set(Spine, {-10, 0, 0})
      .Set(LUL, {0, 0, -12})
      .Set(RUL, {0, 0, 12});
}
Pose Strike() {  // the twisted pose of a manga hero
  return Pose{}
      .Set(Spine, {-10, 35, 15})
      .Set(Chest, {0, 15, 0})
      .Set(RUA, {-150, 0, 40})
      .Set(RLA, {-110, 0, 0})
      .Set(LUA, {0, 0, -50})
      .Set(LLA, {0, 0, -90})
      .Set(Head, {10, -30, -15})
      .Set(LUL, {-20, 0, -10})
      .Set(RLL, {25, 0, 0});
}
Pose Cute() {  // fists by the cheeks, knees in
  return Pose{}
      .Set(LUA, {-40, 0, -10})
      .Set(RUA, {-40, 0, 10})
      .Set(LLA, {-140, 0, 0})
      .Set(RLA, {-140, 0, 0})
      .Set(Head, {5, 0, 15})
      .Set(LUL, {0, 20, 8})
      .Set(RUL, {0, -20, -8})
      .Set(LLL, {20, 0, 0});
}
Pose Sexy() {
  return Pose{}
      .Set(Hips, {0, 0, 10})
      .Set(Spine, {0, 0, -18})
      .Set(RUA, {0, 0, 150})
      .Set(RLA, {0, 0, 80})
      .Set(LUA, {10, 0, -40})
      .Set(LLA, {0, 0, -100})
      .Set(LUL, {-15, 0, 5})
      .Set(Head, {0, 0, 15});
}
Pose Eat() {  // a hand lifting food to the mouth
  return Pose{}
      .Set(RUA, {-50, -20, 15})
      .Set(RLA, {-130, 0, 0})
      .Set(LUA, {-40, 20, -10})
      .Set(LLA, {-80, 0, 0})
      .Set(Head, {-10, 0, 0});
}
Pose Guitar() {
  return Pose{}
      .Set(LUA, {-60, -30, -20})
      .Set(LLA, {-70, 0, 0})
      .Set(RUA, {-20, 0, 30})
      .Set(RLA, {-80, 0, 0})
      .Set(Spine, {-5, 0, 0})
      .Set(LUL, {-20, 0, -8})
      .Root({0, -0.04f, 0});
}
// A seated pose without a seat: thighs at -80 and shins at 80 cancel out, so the shins stand
// upright, and the root sinks by 0.35 to sitting height. The drumming recipe lifts one arm at a
// time from here.
Pose DrumDown() {
  return Pose{}
      .Set(LUA, {-45, 0, -15})
      .Set(LLA, {-20, 0, 0})
      .Set(RUA, {-45, 0, 15})
      .Set(RLA, {-20, 0, 0})
      .Set(Spine, {10, 0, 0})
      .Set(LUL, {-80, 0, -10})
      .Set(RUL, {-80, 0, 10})
      .Set(LLL, {80, 0, 0})
      .Set(RLL, {80, 0, 0})
      .Root({0, -0.35f, 0});
}
Pose Kancho() {  // hands clasped, index fingers forward, crouched to poke
  return Pose{}
      .Set(LUA, {-70, 30, -5})
      .Set(RUA, {-70, -30, 5})
      .Set(LLA, {-20, 0, 0})
      .Set(RLA, {-20, 0, 0})
      .Set(Spine, {40, 0, 0})
      .Set(Head, {-30, 0, 0})
      .Set(LUL, {-50, 0, -10})
      .Set(RUL, {-50, 0, 10})
      .Set(LLL, {70, 0, 0})
      .Set(RLL, {70, 0, 0})
      .Root({0, -0.2f, 0});
}
Pose Fever() {
  return Pose{}
      .Set(RUA, {0, 0, 150})
      .Set(LUA, {0, 0, -20})
      .Set(LLA, {0, 0, -60})
      .Set(Hips, {0, 0, 8})
      .Set(LUL, {-10, 0, -15});
}
Pose Fall() {
  return Pose{}
      .Set(Spine, {-20, 0, 0})
      .Set(LUA, {0, 0, -110})
      .Set(RUA, {0, 0, 110})
      .Set(LUL, {-40, 0, 0})
      .Set(RUL, {-20, 0, 0})
      .Set(LLL, {40, 0, 0})
      .Root({0, -0.8f, -0.3f});
}

// Stances some moves start from.
Pose FistsAtHips() {  // the karate chamber: fists pulled back to the hips, feet apart
  // The upper arms go 25 degrees back and the elbows bend by 100, so the forearms point about 75
  // degrees forward of hanging and the fists end beside the hips. The karate kick and the kata
  // start from this stance instead of Guard.
  return Pose{}
      .Set(LUA, {25, 0, -15})
      .Set(RUA, {25, 0, 15})
      .Set(LLA, {-100, 0, 0})
      .Set(RLA, {-100, 0, 0})
      .Set(LUL, {-20, 0, -15})
      .Set(RUL, {-20, 0, 15})
      .Set(LLL, {35, 0, 0})
      .Set(RLL, {35, 0, 0})
      .Root({0, -0.06f, 0});
}
// Thigh -50, shin 75 and foot -20 leave the soles within 5 degrees of level. The sideways 35 on
// each thigh is what spreads the knees, and it has opposite signs because the two sides mirror
// each other.
Pose WideSquat() {  // horse stance: knees far apart and bent
  return Pose{}
      .Set(LUL, {-50, 0, -35})
      .Set(RUL, {-50, 0, 35})
      .Set(LLL, {75, 0, 0})
      .Set(RLL, {75, 0, 0})
      .Set(LFoot, {-20, 0, 0})
      .Set(RFoot, {-20, 0, 0})
      .Root({0, -0.2f, 0});
}
// The right thigh at -70 and the shin at 70 cancel out, so the front shin is upright under the
// knee. The root moves 0.1 forward as well as 0.18 down; a recipe that calls Root on this pose
// replaces both and has to give the drop again.
Pose LungeR() {  // right leg forward and bent, left leg long behind
  return Pose{}
      .Set(RUL, {-70, 0, 5})
      .Set(RLL, {70, 0, 0})
      .Set(LUL, {35, 0, -5})
      .Set(LLL, {20, 0, 0})
      .Set(Spine, {15, 0, 0})
      .Root({0, -0.18f, 0.1f});
}
// Takes the pose by value, so the caller's pose is untouched, and replaces the right thigh, shin
// and foot whatever they held. For the left knee the recipes wrap the finished pose in Mirror,
// which swaps the arms as well.
Pose KneeUpR(Pose p) { return p.Set(RUL, {-100, 0, 0}).Set(RLL, {110, 0, 0}).Set(RFoot, {30, 0, 0}); }

// --- Clip assembly ----------------------------------------------------------------------------
struct Key {
  // A fraction of the clip, from 0 at the start to 1 at the end; Build multiplies it by the
  // length. Keys have to be listed in rising order, because Build copies them as they come and
  // does not sort.
  float t;
  Pose p;
};

// A clip still being made: each recipe builds a fresh one, so a name's own touch is put on it in
// place instead of on a copy (the library's start-up cost is mostly allocation).
using Clip = std::shared_ptr<AnimClip>;

// Turns whole-body keys into one track per bone. In a clip of 0.9 seconds a key at 0.42 is written
// at 0.378. The clip is new on each call and shared with nobody yet, which is what lets
// Personalize change it in place afterwards.
Clip Build(std::string_view name, float length, bool loop, const std::vector<Key>& keys) {
  auto c = std::make_shared<AnimClip>();
  c->name = std::string(name);
  c->length = length;
  c->loop = loop;
  c->tracks.reserve(kBones);
  for (int b = 0; b < kBones; ++b) {
    // A bone gets a track only if at least one key moves it off zero. Once it has one, every key
    // is written, zeros included, so that a limb raised in the middle of a clip also comes back to
    // rest. A bone that stays at rest throughout has no track at all, which is why Personalize
    // must be ready for a missing head.
    bool used = false;
    for (const Key& k : keys) used = used || !(k.p.r[b] == Vec3{});
    if (!used) continue;
    BoneTrack tr{kBoneNames[b], {}};
    tr.keys.reserve(keys.size() + 1);  // room for the head's own key added by Personalize
    for (const Key& k : keys) tr.keys.push_back({k.t * length, k.p.r[b]});
    c->tracks.push_back(std::move(tr));
  }
  // The same rule for the body's shift: a clip whose poses all keep the root at zero has an empty
  // rootOffset, otherwise each key adds an entry. The offset goes into the same kind of key as the
  // bones, so a position sits in the field named euler.
  bool root = false;
  for (const Key& k : keys) root = root || !(k.p.root == Vec3{});
  if (root) {
    c->rootOffset.reserve(keys.size());
    for (const Key& k : keys) c->rootOffset.push_back({k.t * length, k.p.root});
  }
  return c;
}

// Keys at even steps through a list of poses, back to the first when looping.
std::vector<Key> Cycle(std::vector<Pose> poses, bool close = true) {
  // Four poses closed give keys at 0, 0.25, 0.5, 0.75 and the first pose again at 1, so a loop has
  // no jump at its seam. Four poses left open give 0, 1/3, 2/3 and 1, and the clip ends on the
  // last of them. A closed cycle needs at least one pose, because it reads the front of the list.
  std::vector<Key> k;
  k.reserve(poses.size() + 1);
  // The number of steps between keys, not the number of poses. An open cycle of a single pose
  // makes this 0, and the division below then uses 1 so that the pose lands at time 0.
  size_t n = poses.size() - (close ? 0 : 1);
  for (size_t i = 0; i < poses.size(); ++i)
    k.push_back({static_cast<float>(i) / static_cast<float>(n ? n : 1), poses[i]});
  if (close) k.push_back({1, poses.front()});
  return k;
}

// A one-shot: wind up, strike, hold, recover to the stance.
std::vector<Key> Strike3(const Pose& from, const Pose& wind, const Pose& hit) {
  // The hit appears twice so that it is held: in a clip of 0.9 seconds the blow takes from 0.225
  // to 0.378, stands until 0.63 and then returns to the stance. The short step from wind-up to hit
  // is what makes it read as a blow. Starting and ending on the same pose lets it be played out of
  // that stance and back into it.
  return {{0, from}, {0.25f, wind}, {0.42f, hit}, {0.7f, hit}, {1, from}};
}

// Adds to whatever yaw the hips already have and does not wrap at 360. Recipes rely on that: turns
// given as 0, 180, 360 keep rising, whereas 0 in place of 360 would describe a turn back.
Pose Spin(Pose p, float yaw) { return p.Add(Hips, {0, yaw, 0}); }

// Picks a number from 0 to n - 1 that depends on the name alone, so a motion keeps its figure from
// run to run as long as NameHash stays the same. n must not be 0.
uint32_t Variant(std::string_view name, uint32_t n) { return fig::NameHash(name) % n; }

// Kicks, each from a stance and with arms of its own; "kick" (the team's and the standard state)
// is the front snap kick from the guard.
Clip Kick(std::string_view n) {
  // Names are compared whole, so "f02_kick_22" and "f02_kick_22_p" stay apart. Guard is kept const
  // here and each recipe changes a copy, Pose(g), which leaves the first and last key as the plain
  // stance.
  const Pose g = Guard();
  if (n == "f02_kick_20")
    return Build(n, 0.9f, false, Strike3(g, Pose(g).Set(RUL, {-70, 0, 0}).Set(RLL, {100, 0, 0}), KickFront()));
  // The hips' yaw runs 0, 240, 360: the first spun pose is built on KickSide, which brings 60 of
  // its own to the 180, while KickHigh brings none. The foot strikes during the last third of the
  // turn.
  if (n == "f02_kick_21")  // the spinning hook kick, arms wrapped close
    return Build(n, 1.1f, false,
                 {{0, g},
                  {0.3f, Spin(Pose(KickSide()).Set(LUA, {-60, 60, -10}).Set(RUA, {-60, -60, 10}), 180)},
                  {0.55f, Spin(Pose(KickHigh()).Set(LUA, {-60, 60, -10}).Set(RUA, {-60, -60, 10}), 360)},
                  {1, g}});
  if (n == "f02_kick_22")  // the back kick, hands reaching to the floor
    return Build(n, 0.9f, false,
                 Strike3(g, Pose(g).Set(Spine, {30, 0, 0}),
                         Pose(KickBack())
                             .Set(Spine, {60, 0, 0})
                             .Set(LUA, {-60, 0, -10})
                             .Set(RUA, {-60, 0, 10})
                             .Set(LLA, {})
                             .Set(RLA, {})));
  if (n == "f02_kick_22_p") {  // the sweep: crouched on one leg, the other swept round the floor
    // The crouch's root is replaced by a lower one, because the right leg is stretched out
    // straight at floor height. The same pose serves all three middle keys and only the hips' yaw
    // differs, 0, 180 and 360, so the leg sweeps a full circle in half of the 1.1 seconds.
    Pose low = Pose(Crouch())
                   .Set(RUL, {-5, 0, 80})
                   .Set(RLL, {0, 0, 0})
                   .Set(LUA, {-20, 0, -60})
                   .Set(RUA, {-20, 0, 60})
                   .Root({0, -0.45f, 0});
    return Build(n, 1.1f, false, {{0, g}, {0.25f, low}, {0.5f, Spin(low, 180)}, {0.75f, Spin(low, 360)}, {1, g}});
  }
  // Root is called after Mirror, so the second kick has a height of its own, 0.4 after 0.35. The
  // arms are set level on both sides, -90 and 90, and therefore look the same before and after
  // mirroring; only the legs change over.
  if (n == "f02_kick_23")  // the flying kick: both feet off the floor, one after the other
    return Build(n, 1.0f, false,
                 {{0, g},
                  {0.3f, Pose(KickFront()).Set(LUA, {0, 0, -90}).Set(RUA, {0, 0, 90}).Root({0, 0.35f, 0})},
                  {0.5f, Mirror(Pose(KickFront()).Set(LUA, {0, 0, -90}).Set(RUA, {0, 0, 90})).Root({0, 0.4f, 0})},
                  {1, g}});
  // Built on FistsAtHips from the first key to the last, because starting from Guard would throw
  // the fists up in front of the face. The knee comes up bent by 110 first, and the hit opens it
  // to 5.
  if (n == "f02_kick_24")  // the front snap kick from the karate chamber, fists kept at the hips
    return Build(n, 0.9f, false,
                 Strike3(FistsAtHips(), KneeUpR(FistsAtHips()),
                         Pose(FistsAtHips())
                             .Set(RUL, {-95, 0, 0})
                             .Set(RLL, {5, 0, 0})
                             .Set(Spine, {-15, 0, 0})
                             .Set(LUL, {-10, 0, 0})
                             .Set(LLL, {15, 0, 0})));
  if (n == "f02_kick_25") {  // the side kick, turned side-on, the arm thrust along the leg
    // Wind-up and hit both hold the hips at a yaw of 60, so the body has finished turning before
    // the leg goes out and the blow itself is the knee opening from 90 to 5.
    Pose side = Pose(KickSide()).Set(RUA, {0, 0, 60}).Set(RLA, {}).Set(LUA, {-100, 0, -20}).Set(LLA, {-60, 0, 0});
    return Build(n, 0.9f, false,
                 Strike3(g, Pose(g).Set(RUL, {-40, 0, 40}).Set(RLL, {90, 0, 0}).Set(Hips, {0, 60, 0}), side));
  }
  // The hips stay at 40 in wind-up and hit alike. What moves is the leg, from -90 with the knee
  // bent by 110 to -140 with it straight. Both forearms are set to {} because KickHigh inherits
  // Guard's bent elbows.
  if (n == "f02_kick_26")  // the high roundhouse, arms flung wide for balance
    return Build(n, 1.0f, false,
                 Strike3(g, Pose(g).Set(RUL, {-90, 0, 30}).Set(RLL, {110, 0, 0}).Set(Hips, {0, 40, 0}),
                         Pose(KickHigh())
                             .Set(RUL, {-140, 0, 40})
                             .Set(Hips, {0, 40, 0})
                             .Set(LUA, {0, 0, -100})
                             .Set(RUA, {0, 0, 60})
                             .Set(LLA, {})
                             .Set(RLA, {})));
  if (n == "f02_kick_27") {  // the axe kick: the straight leg raised over the head and chopped down
    // The leg stands at -170 here, and the lunge that follows has it at -70, so it drops 100
    // degrees between 0.35 and 0.55 of the clip, which is 0.22 seconds. The lunge is then held for
    // as long again so that the landing can be seen.
    Pose up = Pose{}
                  .Set(RUL, {-170, 0, 0})
                  .Set(LUA, {0, 0, -150})
                  .Set(RUA, {0, 0, 150})
                  .Set(Spine, {-20, 0, 0})
                  .Set(LLL, {10, 0, 0});
    Pose down = Pose(LungeR()).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}).Set(Spine, {35, 0, 0});
    return Build(n, 1.1f, false, {{0, g}, {0.35f, up}, {0.55f, down}, {0.75f, down}, {1, g}});
  }
  // The fallback for a kick name without a recipe above. It makes the same keys as "f02_kick_20",
  // so two such names differ only by what Personalize adds.
  return Build(n, 0.9f, false, Strike3(g, Pose(g).Set(RUL, {-70, 0, 0}).Set(RLL, {100, 0, 0}), KickFront()));
}

// Punches, each its own combination.
Clip Punch(std::string_view n) {
  const Pose g = Guard();
  // The spine winds up at a yaw of -35 and ends at {15, 30, 0}, as the 30 is added to the lunge's
  // forward lean of 15. That is 65 degrees of turn behind the fist. Using Set there would lose the
  // lean.
  if (n == "f02_punch_20")  // the lunging straight: the shoulder rolled back, then a long step in
    return Build(n, 0.8f, false,
                 Strike3(g, Pose(g).Set(Spine, {0, -35, 0}).Set(RUA, {20, 0, 30}),
                         Pose(LungeR())
                             .Set(RUA, {-88, -10, 5})
                             .Set(RLA, {-5, 0, 0})
                             .Set(LUA, {10, 0, -30})
                             .Set(LLA, {-120, 0, 0})
                             .Add(Spine, {0, 30, 0})));
  if (n == "f02_punch_21") {  // jab, jab, straight, leaning in on bent knees, bobbing
    // The resting pose between the punches. It sits 0.04 lower than the punches themselves, -0.14
    // against -0.1, which gives the bobbing, and it also serves as first and last key in place of
    // Guard.
    Pose in = Pose(g)
                  .Add(Spine, {20, 0, 0})
                  .Set(LUL, {-40, 0, -5})
                  .Set(RUL, {-30, 0, 5})
                  .Set(LLL, {60, 0, 0})
                  .Set(RLL, {50, 0, 0})
                  .Root({0, -0.14f, 0});
    // Mirror swaps Guard's legs along with the arms, so the legs are set again afterwards to the
    // same values as in the other two poses. Without that the feet would change places on each
    // jab. The lean is added after mirroring too, giving a spine of {25, -25, 0} against {25, 25,
    // 0} for the straight.
    Pose jab = Pose(Mirror(PunchR()))
                   .Add(Spine, {20, 0, 0})
                   .Set(LUL, {-40, 0, -5})
                   .Set(RUL, {-30, 0, 5})
                   .Set(LLL, {60, 0, 0})
                   .Set(RLL, {50, 0, 0})
                   .Root({0, -0.1f, 0});
    Pose cross = Pose(PunchR())
                     .Add(Spine, {20, 0, 0})
                     .Set(LUL, {-40, 0, -5})
                     .Set(RUL, {-30, 0, 5})
                     .Set(LLL, {60, 0, 0})
                     .Set(RLL, {50, 0, 0})
                     .Root({0, -0.1f, 0});
    return Build(n, 1.0f, false,
                 {{0, in}, {0.18f, jab}, {0.32f, in}, {0.46f, jab}, {0.6f, in}, {0.75f, cross}, {1, in}});
  }
  // The upper arms fall from -130 to -40 while the knee comes up, so the hands appear to pull
  // something down onto it. The thigh is set once more after KneeUpR, because this knee goes to
  // -120 instead of the usual -100.
  if (n == "f02_punch_22")  // the clinch: both hands reach for the head and pull it down onto a knee
    return Build(n, 1.0f, false,
                 Strike3(g,
                         Pose{}
                             .Set(LUA, {-130, 20, 0})
                             .Set(RUA, {-130, -20, 0})
                             .Set(LLA, {-50, 0, 0})
                             .Set(RLA, {-50, 0, 0})
                             .Set(Spine, {-10, 0, 0}),
                         KneeUpR(Pose{}
                                     .Set(LUA, {-40, 20, 0})
                                     .Set(RUA, {-40, -20, 0})
                                     .Set(LLA, {-110, 0, 0})
                                     .Set(RLA, {-110, 0, 0})
                                     .Set(Spine, {25, 0, 0}))
                             .Set(RUL, {-120, 0, 0})
                             .Root({0, 0.05f, 0})));
  // punch_23: duck under, then the hook
  return Build(n, 0.9f, false,
               Strike3(g,
                       Pose(Crouch())
                           .Set(LUA, {-50, 0, -20})
                           .Set(LLA, {-110, 0, 0})
                           .Set(RUA, {-40, 0, 25})
                           .Set(RLA, {-120, 0, 0})
                           .Add(Spine, {0, -40, 20}),
                       HookR()));
}

Clip SwordMotion(std::string_view n) {
  // The first test that passes decides, and the diagonal cut at the end takes any other name.
  // Apart from "double", each recipe begins and ends on this stance, so a cut can follow the sword
  // idle and return to it without a jump.
  const Pose h = Hasso();
  if (Has(n, "idle")) return Build(n, 2.0f, true, Cycle({h, Pose(h).Add(Spine, {4, 0, 0}).Root({0, -0.08f, 0})}));
  if (Has(n, "hurikaburi")) return Build(n, 1.3f, false, Strike3(h, SwordHigh(), SwordLow()));
  // The upward cut is the downward one turned round: the low finish serves as wind-up and the
  // raised grip as the hit, with 10 degrees more backward bend and a turn of 30.
  if (Has(n, "kiriage"))
    return Build(n, 1.1f, false, Strike3(h, SwordLow(), Pose(SwordHigh()).Add(Spine, {-10, 30, 0})));
  if (Has(n, "yokonagi")) return Build(n, 1.1f, false, Strike3(h, SwordSideR(), SwordSideL()));
  if (Has(n, "homerun")) {  // a batter's swing: the grip at the shoulder, a stride, the whole turn through
    // The hips hold the swing together: 70 in the stance and the stride, -60 in the
    // follow-through. Those 130 degrees pass between 0.4 and 0.55 of 1.4 seconds, so in 0.21
    // seconds. The stride changes the left leg alone, which lets the step come before the turn.
    Pose stance = Pose{}
                      .Set(LUA, {-60, 60, -40})
                      .Set(RUA, {-40, 30, 50})
                      .Set(LLA, {-90, 0, 0})
                      .Set(RLA, {-110, 0, 0})
                      .Set(Hips, {0, 70, 0})
                      .Set(LUL, {-25, 0, -15})
                      .Set(RUL, {-25, 0, 15})
                      .Set(LLL, {40, 0, 0})
                      .Set(RLL, {40, 0, 0});
    Pose stride = Pose(stance).Set(LUL, {-60, 0, -15}).Set(LLL, {80, 0, 0});
    Pose through = Pose(stance)
                       .Set(Hips, {0, -60, 0})
                       .Set(LUA, {-150, -40, -40})
                       .Set(RUA, {-150, -60, 20})
                       .Set(Spine, {-10, -30, 0});
    return Build(n, 1.4f, false, {{0, h}, {0.2f, stance}, {0.4f, stride}, {0.55f, through}, {0.8f, through}, {1, h}});
  }
  if (Has(n, "hammer")) return Build(n, 1.2f, false, Strike3(h, Pose(SwordHigh()).Root({0, 0.15f, 0}), Crouch()));
  // Arms open, crossed, open, crossed while the hips go from 0 over 180 to 360. This one starts
  // and ends with the arms spread instead of in the sword stance.
  if (Has(n, "double"))
    return Build(
        n, 1.2f, false,
        {{0, TPose()}, {0.3f, CrossArms()}, {0.55f, Spin(TPose(), 180)}, {0.8f, Spin(CrossArms(), 360)}, {1, TPose()}});
  // The diagonal cut: a step in, from over the right shoulder down to the left hip.
  Pose over = Pose(SwordHigh()).Set(LUA, {-150, 40, 30}).Set(RUA, {-150, 0, 60}).Add(Spine, {0, 30, 0});
  // Spine before and after: {-10, 30, 0} with the grip raised, {35, -40, 0} at the end of the cut,
  // the latter being the lunge's lean of 15 plus what is added here. The trunk therefore bends by
  // 45 and turns by 70 during the blow, which lasts about 0.2 seconds.
  Pose cut = Pose(LungeR())
                 .Set(LUA, {-30, -50, -20})
                 .Set(RUA, {-40, -60, 10})
                 .Set(LLA, {-10, 0, 0})
                 .Set(RLA, {-10, 0, 0})
                 .Add(Spine, {20, -40, 0});
  return Build(n, 1.2f, false, Strike3(h, over, cut));
}

// Dances: a four-count of two mirrored poses with a bounce; the name picks the figure.
Clip Dance(std::string_view n, uint32_t v) {
  // Made once, on the first dance, and only read afterwards. The order matters: v % 8 indexes this
  // list, so moving an entry gives other dances to existing names, and an added entry is not
  // reached unless the 8 here and in the line choosing b grows with it.
  static const Pose kA[] = {PointUpR(), Fever(), CatPaws(), Cactus(), Guitar(), FlexBoth(), Cute(), ArmsUp()};
  Pose a = kA[v % 8];
  // Two ways to make the answering pose. One mirrors the whole body. The other keeps everything
  // but the upper arms, which trade places with all angles negated: a right arm at 150 and a left
  // one at -20 become a left at -150 and a right at 20. Both values are read from a, not from the
  // copy, so the first Set cannot disturb the second.
  Pose b = (v / 8) % 2 ? Mirror(a) : Pose(a).Set(LUA, a.r[RUA] * -1).Set(RUA, a.r[LUA] * -1);
  // Worked through for v = 13: figure 13 % 8 = 5, a mirrored answer since 13 / 8 = 1 is odd, a
  // bounce of 0.06 + 0.02 * 1 = 0.08, and a length of 1.2 + 0.2 * 1 = 1.4 seconds. The bounce runs
  // from 0.06 to 0.10.
  float bounce = 0.06f + 0.02f * static_cast<float>(v % 3);
  // The sway is added only after b has been derived. Done earlier, an unmirrored b would inherit
  // the 15 and 8 degrees of a, and its own -15 and -8 would cancel them, leaving the hips still on
  // that beat.
  a.Add(Hips, {0, 15, 8}).Root({0.05f, -bounce, 0});
  b.Add(Hips, {0, -15, -8}).Root({-0.05f, -bounce, 0});
  // Halfway between the two beats the added sway of plus and minus 15 averages out, and the root
  // is set to 0.03 above rest. Since a and b lie below rest by the bounce, the body sinks on each
  // beat and rises between them.
  Pose up = Blend(a, b, 0.5f).Root({0, 0.03f, 0});
  float len = 1.2f + 0.2f * static_cast<float>(v % 4);
  // Eight poses in a closed cycle give steps of one eighth, 0.175 seconds in a clip of 1.4. The
  // standing pose comes first and again at the end, so the dance joins other clips that start from
  // Stand.
  return Build(n, len, false, Cycle({Stand(), a, up, b, up, a, up, b}));
}

// A held pose with a breath, entered from the stance.
Clip Hold(std::string_view n, const Pose& p, float len = 2.0f) {
  // The breath is a small backward bend, chest -4 and head -3, added to the pose so that it works
  // whatever the pose did with those bones. Of a 2 second clip the first 0.4 go into the pose, it
  // is held until 1.7, and the last 0.3 lead back to standing. The clip does not loop.
  Pose breath = Pose(p).Add(Chest, {-4, 0, 0}).Add(Head, {-3, 0, 0});
  return Build(n, len, false, {{0, Stand()}, {0.2f, p}, {0.6f, breath}, {0.85f, p}, {1, Stand()}});
}

// --- Moves of their own ------------------------------------------------------------------------
// Clips of the motion names that are a move of their own: each its own key poses, counts and
// length, written out here rather than drawn from a family.
Clip Authored(std::string_view n) {
  // Names are compared whole, and a name that matches nothing falls through to the null at the
  // end. A new move belongs here when a family in Make would give it the wrong shape, since this
  // function is asked first.
  const Pose st = Stand();
  // Beams and throws.
  if (n == "AC_07_odeko_beem") {  // a beam from the forehead: fingers on the brow, head snaps forward
    // The squat is shared by the three middle keys and only spine and head change. The spine goes
    // from -25 to 30 between 0.25 and 0.45, a snap of 55 degrees in 0.38 seconds, and then eases
    // to 25 while the beam would be running.
    Pose aim = Pose(HandsToForehead())
                   .Set(LUL, {-45, 0, -30})
                   .Set(RUL, {-45, 0, 30})
                   .Set(LLL, {70, 0, 0})
                   .Set(RLL, {70, 0, 0});
    aim.Root({0, -0.18f, 0});
    return Build(n, 1.9f, false,
                 {{0, st},
                  {0.25f, Pose(aim).Set(Spine, {-25, 0, 0}).Set(Head, {-25, 0, 0})},
                  {0.45f, Pose(aim).Set(Spine, {30, 0, 0}).Set(Head, {25, 0, 0})},
                  {0.8f, Pose(aim).Set(Spine, {25, 0, 0}).Set(Head, {20, 0, 0})},
                  {1, st}});
  }
  if (n == "AY_12_urutora_beem") {  // arms swept up into a V, then down into an L with a lunge
    Pose v = Pose(ArmsUp()).Set(LUA, {0, 0, -140}).Set(RUA, {0, 0, 140}).Root({0, 0.05f, 0});
    Pose l = Pose(LungeR()).Set(RUA, {-90, 0, 0}).Set(RLA, {0, 0, 0}).Set(LUA, {-20, 0, -60}).Set(LLA, {-90, 0, 0});
    return Build(n, 1.7f, false, {{0, st}, {0.3f, v}, {0.5f, l}, {0.85f, Pose(l).Add(Spine, {0, 15, 0})}, {1, st}});
  }
  if (n == "AY_19_ultra_iceRager") {  // the head blade pulled off the crown and thrown overhand
    // Three stages: the hand goes to the crown, the arm is drawn back with the spine turned to
    // -30, then the lunge throws it forward with the spine at {35, 30, 0}. The throw itself lies
    // between 0.5 and 0.65 of 1.8 seconds, about 0.27 seconds; the repeated last pose holds the
    // finish.
    Pose grab = Pose(st).Set(RUA, {0, 0, 165}).Set(RLA, {0, 0, 60}).Set(Head, {15, 0, 0}).Set(LUA, {0, 0, -30});
    Pose wind = Pose(grab).Set(RUA, {40, 0, 150}).Set(Spine, {-20, -30, 0}).Set(LUL, {-60, 0, 0}).Set(LLL, {60, 0, 0});
    Pose out =
        Pose(LungeR()).Set(RUA, {-120, 0, 10}).Set(RLA, {-10, 0, 0}).Set(LUA, {40, 0, -30}).Add(Spine, {20, 30, 0});
    return Build(n, 1.8f, false, {{0, st}, {0.3f, grab}, {0.5f, wind}, {0.65f, out}, {0.85f, out}, {1, st}});
  }
  if (n == "f02_special_20_p") {  // a leaping split: both legs out sideways, fists up
    // Legs at -80 and 80 spread to the sides, and the root at 0.55 puts the body in the air. The
    // lunge before it serves as take-off and the wide squat after it as landing; the two equal
    // keys let the leap hang for a moment.
    Pose split = Pose{}
                     .Set(LUL, {-10, 0, -80})
                     .Set(RUL, {-10, 0, 80})
                     .Set(LUA, {0, 0, -150})
                     .Set(RUA, {0, 0, 150})
                     .Set(Head, {-20, 0, 0})
                     .Root({0, 0.55f, 0});
    return Build(n, 1.3f, false,
                 {{0, st}, {0.25f, LungeR()}, {0.5f, split}, {0.65f, split}, {0.85f, WideSquat()}, {1, st}});
  }
  if (n == "f02_special_21") {  // a turn on the spot into a low double palm strike from the horse stance
    // Used in two keys with the same yaw of 360, so the body stands still while the strike is
    // held. With 360 in one and 0 in the other, the keys would describe a turn back during the
    // hold.
    Pose push = Pose(WideSquat()).Set(LUA, {-80, 30, -10}).Set(RUA, {-80, -30, 10}).Set(Spine, {10, 0, 0});
    return Build(n, 1.6f, false,
                 {{0, st},
                  {0.3f, Spin(Pose(WideSquat())
                                  .Set(LUA, {30, 0, -30})
                                  .Set(RUA, {30, 0, 30})
                                  .Set(LLA, {-100, 0, 0})
                                  .Set(RLA, {-100, 0, 0}),
                              180)},
                  {0.55f, Spin(push, 360)},
                  {0.85f, Spin(push, 360)},
                  {1, st}});
  }
  // CrossArms has the spine at a yaw of -10, so the three held keys stand at -10, 25 and -30. Legs
  // and root are the same in each, which keeps the feet in place while only the chest turns.
  if (n == "motionspeciumu")  // the cross of the arms held low in a lunge, the chest turning
    return Build(
        n, 2.0f, false,
        {{0, st},
         {0.25f,
          Pose(CrossArms()).Set(RUL, {-70, 0, 5}).Set(RLL, {70, 0, 0}).Set(LUL, {35, 0, 0}).Root({0, -0.15f, 0})},
         {0.55f, Pose(CrossArms())
                     .Set(RUL, {-70, 0, 5})
                     .Set(RLL, {70, 0, 0})
                     .Set(LUL, {35, 0, 0})
                     .Add(Spine, {0, 35, 0})
                     .Root({0, -0.15f, 0})},
         {0.85f, Pose(CrossArms())
                     .Set(RUL, {-70, 0, 5})
                     .Set(RLL, {70, 0, 0})
                     .Set(LUL, {35, 0, 0})
                     .Add(Spine, {0, -20, 0})
                     .Root({0, -0.15f, 0})},
         {1, st}});
  // Pointing and finger guns.
  if (n == "AC_04_bakyun") {  // a two-handed finger gun at the heart, hip popped, knee in
    // The recoil is a key of its own at 0.42: the spine goes back by 10 and the body lifts by
    // 0.05, then both settle into this same pose by 0.75. It comes 0.17 seconds after the aim in a
    // clip of 1.4 seconds.
    Pose shot = Pose{}
                    .Set(LUA, {-75, -25, -5})
                    .Set(RUA, {-75, 25, 5})
                    .Set(LLA, {-30, 0, 0})
                    .Set(RLA, {-30, 0, 0})
                    .Set(Hips, {0, 0, 12})
                    .Set(Spine, {0, 0, -15})
                    .Set(RUL, {-15, -25, -10})
                    .Set(RLL, {40, 0, 0})
                    .Set(Head, {0, 0, 20});
    return Build(n, 1.4f, false,
                 {{0, st},
                  {0.3f, shot},
                  {0.42f, Pose(shot).Add(Spine, {-10, 0, 0}).Root({0, 0.05f, 0})},
                  {0.75f, shot},
                  {1, st}});
  }
  if (n == "AQ_03_gets") {  // "got it": both fists pumped down to the hips, a knee driven up
    Pose up = Pose(ArmsUp()).Set(LLA, {0, 0, -60}).Set(RLA, {0, 0, 60}).Root({0, 0.05f, 0});
    Pose pull = KneeUpR(Pose{}
                            .Set(LUA, {30, 0, -20})
                            .Set(RUA, {30, 0, 20})
                            .Set(LLA, {-120, 0, 0})
                            .Set(RLA, {-120, 0, 0})
                            .Set(Spine, {25, 0, 0}));
    return Build(n, 1.2f, false, {{0, st}, {0.3f, up}, {0.5f, pull}, {0.75f, pull}, {1, st}});
  }
  if (n == "AQ_18_osioki") {  // the arm sweeps a circle overhead and points, the other hand a V at the eye
    // The clip has a key before this one with the arm level at 90, so that it climbs by the side,
    // 4, 90, 170, and only then comes down to the front. The pointing pose is a copy of this one,
    // so the left hand and the legs stay as they are.
    Pose sweep = Pose(st)
                     .Set(RUA, {0, 0, 170})
                     .Set(LUA, {-60, 0, -40})
                     .Set(LLA, {-140, 0, 0})
                     .Set(LUL, {0, 25, 10})
                     .Set(RUL, {0, -15, 0});
    Pose point =
        Pose(sweep).Set(RUA, {-95, -40, 10}).Set(RLA, {0, 0, 0}).Set(Spine, {0, 25, 5}).Set(Head, {0, -15, -10});
    return Build(
        n, 1.8f, false,
        {{0, st}, {0.2f, Pose(st).Set(RUA, {0, 0, 90})}, {0.38f, sweep}, {0.55f, point}, {0.85f, point}, {1, st}});
  }
  if (n == "MotionGenbaneko") {  // the site cat's "all clear": leaning in, pointing ahead, a hand on the hip
    // The pointing arm lifts from -100 to -130 at the halfway key and comes back by 0.7, so the
    // gesture is confirmed by a beat of 30 degrees while the rest of the body keeps still.
    Pose point = Pose{}
                     .Set(RUA, {-100, -5, 0})
                     .Set(LUA, {10, 0, -45})
                     .Set(LLA, {-20, 0, -100})
                     .Set(Spine, {30, 0, 0})
                     .Set(Head, {-30, 0, 0})
                     .Set(LUL, {-35, 0, 0})
                     .Set(LLL, {40, 0, 0})
                     .Set(RUL, {15, 0, 0})
                     .Root({0, -0.06f, 0});
    return Build(n, 1.5f, false,
                 {{0, st}, {0.3f, point}, {0.5f, Pose(point).Set(RUA, {-130, -5, 0})}, {0.7f, point}, {1, st}});
  }
  if (n == "f02_idle_20") {  // weight on one leg, a hand on the hip, the other hanging
    // An idle of its own: it loops and never passes through Stand, so the first and last key are
    // this pose and the loop has no visible seam. The second pose only adds a breath, a slow look
    // to the side and a sink of 0.02.
    Pose rest = Pose{}
                    .Set(Hips, {0, 0, -8})
                    .Set(Spine, {0, 0, 10})
                    .Set(LUA, {10, 0, -45})
                    .Set(LLA, {-20, 0, -100})
                    .Set(RUA, {0, 0, 8})
                    .Set(RUL, {-15, 0, 10})
                    .Set(RLL, {30, 0, 0})
                    .Set(Head, {0, 0, -10});
    return Build(n, 2.4f, true,
                 Cycle({rest, Pose(rest).Add(Chest, {4, 0, 0}).Add(Head, {0, 10, 0}).Root({0, -0.02f, 0})}));
  }
  // Dances.
  if (n == "ED_dance") {  // arms waving overhead side to side, hips swaying under them
    // Five poses in a closed cycle, so the keys stand at every fifth of the 2 seconds. The second
    // side is the mirror of this one, including the root's 0.06, so the body travels from side to
    // side by 0.12.
    Pose l = Pose(ArmsUp())
                 .Set(LUA, {0, 0, -150})
                 .Set(RUA, {0, 0, 120})
                 .Set(Spine, {0, 0, 20})
                 .Set(Hips, {0, 0, -12})
                 .Set(LUL, {0, 0, -10})
                 .Root({-0.06f, 0, 0});
    return Build(n, 2.0f, false, Cycle({st, l, Mirror(l), l, Mirror(l)}));
  }
  if (n == "dance") {  // the disco point: up to the corner, down across the hips
    Pose up = Pose{}
                  .Set(RUA, {0, -30, 150})
                  .Set(LUA, {10, 0, -40})
                  .Set(LLA, {-20, 0, -90})
                  .Set(Hips, {0, 0, 10})
                  .Set(LUL, {-20, 0, -15})
                  .Set(LLL, {30, 0, 0});
    // Starts as a copy of the raised pose, so the left leg that carried the weight there has to be
    // set back to rest with {} while the right leg takes over. Leaving those two out would bend
    // both knees.
    Pose down = Pose(up)
                    .Set(RUA, {-40, 40, -30})
                    .Set(Hips, {0, 0, -10})
                    .Set(RUL, {-20, 0, 15})
                    .Set(RLL, {30, 0, 0})
                    .Set(LUL, {})
                    .Set(LLL, {});
    return Build(n, 1.6f, false, Cycle({st, up, down, up, down, up}));
  }
  if (n == "AZ_19_bugiwugi") {  // the twist: knees bent, the hips turning against the shoulders
    // Hips at 40 and spine at -35 nearly cancel out, so the shoulders stay facing forward while
    // the pelvis twists beneath them; the second pose reverses both. The cycle is left open and
    // has six poses, so they follow each other every 0.24 seconds and the clip ends on the second.
    Pose a = Pose(Crouch())
                 .Set(Spine, {10, -35, 0})
                 .Set(Hips, {0, 40, 0})
                 .Set(LUA, {-30, 0, -50})
                 .Set(RUA, {-30, 0, 50})
                 .Set(LLA, {-90, 0, 0})
                 .Set(RLA, {-90, 0, 0})
                 .Set(LUL, {-45, 0, -8})
                 .Set(RUL, {-45, 0, 8})
                 .Set(LLL, {70, 0, 0})
                 .Set(RLL, {70, 0, 0})
                 .Root({0, -0.15f, 0});
    Pose b = Pose(a).Set(Spine, {10, 35, 0}).Set(Hips, {0, -40, 0}).Root({0, -0.22f, 0});
    return Build(n, 1.2f, false, Cycle({a, b, a, b, a, b}, false));
  }
  if (n == "AQ_02_kimetu_zenitu") {  // crouched low with a hand on the hilt, a dash and the draw
    // Three stages: the crouch, a short wait in it, and the draw. The wait keeps the body still
    // until 0.5 of the clip; the dash to a root z of 0.8 then has just a tenth of 1.8 seconds,
    // 0.18, which gives it its suddenness.
    Pose crouch = Pose(Crouch())
                      .Set(Spine, {50, 0, 0})
                      .Set(RUA, {40, 0, 20})
                      .Set(RLA, {-100, 0, 0})
                      .Set(LUA, {10, 0, -20})
                      .Set(LLA, {-90, 0, 0})
                      .Set(Head, {-35, 0, 0});
    Pose drawn = Pose(LungeR())
                     .Set(RUA, {-90, 60, 60})
                     .Set(RLA, {0, 0, 0})
                     .Set(LUA, {30, 0, -40})
                     .Set(Spine, {30, -30, 0})
                     .Root({0, -0.25f, 0.8f});
    return Build(
        n, 1.8f, false,
        {{0, st}, {0.3f, crouch}, {0.5f, Pose(crouch).Root({0, -0.3f, 0})}, {0.6f, drawn}, {0.85f, drawn}, {1, st}});
  }
  if (n == "AC_17_idle_step") {  // step to the side and tap, a clap on each tap
    // The step goes to one side and the tap follows it, then Mirror gives the same two poses on
    // the other side. The root moves with the step, 0.1 and 0.12, and changes sign when mirrored,
    // so the figure wanders from side to side and comes back to its start at the seam of the loop.
    Pose out = Pose{}
                   .Set(RUL, {0, 0, 25})
                   .Set(LUL, {0, 0, -5})
                   .Set(LUA, {-60, 30, -10})
                   .Set(RUA, {-60, -30, 10})
                   .Set(LLA, {-60, 0, 0})
                   .Set(RLA, {-60, 0, 0})
                   .Root({0.1f, 0, 0});
    Pose tap = Pose(out)
                   .Set(LUL, {0, 0, 15})
                   .Set(LLL, {30, 0, 0})
                   .Set(LUA, {-80, 40, 0})
                   .Set(RUA, {-80, -40, 0})
                   .Root({0.12f, -0.04f, 0});
    return Build(n, 2.0f, true, Cycle({out, tap, Mirror(out), Mirror(tap)}));
  }
  if (n == "AC_19_komikaru_step") {  // a comic march: high knees, arms swinging far, the head bobbing
    Pose a = KneeUpR(Pose{}
                         .Set(LUA, {-110, 0, -10})
                         .Set(RUA, {60, 0, 10})
                         .Set(LLA, {-30, 0, 0})
                         .Set(Head, {15, 0, 10})
                         .Set(Spine, {-10, 0, 0}));
    return Build(n, 1.0f, true, Cycle({a, Mirror(a)}));
  }
  if (n == "AF_20_step_spotu") {  // the running man: a knee up, the other foot sliding back
    // The second half of the cycle is the exact mirror of the first: the key at 0.25 lowers the
    // right knee, the one at 0.75 the left. A change to one of the two has to be made to the other
    // as well, or the runner will limp.
    Pose a = Pose{}
                 .Set(RUL, {-80, 0, 0})
                 .Set(RLL, {90, 0, 0})
                 .Set(LUL, {30, 0, 0})
                 .Set(LLL, {45, 0, 0})
                 .Set(LUA, {-70, 0, -10})
                 .Set(RUA, {30, 0, 10})
                 .Set(LLA, {-100, 0, 0})
                 .Set(RLA, {-100, 0, 0})
                 .Set(Spine, {15, 0, 0})
                 .Root({0, -0.08f, 0});
    return Build(n, 1.1f, true,
                 {{0, a},
                  {0.25f, Pose(a).Set(RUL, {-20, 0, 0}).Set(RLL, {20, 0, 0})},
                  {0.5f, Mirror(a)},
                  {0.75f, Pose(Mirror(a)).Set(LUL, {-20, 0, 0}).Set(LLL, {20, 0, 0})},
                  {1, a}});
  }
  if (n == "AQ_04_nanananai") {  // "no, no, no": forearms crossing and uncrossing before the chest
    // The two poses differ in arms and head only, with the head turning from 25 to -25, so the
    // head shakes in time with the forearms while the stance stays the same.
    Pose open = Pose{}
                    .Set(LUA, {-70, 0, -40})
                    .Set(RUA, {-70, 0, 40})
                    .Set(LLA, {0, -60, 0})
                    .Set(RLA, {0, 60, 0})
                    .Set(Head, {0, 25, 0})
                    .Set(LUL, {-25, 0, 0})
                    .Set(LLL, {40, 0, 0});
    Pose shut = Pose(open)
                    .Set(LUA, {-80, 40, 10})
                    .Set(RUA, {-80, -40, -10})
                    .Set(LLA, {-40, 0, 0})
                    .Set(RLA, {-40, 0, 0})
                    .Set(Head, {0, -25, 0});
    return Build(n, 1.4f, false, Cycle({st, open, shut, open, shut, open}));
  }
  if (n == "AY_07_yeyyey") {  // jumping jacks with a cheer
    Pose star = Pose{}
                    .Set(LUA, {0, 0, -160})
                    .Set(RUA, {0, 0, 160})
                    .Set(LUL, {0, 0, -30})
                    .Set(RUL, {0, 0, 30})
                    .Set(Head, {-20, 0, 0})
                    .Root({0, 0.3f, 0});
    Pose land = Pose(Crouch()).Set(LUA, {0, 0, -20}).Set(RUA, {0, 0, 20}).Set(Spine, {15, 0, 0});
    return Build(n, 1.4f, false, Cycle({st, land, star, land, star, land}));
  }
  if (n == "AQ_07_odoly") {  // the robot: stiff right angles, snapping from one to the next
    // Each pose is written twice with a gap between, which makes the stiffness: 0.32 seconds of
    // standing still, then 0.16 seconds for the change. With single keys the limbs would drift
    // from one pose to the next all the time.
    Pose a = Pose{}
                 .Set(LUA, {0, 0, -90})
                 .Set(LLA, {0, 0, 90})
                 .Set(RUA, {0, 0, 10})
                 .Set(RLA, {-90, 0, 0})
                 .Set(Head, {0, 45, 0})
                 .Set(LUL, {-45, 0, 0})
                 .Set(LLL, {90, 0, 0});
    Pose b = Pose{}
                 .Set(RUA, {0, 0, 90})
                 .Set(RLA, {0, 0, -90})
                 .Set(LUA, {-90, 0, 0})
                 .Set(Head, {0, -45, 0})
                 .Set(Spine, {0, -45, 0})
                 .Set(RUL, {-45, 0, 0})
                 .Set(RLL, {90, 0, 0});
    return Build(n, 1.6f, false,
                 {{0, st}, {0.15f, a}, {0.35f, a}, {0.45f, b}, {0.65f, b}, {0.75f, a}, {0.9f, a}, {1, st}});
  }
  if (n == "AQ_08_keen") {  // the toy-plane run: arms swept back straight, leaning in, legs running
    Pose a = Pose{}
                 .Set(LUA, {60, 0, -30})
                 .Set(RUA, {60, 0, 30})
                 .Set(Spine, {45, 0, 0})
                 .Set(Head, {-40, 0, 0})
                 .Set(LUL, {-70, 0, 0})
                 .Set(LLL, {90, 0, 0})
                 .Set(RUL, {40, 0, 0})
                 .Set(RLL, {60, 0, 0})
                 .Root({0, 0.04f, 0});
    return Build(n, 0.7f, true, Cycle({a, Pose(Mirror(a)).Add(Hips, {0, 0, 15})}));
  }
  if (n == "AQ_11_opapi") {  // a shoulder shimmy: forearms up, the chest rolling, knees bouncing
    // The chest swings from {0, 30, 15} to {0, -30, -15} while the legs go between a bend of 50
    // and one of 15. The roots of -0.1 and -0.02 go with those knee angles, so the feet keep
    // roughly to the floor in both poses.
    Pose a = Pose{}
                 .Set(LUA, {-40, 0, -30})
                 .Set(RUA, {-40, 0, 30})
                 .Set(LLA, {-110, 0, 0})
                 .Set(RLA, {-110, 0, 0})
                 .Set(Chest, {0, 30, 15})
                 .Set(LUL, {-30, 0, 0})
                 .Set(RUL, {-30, 0, 0})
                 .Set(LLL, {50, 0, 0})
                 .Set(RLL, {50, 0, 0})
                 .Root({0, -0.1f, 0});
    Pose b = Pose(a)
                 .Set(Chest, {0, -30, -15})
                 .Set(LUL, {-10, 0, 0})
                 .Set(RUL, {-10, 0, 0})
                 .Set(LLL, {15, 0, 0})
                 .Set(RLL, {15, 0, 0})
                 .Root({0, -0.02f, 0});
    return Build(n, 1.0f, false, Cycle({a, b, a, b, a, b}, false));
  }
  if (n == "AQ_16_nanana_huri") {  // rolling the arms round each other over the head, a hop from foot to foot
    // The upper arms trade -150 and -115 between the two poses, so one passes over the other on
    // each hop. The lifted leg changes as well, and the copy therefore clears the left leg before
    // it raises the right one.
    Pose a = Pose{}
                 .Set(LUA, {-150, 0, -10})
                 .Set(RUA, {-115, 0, 10})
                 .Set(LLA, {-70, 0, 0})
                 .Set(RLA, {-70, 0, 0})
                 .Set(Spine, {0, 0, 15})
                 .Set(Hips, {0, 20, 0})
                 .Set(LUL, {-50, 0, -10})
                 .Set(LLL, {80, 0, 0})
                 .Root({-0.08f, 0.08f, 0});
    Pose b = Pose(a)
                 .Set(LUA, {-115, 0, -10})
                 .Set(RUA, {-150, 0, 10})
                 .Set(Spine, {0, 0, -15})
                 .Set(Hips, {0, -20, 0})
                 .Set(LUL, {})
                 .Set(LLL, {})
                 .Set(RUL, {-50, 0, 10})
                 .Set(RLL, {80, 0, 0})
                 .Root({0.08f, 0.08f, 0});
    return Build(n, 1.4f, false, Cycle({st, a, b, a, b}));
  }
  if (n == "AT_12_pose") {  // model poses: a hand behind the head, then both on the hips, turned
    Pose a = Pose{}
                 .Set(RUA, {0, 0, 150})
                 .Set(RLA, {0, 0, 110})
                 .Set(LUA, {10, 0, -45})
                 .Set(LLA, {-20, 0, -100})
                 .Set(Hips, {0, 30, 10})
                 .Set(LUL, {-20, 40, 0})
                 .Set(Head, {0, -20, 10});
    Pose b =
        Pose(Heroic()).Set(Hips, {0, -35, -10}).Set(RUL, {-25, -30, 0}).Set(RLL, {30, 0, 0}).Set(Head, {0, 30, -10});
    return Build(n, 2.4f, false, {{0, st}, {0.15f, a}, {0.45f, a}, {0.6f, b}, {0.9f, b}, {1, st}});
  }
  if (n == "AT_20_z_fasyon") {  // a catwalk strut: feet crossing, hips swinging, a hand on the hip
    // The middle pose puts the other leg in front, and the last of the four is this one turned by
    // 180, so the walk ends with a look back. The cycle closes on the unturned pose.
    Pose a = Pose{}
                 .Set(RUL, {-40, 0, -15})
                 .Set(LUL, {25, 0, 0})
                 .Set(LLL, {35, 0, 0})
                 .Set(Hips, {0, -25, 15})
                 .Set(Spine, {-10, 20, 0})
                 .Set(LUA, {-45, 0, -10})
                 .Set(RUA, {10, 0, 50})
                 .Set(RLA, {-20, 0, 110})
                 .Set(Head, {-15, -20, 0});
    return Build(n, 1.6f, false,
                 Cycle({a,
                        Pose(a)
                            .Set(LUL, {-30, 0, 12})
                            .Set(RUL, {20, 0, 0})
                            .Set(RLL, {25, 0, 0})
                            .Set(LLL, {})
                            .Set(Hips, {0, 15, -12})
                            .Set(LUA, {25, 0, -10}),
                        a, Spin(a, 180)}));
  }
  if (n == "AY_04_ponpon") {  // the cheer: pompoms up in a V, down, a high kick
    // Also the base of the high kick, which therefore keeps the lift of 0.05. The low pose comes
    // before and after the kick as a dip, so the kick appears to be pushed off from bent knees.
    Pose v = Pose{}.Set(LUA, {0, 0, -140}).Set(RUA, {0, 0, 140}).Root({0, 0.05f, 0});
    Pose low = Pose{}
                   .Set(LUA, {0, 0, -40})
                   .Set(RUA, {0, 0, 40})
                   .Set(LUL, {-30, 0, 0})
                   .Set(RUL, {-30, 0, 0})
                   .Set(LLL, {50, 0, 0})
                   .Set(RLL, {50, 0, 0})
                   .Root({0, -0.1f, 0});
    Pose kick = Pose(v).Set(RUL, {-120, 0, 0}).Set(LUA, {-90, 0, -60}).Set(RUA, {-90, 0, 60});
    return Build(n, 1.6f, false, Cycle({st, v, low, kick, low, v}));
  }
  if (n == "motionidlepose1")  // hands behind the head, weight on one hip, the head tipped
    return Hold(n,
                Pose{}
                    .Set(LUA, {-20, 0, -150})
                    .Set(RUA, {-20, 0, 150})
                    .Set(LLA, {0, 0, -130})
                    .Set(RLA, {0, 0, 130})
                    .Set(Hips, {0, 0, 12})
                    .Set(Spine, {0, 0, -14})
                    .Set(LUL, {-10, 0, -12})
                    .Set(LLL, {20, 0, 0})
                    .Set(Head, {0, 0, 18}),
                2.4f);
  if (n == "AQ_09_kira") {  // twinkle: open hands beside the face, bouncing on the toes
    // The feet at 40 raise the heels and the root follows by 0.06. The two other poses set the
    // root back to zero, so the body bobs between each pair of keys.
    Pose a = Pose(Cactus())
                 .Set(LUA, {-30, 0, -70})
                 .Set(RUA, {-30, 0, 70})
                 .Set(LFoot, {40, 0, 0})
                 .Set(RFoot, {40, 0, 0})
                 .Root({0, 0.06f, 0});
    return Build(n, 1.2f, false,
                 Cycle({st, a, Pose(a).Set(LLA, {0, 0, 60}).Set(RLA, {0, 0, -60}).Root({}), a, Pose(a).Root({})}));
  }
  if (n == "motionkira")  // the V at the eye, the other hand on the hip, a heel kicked up
    return Hold(n,
                Pose{}
                    .Set(RUA, {-60, -20, 40})
                    .Set(RLA, {-130, 0, 0})
                    .Set(LUA, {10, 0, -45})
                    .Set(LLA, {-20, 0, -100})
                    .Set(LUL, {20, 0, 0})
                    .Set(LLL, {100, 0, 0})
                    .Set(Head, {0, 0, -15})
                    .Set(Hips, {0, 0, 6}),
                1.8f);
  if (n == "AQ_13_nyankostar") {  // a cat's walk: paws up, side steps, a swipe on each step
    Pose a = Pose(CatPaws()).Set(LUL, {0, 0, -20}).Set(Hips, {0, 0, 10}).Root({-0.06f, 0, 0});
    Pose swipe = Pose(a).Set(RUA, {-110, -30, 30}).Set(RLA, {-30, 0, 0});
    return Build(n, 1.6f, false, Cycle({st, a, swipe, Mirror(a), Mirror(swipe)}));
  }
  // The crouch before and after frames the leap: the root goes from -0.3 to 0.5, is still at 0.2
  // on the way down, and returns to -0.3 to absorb the landing. The fist stays at 178 for both
  // keys in the air, while the knees are tucked in the first and straight in the second.
  if (n == "motionpunchup")  // a deep crouch, then a leap with the fist straight up and the knees tucked
    return Build(n, 1.4f, false,
                 {{0, st},
                  {0.25f, Pose(Crouch()).Set(RUA, {30, 0, 20}).Set(RLA, {-100, 0, 0}).Set(Spine, {45, 0, 0})},
                  {0.5f, Pose{}
                             .Set(RUA, {0, 0, 178})
                             .Set(LUA, {30, 0, -40})
                             .Set(LUL, {-70, 0, 0})
                             .Set(RUL, {-50, 0, 0})
                             .Set(LLL, {100, 0, 0})
                             .Set(RLL, {90, 0, 0})
                             .Set(Head, {-25, 0, 0})
                             .Root({0, 0.5f, 0})},
                  {0.7f, Pose{}.Set(RUA, {0, 0, 178}).Set(LUA, {30, 0, -40}).Set(Head, {-25, 0, 0}).Root({0, 0.2f, 0})},
                  {0.85f, Crouch()},
                  {1, st}});
  if (n == "motionkabuki")  // the actor's glare: a stamp forward, a palm thrust out, the other arm up, the head snapped
                            // round
    return Hold(n,
                Pose(LungeR())
                    .Set(RUA, {0, 0, 90})
                    .Set(RLA, {0, 0, 0})
                    .Set(LUA, {0, 0, -150})
                    .Set(LLA, {0, 0, -60})
                    .Set(Spine, {0, 20, 10})
                    .Set(Head, {0, -45, 25}),
                2.2f);
  // Stances and strongman poses.
  if (n == "motionvegadachi")  // arms folded high, feet wide, chin up
    return Hold(n, Pose{}
                       .Set(LUA, {-50, 20, -20})
                       .Set(RUA, {-50, -20, 20})
                       .Set(LLA, {-100, 80, 0})
                       .Set(RLA, {-100, -80, 0})
                       .Set(LUL, {0, 0, -20})
                       .Set(RUL, {0, 0, 20})
                       .Set(Spine, {-10, 0, 0})
                       .Set(Head, {-20, 0, 0}));
  if (n == "MotionNioudachi")  // the temple guardian: wide and low, one palm raised, the other thrust down
    return Hold(n,
                Pose(WideSquat())
                    .Set(RUA, {0, 0, 140})
                    .Set(RLA, {0, 0, 50})
                    .Set(LUA, {20, 0, -50})
                    .Set(LLA, {0, 0, -20})
                    .Set(Spine, {0, -20, 0})
                    .Set(Head, {0, -30, 0}),
                2.2f);
  if (n == "AC_18_idle_kosi_step") {  // a step-touch with the hips swinging, arms loose in time
    Pose a = Pose{}
                 .Set(Hips, {0, 25, 10})
                 .Set(LUA, {-35, 0, -10})
                 .Set(RUA, {35, 0, 10})
                 .Set(LUL, {-25, 0, -10})
                 .Set(LLL, {40, 0, 0})
                 .Root({0.06f, -0.03f, 0});
    return Build(n, 1.8f, true, Cycle({a, Mirror(a)}));
  }
  // The turn of 50 and the bent front knee are repeated in all three middle keys so that nothing
  // but the spine moves: {0, -20, 0}, then {-10, -35, 0}, then back. Set replaces the forward bend
  // that FlexFront brings, which would hide the chest.
  if (n == "AT_18_macyo")  // the side chest: turned, arms clasped before the belly, the front knee bent
    return Build(n, 2.2f, false,
                 {{0, st},
                  {0.25f, Pose(FlexFront())
                              .Set(Hips, {0, 50, 0})
                              .Set(Spine, {0, -20, 0})
                              .Set(RUL, {-30, 0, 0})
                              .Set(RLL, {50, 0, 0})
                              .Set(RFoot, {50, 0, 0})},
                  {0.5f, Pose(FlexFront())
                             .Set(Hips, {0, 50, 0})
                             .Set(Spine, {-10, -35, 0})
                             .Set(RUL, {-30, 0, 0})
                             .Set(RLL, {50, 0, 0})
                             .Set(RFoot, {50, 0, 0})},
                  {0.75f, Pose(FlexFront())
                              .Set(Hips, {0, 50, 0})
                              .Set(Spine, {0, -20, 0})
                              .Set(RUL, {-30, 0, 0})
                              .Set(RLL, {50, 0, 0})
                              .Set(RFoot, {50, 0, 0})},
                  {1, st}});
  if (n == "motionporunarehu")  // one arm pointing up and out, the other across the chest, legs crossed
    return Hold(n, Pose{}
                       .Set(RUA, {-60, 0, 130})
                       .Set(LUA, {-80, 60, -20})
                       .Set(LLA, {-110, 0, 0})
                       .Set(RUL, {0, -20, -20})
                       .Set(LUL, {-10, 20, 10})
                       .Set(Spine, {0, 20, 0})
                       .Set(Head, {-10, -30, 0}));
  if (n == "AY_05_syounen_taisi")  // a salute: the hand at the brow, the other arm straight, chest out
    return Hold(n, Pose{}
                       .Set(RUA, {-40, -60, 80})
                       .Set(RLA, {-130, 0, 0})
                       .Set(LUA, {0, 0, 0})
                       .Set(Spine, {-15, 0, 0})
                       .Set(Head, {-10, 0, 0}));
  // Left open, so the four poses fall at 0, 1/3, 2/3 and 1 and the clip ends in the deepest bow.
  // Spine and chest together bend by 45 + 20 = 65 the first time and 70 + 20 = 90 the second. The
  // third pose rises in between with the hands still together.
  if (n == "AT_15_syatiku")  // bowing again and again, hands pressed together, ever deeper
    return Build(
        n, 1.8f, false,
        Cycle({st,
               Pose(Bow())
                   .Set(Spine, {45, 0, 0})
                   .Set(LUA, {-60, 30, 0})
                   .Set(RUA, {-60, -30, 0})
                   .Set(LLA, {-60, 0, 0})
                   .Set(RLA, {-60, 0, 0}),
               Pose{}.Set(LUA, {-60, 30, 0}).Set(RUA, {-60, -30, 0}).Set(LLA, {-60, 0, 0}).Set(RLA, {-60, 0, 0}),
               Pose(Bow())
                   .Set(Spine, {70, 0, 0})
                   .Set(Chest, {20, 0, 0})
                   .Set(LUA, {-90, 30, 0})
                   .Set(RUA, {-90, -30, 0})
                   .Set(LLA, {-40, 0, 0})
                   .Set(RLA, {-40, 0, 0})},
              false));
  if (n == "AF_16_atk_bakabaka")  // eyes shut, leaning in, fists windmilling, feet running on the spot
    return Build(
        n, 0.8f, false,
        Cycle(
            {KneeUpR(
                 Pose{}.Set(Spine, {30, 0, 0}).Set(Head, {-20, 0, 0}).Set(RUA, {-170, 0, 20}).Set(LUA, {-20, 0, -20})),
             Mirror(KneeUpR(Pose{}
                                .Set(Spine, {30, 0, 0})
                                .Set(Head, {-20, 0, 0})
                                .Set(RUA, {-170, 0, 20})
                                .Set(LUA, {-20, 0, -20})))},
            false));
  if (n == "motionyogafly" ||
      n == "MotionYogaFly")  // the crow: chest forward, arms swept back like wings, a knee drawn up
    return Hold(n,
                Pose{}
                    .Set(Spine, {55, 0, 0})
                    .Set(Head, {-40, 0, 0})
                    .Set(LUA, {50, 0, -40})
                    .Set(RUA, {50, 0, 40})
                    .Set(RUL, {-70, 0, 0})
                    .Set(RLL, {100, 0, 0})
                    .Set(LUL, {-20, 0, 0})
                    .Set(LLL, {25, 0, 0}),
                2.2f);
  if (n == "mummy" || n == "WalkMammy") {  // a lurching walk, arms hanging forward at two heights, one foot dragged
    Pose a = Pose{}
                 .Set(LUA, {-70, 0, -5})
                 .Set(RUA, {-40, 0, 5})
                 .Set(LLA, {-20, 0, 0})
                 .Set(Spine, {25, 0, 10})
                 .Set(Head, {20, 0, 25})
                 .Set(LUL, {-35, 0, 0})
                 .Set(LLL, {30, 0, 0})
                 .Set(RUL, {20, 0, 10});
    return Build(n, 1.8f, false,
                 Cycle({a, Pose(a).Set(LUL, {10, 0, 0}).Set(LLL, {}).Set(RUL, {-10, 0, 10}).Add(Hips, {0, 0, -10})}));
  }
  // Fighting stances and strikes.
  if (n == "f02_guard_20") {  // a flinching block: forearms up before the face
    // The loop leans away and comes back: the spine goes from -15 to -30, the root moves 0.08
    // backward and rises from -0.3 to -0.25. The arms are repeated unchanged, so the cover in
    // front of the face stays closed.
    Pose block = Pose(Crouch())
                     .Set(LUA, {-100, 20, -10})
                     .Set(RUA, {-100, -20, 10})
                     .Set(LLA, {-130, 0, 0})
                     .Set(RLA, {-130, 0, 0})
                     .Set(Spine, {-15, 0, 0})
                     .Set(Head, {25, 0, 0});
    return Build(n, 1.2f, true, Cycle({block, Pose(block).Add(Spine, {-15, 0, 0}).Root({0, -0.25f, -0.08f})}));
  }
  // An open cycle of six, so the moves follow each other every 0.48 seconds: stance, right punch,
  // left punch, front kick, a side kick turned by -60, stance. It is built on the hips-and-squat
  // stances and not on Guard, as the fist that is not striking belongs at the hip.
  if (n == "KarateKata")
    return Build(
        n, 2.4f, false,
        Cycle({FistsAtHips(), Pose(WideSquat()).Set(RUA, {-90, 0, 0}).Set(LUA, {25, 0, -15}).Set(LLA, {-100, 0, 0}),
               Pose(WideSquat()).Set(LUA, {-90, 0, 0}).Set(RUA, {25, 0, 15}).Set(RLA, {-100, 0, 0}),
               Pose(FistsAtHips()).Set(RUL, {-95, 0, 0}).Set(RLL, {5, 0, 0}).Set(LUL, {-10, 0, 0}).Set(LLL, {20, 0, 0}),
               Spin(Pose(FistsAtHips()).Set(LUL, {-20, 0, -80}).Set(LUA, {-10, 0, -80}), -60), FistsAtHips()},
              false));
  // Tells Make that the name has no move of its own; Make then goes on to its name tests.
  return nullptr;
}

Clip Make(std::string_view n) {
  const Pose st = Stand();
  // Has to come first, because some of these names would also pass a broader test below:
  // "AC_07_odeko_beem" also asks for "beem" and would end up as the general energy blast. The
  // order of the tests that follow matters in the same way, since the first one that passes
  // decides, so a narrower test has to stand above a wider one.
  if (Clip own = Authored(n)) return own;
  // Locomotion and stances.
  if (n == "idle" || Has(n, "idle_20"))
    return Build(
        n, 2.0f, true,
        Cycle({st, Pose(st).Add(Chest, {3, 0, 0}).Add(LUA, {0, 0, -4}).Add(RUA, {0, 0, 4}).Root({0, -0.015f, 0})}));
  if (n == "walk" || n == "WalkMammy" || n == "mummy") {
    // One half of the stride, with the left leg and the right arm forward together. Mirror
    // supplies the other half, so in the one-second walk each step takes 0.5 seconds and the
    // closed cycle lets it loop without a seam.
    Pose a = Pose{}
                 .Set(LUL, {-30, 0, 0})
                 .Set(RUL, {25, 0, 0})
                 .Set(RLL, {20, 0, 0})
                 .Set(LUA, {20, 0, -5})
                 .Set(RUA, {-20, 0, 5});
    if (n != "walk") a.Set(LUA, {-88, 0, -5}).Set(RUA, {-85, 0, 5}).Set(Head, {10, 0, 10});
    return Build(n, n == "walk" ? 1.0f : 1.6f, n == "walk", Cycle({a, Mirror(a)}));
  }
  if (n == "run") {
    // The root is 0.05 up when the legs are at full stretch and back at zero in the keys between,
    // so the body rises and falls twice in each loop of 0.55 seconds, once per step. The keys at
    // 0.5 and 0.75 are the mirrored first half.
    Pose a = Pose{}
                 .Set(LUL, {-55, 0, 0})
                 .Set(RUL, {35, 0, 0})
                 .Set(RLL, {70, 0, 0})
                 .Set(LLL, {20, 0, 0})
                 .Set(LUA, {45, 0, -10})
                 .Set(RUA, {-50, 0, 10})
                 .Set(LLA, {-80, 0, 0})
                 .Set(RLA, {-80, 0, 0})
                 .Set(Spine, {15, 0, 0})
                 .Root({0, 0.05f, 0});
    Pose m = Mirror(a);
    return Build(n, 0.55f, true, {{0, a}, {0.25f, Pose(a).Root({})}, {0.5f, m}, {0.75f, Pose(m).Root({})}, {1, a}});
  }
  if (n == "kamae" || Has(n, "kamae")) {  // the martial stance: the front hand open and out, deep and bouncing
    // Hips at 35 and spine at -25 work against each other, which turns the legs side-on while the
    // chest still faces forward to within 10 degrees. The bounce only lowers the root from -0.1 to
    // -0.17. The clip loops unless the name passes the test for "_20".
    Pose k = Pose{}
                 .Set(LUA, {-70, 20, -20})
                 .Set(LLA, {-30, 0, 0})
                 .Set(RUA, {-20, 0, 25})
                 .Set(RLA, {-110, 0, 0})
                 .Set(Hips, {0, 35, 0})
                 .Set(Spine, {0, -25, 0})
                 .Set(LUL, {-45, 0, -10})
                 .Set(LLL, {50, 0, 0})
                 .Set(RUL, {20, 0, 10})
                 .Set(RLL, {30, 0, 0})
                 .Root({0, -0.1f, 0});
    return Build(n, 1.4f, !Has(n, "_20"), Cycle({k, Pose(k).Root({0, -0.17f, 0})}));
  }
  if (n == "kick") return Kick("f02_kick_20");
  if (n == "zombie_attack" || Has(n, "Z_Attack"))
    return Build(n, 1.2f, false,
                 {{0, Zombie()},
                  {0.3f, Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(LUA, {-150, 0, 0}).Set(RUA, {-150, 0, 0})},
                  {0.5f, Pose(Zombie()).Set(Spine, {45, 0, 0}).Set(LUA, {-40, 0, 0}).Set(RUA, {-40, 0, 0})},
                  {1, Zombie()}});
  // The standard states borrow a finished recipe by its motion name. The clip comes back named
  // after that recipe, and MotionClip then writes the requested name over it; calling Make alone
  // would leave "f02_kick_21" on the attack state.
  if (n == "atk") return Kick("f02_kick_21");
  if (n == "atk2") return Punch("f02_punch_21");
  // The one recipe here that must not return to a stance: its last key is the fallen pose, 0.8
  // down and 0.3 back, and the clip does not loop. The middle key, with 0.5 and 0.2, shapes the
  // way down.
  if (n == "dead") return Build(n, 1.2f, false, {{0, st}, {0.4f, Pose(Fall()).Root({0, -0.5f, -0.2f})}, {1, Fall()}});
  // The root tells the flight: -0.3 in the crouch, 0.6 at 0.45 of the clip, 0.3 on the way down,
  // and -0.3 again when the landing crouch takes up the fall. The arms are up only while the body
  // is in the air.
  if (n == "jump" || Has(n, "jump"))
    return Build(n, 1.0f, false,
                 {{0, st},
                  {0.2f, Crouch()},
                  {0.45f, Pose(ArmsUp()).Set(LUL, {-20, 0, 0}).Root({0, 0.6f, 0})},
                  {0.7f, Pose(ArmsUp()).Root({0, 0.3f, 0})},
                  {0.85f, Crouch()},
                  {1, st}});
  // Fighting.
  if (Has(n, "kick_")) return Kick(n);
  if (Has(n, "punch")) return Punch(n);
  if (Has(n, "sword") || n == "motion_avanstrash") {
    if (n == "motion_avanstrash") {  // the blade held low behind in a crouch, a dash, a rising slash across
      // The blade is held back and low, and when this pose is used its root is replaced to creep
      // 0.2 forward while keeping the crouch's drop of 0.3. The rising slash then goes to 0.8, so
      // most of the dash happens in the fifth of the clip between the two keys. Both ends are the
      // sword stance.
      Pose back = Pose(Crouch())
                      .Set(RUA, {50, 0, 30})
                      .Set(RLA, {-20, 0, 0})
                      .Set(LUA, {-80, 0, -30})
                      .Set(LLA, {-60, 0, 0})
                      .Set(Spine, {45, 30, 0});
      Pose rise = Pose(LungeR())
                      .Set(RUA, {-160, 0, -30})
                      .Set(RLA, {-10, 0, 0})
                      .Set(LUA, {30, 0, -40})
                      .Add(Spine, {-30, -30, 0})
                      .Root({0, 0, 0.8f});
      return Build(
          n, 1.4f, false,
          {{0, Hasso()}, {0.3f, Pose(back).Root({0, -0.3f, 0.2f})}, {0.5f, rise}, {0.75f, rise}, {1, Hasso()}});
    }
    return SwordMotion(n);
  }
  if (Has(n, "Attack01"))
    return Build(n, 1.0f, false,
                 Strike3(st, Pose(SwordHigh()).Set(LUA, {0, 0, -20}).Set(LLA, {}),
                         Pose(SwordLow()).Set(LUA, {0, 0, -20}).Set(LLA, {})));
  // The family for energy moves that have no recipe of their own: gather until 0.35, thrust by
  // 0.55, hold until 0.85. The hold lasts 0.45 seconds in the usual 1.5 and 0.72 in the "slow"
  // length of 2.4.
  if (Has(n, "special") || Has(n, "kamehame") || Has(n, "beem") || Has(n, "iceRager"))
    return Build(n, Has(n, "slow") ? 2.4f : 1.5f, false,
                 {{0, st}, {0.35f, Charge()}, {0.55f, Push()}, {0.85f, Push()}, {1, st}});
  if (Has(n, "specium") || Has(n, "speciumu")) return Hold(n, CrossArms(), Has(n, "ultra") ? 2.5f : 1.8f);
  if (Has(n, "yatuzaki"))
    return Build(n, 2.0f, false,
                 {{0, st},
                  {0.3f, HandsToForehead()},
                  {0.5f, Pose(PointForwardR()).Set(RUA, {-90, -10, 0})},
                  {0.8f, PointForwardR()},
                  {1, st}});
  if (n == "KarateKata")
    return Build(n, 2.4f, false,
                 Cycle({Guard(), PunchR(), Mirror(PunchR()), KickFront(), Mirror(KickSide()), Guard()}, false));
  // KickSide already has its hips at 60, so the three keys face 60, 180 and 300. The same kicking
  // pose is used in each, so the leg stays out while the body turns.
  if (n == "motionsenpuukyaku")  // the whirlwind kick: turning on one leg, the other straight out
    return Build(n, 1.2f, true, Cycle({Spin(KickSide(), 0), Spin(KickSide(), 120), Spin(KickSide(), 240)}, false));
  // The crouch stores the leap, then the root goes to 0.7 with the hips at 200 and comes down to
  // 0.3 as they reach 360. Root replaces the small lift that Uppercut brings with it.
  if (n == "motionsyouryuu")  // the rising uppercut
    return Build(n, 1.3f, false,
                 {{0, Guard()},
                  {0.25f, Crouch()},
                  {0.5f, Spin(Pose(Uppercut()).Root({0, 0.7f, 0}), 200)},
                  {0.75f, Spin(Pose(Uppercut()).Root({0, 0.3f, 0}), 360)},
                  {1, Guard()}});
  // Turning the hips by 180 about x puts the head below them, so the root has to lift the whole
  // body by 1.5 to make room. The yaw sits in the same Set, because a second Set on the hips would
  // undo the turn upside down.
  if (n == "motionspiningbird")  // upside down, legs spread, spinning
    return Build(
        n, 0.8f, true,
        Cycle({Pose(TPose()).Set(Hips, {180, 0, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0}),
               Pose(TPose()).Set(Hips, {180, 120, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0}),
               Pose(TPose()).Set(Hips, {180, 240, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0})},
              false));
  if (n == "motionforwardroll") {
    // The tucked body stays the same and the hips carry the roll, by 120 and then 240 degrees
    // about x. The root sinks from the crouch's -0.3 to -0.5 and -0.55, since a body rolled over
    // its back has to lie lower than one on its feet.
    Pose tuck = Crouch().Set(LUA, {-60, 0, 0}).Set(RUA, {-60, 0, 0}).Set(Spine, {60, 0, 0});
    return Build(n, 0.9f, true,
                 Cycle({Pose(tuck).Add(Hips, {0, 0, 0}), Pose(tuck).Add(Hips, {120, 0, 0}).Root({0, -0.5f, 0}),
                        Pose(tuck).Add(Hips, {240, 0, 0}).Root({0, -0.55f, 0})},
                       false));
  }
  if (n == "handstand") {
    // The figure is turned over at the hips, with the arms stretched past the head so that the
    // hands are its lowest point. The lift of 1.55 makes up for that full reach. In the middle the
    // legs open to 30 on each side and close again before the body comes down.
    Pose hs = Pose{}.Set(Hips, {180, 0, 0}).Set(LUA, {0, 0, -175}).Set(RUA, {0, 0, 175}).Root({0, 1.55f, 0});
    return Build(
        n, 2.0f, false,
        {{0, st}, {0.2f, hs}, {0.5f, Pose(hs).Set(LUL, {0, 0, -30}).Set(RUL, {0, 0, 30})}, {0.8f, hs}, {1, st}});
  }
  // Poses and shows.
  if (n == "plane")
    return Build(n, 2.0f, false,
                 Cycle({Plane(), Pose(Plane()).Add(Hips, {0, 0, 20}), Pose(Plane()).Add(Hips, {0, 0, -20})}));
  if (n == "ybalance") return Hold(n, YBalance());
  if (Has(n, "yoga") || Has(n, "Yoga"))
    return Hold(n, Has(n, "fly") || Has(n, "Fly") ? Plane().Set(LUL, {40, 0, 0}) : YogaTree(), 2.2f);
  if (Has(n, "macho") || Has(n, "macyo") || Has(n, "muscle"))
    return Build(n, 2.0f, false, {{0, st}, {0.25f, FlexBoth()}, {0.5f, FlexFront()}, {0.75f, FlexBoth()}, {1, st}});
  // Only the forearms and the height change: one pose bends the left elbow to -120, the other the
  // right, with the body 0.06 lower. Played back and forth this drums the fists in turn.
  if (Has(n, "gollila"))
    return Build(n, 1.6f, false,
                 Cycle({Pose(FlexFront()).Set(LLA, {-120, 40, 0}),
                        Pose(FlexFront()).Set(RLA, {-120, -40, 0}).Root({0, -0.12f, 0})}));
  if (Has(n, "zombie") || n == "motionkyonsea")  // the hopping ghost: arms out straight, hops
    return Build(
        n, 1.0f, false,
        Cycle({Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(Head, {}).Set(LFoot, {40, 0, 0}).Set(RFoot, {40, 0, 0}),
               Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(Head, {}).Root({0, 0.3f, 0.05f}),
               Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(Head, {}).Set(LFoot, {40, 0, 0}).Set(RFoot, {40, 0, 0}),
               Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(Head, {}).Root({0, 0.3f, 0.1f})},
              false));
  if (Has(n, "jurassic"))
    return Build(n, 1.6f, false,
                 Cycle({Claws(), Pose(Claws()).Add(Hips, {0, 30, 0}), Pose(Claws()).Add(Hips, {0, -30, 0})}));
  // From here on come many single lines that hold one library pose. They are general answers for
  // names that Authored does not know, and they are tried from top to bottom, so a name that
  // passes two of the tests gets the upper one.
  if (Has(n, "saboten")) return Hold(n, Cactus());
  if (Has(n, "kabuki")) return Hold(n, Pose(Strike()).Set(Head, {0, -40, 20}).Root({0, -0.1f, 0}), 2.2f);
  if (Has(n, "Jojo") || Has(n, "jojo") || Has(n, "porunarehu")) return Hold(n, Strike());
  if (Has(n, "vegadachi") || Has(n, "Nioudachi")) return Hold(n, Heroic());
  if (Has(n, "buriko") || Has(n, "kira") || Has(n, "nyanko")) return Hold(n, Cute(), 1.8f);
  if (Has(n, "sexy")) return Hold(n, Sexy(), 2.2f);
  if (Has(n, "mikaeri")) return Hold(n, LookBack());
  if (Has(n, "Shee"))
    return Hold(n, Pose{}
                       .Set(RUA, {-100, -40, 60})
                       .Set(RLA, {0, 0, 110})
                       .Set(LUA, {0, 0, -150})
                       .Set(RUL, {-30, 0, 60})
                       .Set(RLL, {80, 0, 0}));
  if (Has(n, "grico")) return Hold(n, Pose(ArmsUp()).Set(LUL, {-60, 0, -10}).Set(LLL, {80, 0, 0}));
  if (Has(n, "punchup"))
    return Build(n, 1.4f, false, Strike3(st, Crouch(), Pose(PointUpR()).Set(RUA, {0, 0, 175}).Root({0, 0.25f, 0})));
  if (Has(n, "ranranru"))
    return Hold(n, Pose{}
                       .Set(LUA, {0, 0, -135})
                       .Set(RUA, {0, 0, 135})
                       .Set(LLA, {0, 0, -60})
                       .Set(RLA, {0, 0, 60})
                       .Set(RUL, {0, 30, 10}));
  if (Has(n, "Genbaneko"))
    return Build(n, 1.5f, false,
                 {{0, st},
                  {0.3f, PointForwardR()},
                  {0.5f, Pose(PointForwardR()).Set(Head, {10, 0, 0})},
                  {0.7f, PointForwardR()},
                  {1, st}});
  // The lunge is made by the root alone: the crouched pose stays as it is and moves 0.4 forward
  // between 0.35 and 0.55, then back by 0.8. The drop of 0.2 is repeated because Root replaces the
  // pose's own.
  if (Has(n, "kancyo"))
    return Build(
        n, 1.4f, false,
        {{0, st}, {0.35f, Kancho()}, {0.55f, Pose(Kancho()).Root({0, -0.2f, 0.4f})}, {0.8f, Kancho()}, {1, st}});
  if (Has(n, "Fever"))
    return Build(n, 1.6f, false, Cycle({Fever(), Pose(Fever()).Set(RUA, {-20, 0, 40}).Set(Hips, {0, 0, -8})}));
  // The turn is given in thirds, 0, 120, 240 and 360, so each key lies beyond the last and the
  // turn reads in one direction. With the standing pose in front and the cycle left open, each
  // third takes a quarter of the 1.6 seconds, and the last key faces the same way as the first.
  if (Has(n, "ballet")) {
    Pose tip = Pose(ArmsUp()).Set(RUL, {-20, -60, 60}).Set(RLL, {110, 0, 0}).Set(LFoot, {60, 0, 0}).Root({0, 0.08f, 0});
    return Build(n, 1.6f, false, Cycle({st, Spin(tip, 0), Spin(tip, 120), Spin(tip, 240), Spin(tip, 360)}, false));
  }
  if (Has(n, "guitar"))
    return Build(n, 1.2f, false,
                 Cycle({Guitar(), Pose(Guitar()).Set(RUA, {-40, 0, 20}).Set(Head, {20, 0, 0}).Root({0, -0.08f, 0})}));
  // Every other pose has both hands down and the ones between lift one arm to -110, first the
  // right and then the left, so the beats alternate.
  if (Has(n, "doramu"))
    return Build(n, 0.9f, false,
                 Cycle({DrumDown(), Pose(DrumDown()).Set(RUA, {-110, 0, 15}), DrumDown(),
                        Pose(DrumDown()).Set(LUA, {-110, 0, -15})},
                       false));
  if (Has(n, "DJ"))
    return Build(n, 1.0f, false,
                 Cycle({Pose(Guitar()).Set(LUA, {-60, 0, -70}).Set(LLA, {-140, 0, 0}).Set(Head, {0, 0, -20}),
                        Pose(Guitar())
                            .Set(LUA, {-60, 0, -70})
                            .Set(LLA, {-140, 0, 0})
                            .Set(RUA, {-30, -30, 30})
                            .Root({0, -0.06f, 0})}));
  if (Has(n, "bar_shake"))
    return Build(n, 0.8f, false,
                 Cycle({Pose(HandsToForehead()).Set(LUA, {-170, 0, 0}).Set(RUA, {-170, 0, 0}),
                        Pose(HandsToForehead()).Set(LUA, {-150, 0, -20}).Set(RUA, {-150, 0, 20})},
                       false));
  if (Has(n, "pancake_eat")) return Build(n, 1.6f, false, Cycle({st, Eat(), Pose(Eat()).Set(Head, {10, 0, 0}), Eat()}));
  if (Has(n, "kouzi"))
    return Build(n, 1.0f, false,
                 Cycle({Pose(SwordHigh()).Set(LUA, {-40, 0, 0}), Pose(SwordLow()).Set(LUA, {-40, 0, 0})}));
  if (Has(n, "syatiku")) return Build(n, 1.6f, false, Cycle({st, Bow(), st, Bow()}, false));
  if (Has(n, "arigato") || Has(n, "bow"))
    return Build(n, 2.2f, false,
                 {{0, st},
                  {0.3f, Bow()},
                  {0.5f, Bow()},
                  {0.65f, Pose{}.Set(RUA, {0, 0, 150}).Set(RLA, {0, 0, 30})},
                  {0.8f, Pose{}.Set(RUA, {0, 0, 150}).Set(RLA, {0, 0, -30})},
                  {1, st}});
  if (Has(n, "syounen")) return Hold(n, Pose(PointUpR()).Set(LUA, {10, 0, -45}).Set(LLA, {0, 0, -100}));
  if (Has(n, "eio"))
    return Build(n, 1.6f, false,
                 Cycle({Pose{}.Set(RUA, {-40, 0, 20}).Set(RLA, {-120, 0, 0}),
                        Pose(PointUpR()).Set(RUA, {0, 0, 175}).Root({0, 0.1f, 0})}));
  if (Has(n, "yama"))
    return Hold(n,
                Pose(ArmsUp()).Set(LLA, {0, 0, 40}).Set(RLA, {0, 0, -40}).Set(LUL, {0, 0, -20}).Set(RUL, {0, 0, 20}));
  // The same amount is added to both arms, not mirrored amounts, so they swing to the same side
  // together: -165 and 165 become -125 and 205, then -195 and 135.
  if (Has(n, "Otagei") || Has(n, "Otage"))  // the fan's cheer: both arms overhead, swinging
    return Build(n, 0.9f, false,
                 Cycle({Pose(ArmsUp()).Add(LUA, {0, 0, 40}).Add(RUA, {0, 0, 40}),
                        Pose(ArmsUp()).Add(LUA, {0, 0, -30}).Add(RUA, {0, 0, -30}).Root({0, -0.1f, 0})}));
  if (Has(n, "osioki") || Has(n, "bakyun") || Has(n, "gets"))  // pointing with a finger gun
    return Build(n, 1.5f, false,
                 {{0, st},
                  {0.3f, Pose(PointForwardR()).Set(Head, {0, 0, 15})},
                  {0.45f, Pose(PointForwardR()).Set(RUA, {-110, -10, 0})},
                  {0.7f, PointForwardR()},
                  {1, st}});
  if (Has(n, "bakabaka"))  // windmill fists
    return Build(
        n, 0.8f, false,
        Cycle({Pose(Guard()).Set(RUA, {-170, 0, 0}), Pose(Guard()).Set(LUA, {-170, 0, 0}).Set(RUA, {-60, 0, 20})},
              false));
  if (Has(n, "pororesu"))
    return Hold(
        n, Pose(FlexBoth()).Set(Head, {-20, 0, 0}).Set(LUL, {-30, 0, -20}).Set(RUL, {-30, 0, 20}).Root({0, -0.1f, 0}));
  if (Has(n, "solt"))  // tossing salt before a bout
    return Build(n, 1.6f, false,
                 {{0, st},
                  {0.3f, Pose(Crouch()).Set(RUA, {10, 0, 20})},
                  {0.55f, Pose(PointUpR()).Set(RUA, {-160, 0, 60}).Root({0, 0.05f, 0})},
                  {1, st}});
  if (Has(n, "dojo_sukui"))  // the loach-scooping dance: knees bent, scooping
    return Build(n, 1.4f, false,
                 Cycle({Pose(Crouch()).Set(LUA, {-40, 0, -20}).Set(RUA, {-40, 0, 20}).Add(Hips, {0, -20, 0}),
                        Pose(Crouch())
                            .Set(LUA, {-120, 0, -20})
                            .Set(RUA, {-120, 0, 20})
                            .Add(Hips, {0, 20, 0})
                            .Root({0.1f, -0.2f, 0})}));
  // Four leans of about the same size, forward, to one side, back, to the other side, at quarter
  // steps in a closed cycle. Their order is what makes the upper body describe a circle; swapping
  // two of them would turn it into a nod and a sway.
  if (Has(n, "exsile"))  // the rolling line dance: the body circles
    return Build(n, 1.6f, false,
                 Cycle({Pose(st).Add(Spine, {25, 0, 0}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {0, 0, 25}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {-20, 0, 0}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {0, 0, -25}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20})}));
  // Hips and root lean the same way in each pose, 18 degrees with 0.08 and -18 with -0.08, so the
  // body's weight follows the swing. The hands stay on the hips because both poses build on
  // Heroic.
  if (Has(n, "kosihuri") || Has(n, "kosi")) {
    Pose a = Pose(Heroic()).Add(Hips, {0, 0, 18}).Root({0.08f, 0, 0}),
         b = Pose(Heroic()).Add(Hips, {0, 0, -18}).Root({-0.08f, 0, 0});
    return Build(n, 1.0f, false, Cycle({a, b, a, b}, false));
  }
  // The tilts add up along the body, 30 in the spine and 30 more in the head. The mirrored pose
  // falls as far to the other side and also trades the uneven arms.
  if (Has(n, "gunya")) {  // limp and wobbly
    Pose a = Pose(st).Add(Spine, {0, 0, 30}).Add(Head, {0, 0, 30}).Set(LUA, {0, 0, -40}).Set(RUA, {0, 0, 20});
    return Build(n, 1.6f, false, Cycle({a, Mirror(a)}));
  }
  if (Has(n, "odeko"))
    return Build(
        n, 1.8f, false,
        {{0, st}, {0.3f, HandsToForehead()}, {0.8f, Pose(HandsToForehead()).Set(Spine, {-15, 0, 0})}, {1, st}});
  if (Has(n, "kaiou")) return Hold(n, Pose(Heroic()).Set(RUA, {-80, -30, 0}).Set(RLA, {-90, 0, 0}));
  // Stands near the end on purpose of order: names with this part that also pass the beam, blade
  // or crossed-arms tests have already been answered above, and only the rest hold this plain
  // pose.
  if (Has(n, "ultra")) return Hold(n, CrossArms());
  // Every other name is a dance of its own, its figure and tempo drawn from the name.
  return Dance(n, Variant(n, 64));
}

// Works on the letter between the underscores: "J_Bip_L_UpperArm" becomes "J_Bip_R_UpperArm",
// while "J_Bip_C_Head" has neither part and comes back unchanged. The else matters, since a second
// independent test would find the new "_R_" and turn it straight back.
std::string OtherSide(const std::string& bone) {
  std::string b = bone;
  if (size_t at = b.find("_L_"); at != std::string::npos) b[at + 1] = 'R';
  else if (size_t at2 = b.find("_R_"); at2 != std::string::npos) b[at2 + 1] = 'L';
  return b;
}

// Every name its own clip: names that share a recipe (the same motion exported from two rigs,
// numbered variants of one kick) differ in side, tempo and the set of the head, drawn from
// the name, so no two names of the tables play the same keyframes.
void Personalize(AnimClip& c, std::string_view name) {
  c.name = std::string(name);
  // One hash supplies all three traits from different bits: the lowest one for the side, the bits
  // above it for the tempo, and bit 5 with the bits from 12 upwards for the tilt. The name is the
  // full one, rig prefix included, so the same motion from two rigs shares a recipe but usually
  // not its traits.
  uint32_t h = fig::NameHash(name);
  if (h & 1u)
    for (BoneTrack& t : c.tracks) {
      // The finished-clip counterpart of Mirror: tracks are renamed instead of moved, and y and z
      // change sign. Left and right names trade places one for one, so no two tracks can end up
      // with the same bone, and a clip that moved only one arm now moves only the other.
      t.bone = OtherSide(t.bone);
      for (AnimKey& k : t.keys) k.euler = {k.euler.x, -k.euler.y, -k.euler.z};
    }
  if (h & 1u)
    for (AnimKey& k : c.rootOffset) k.euler.x = -k.euler.x;
  // Gives a factor from 0.88 to 1.12: a remainder of 0 is slowest to grow the clip and 996
  // stretches it most, with 498 leaving it at exactly 1. The key times are in seconds by now, so
  // the length, the bone keys and the root keys must all be scaled by it; missing one would pull
  // the body's shift apart from its limbs.
  float tempo = 0.88f + 0.24f * static_cast<float>((h >> 1) % 997) / 996.0f;
  c.length *= tempo;
  for (BoneTrack& t : c.tracks)
    for (AnimKey& k : t.keys) k.t *= tempo;
  for (AnimKey& k : c.rootOffset) k.t *= tempo;
  // Between 3 and 9 degrees to either side: a remainder of 250 gives 3 + 2.5 = 5.5. It never comes
  // out as zero, so the head of a motion clip is always tipped a little. It is worked in after the
  // mirroring, so the sign chosen here is the one that stays.
  float tilt = (h & 32u ? 1.0f : -1.0f) * (3.0f + static_cast<float>((h >> 12) % 601) / 100.0f);
  BoneTrack* head = nullptr;
  for (BoneTrack& t : c.tracks) head = t.bone == kBoneNames[Head] ? &t : head;
  // A clip whose poses leave the head at rest has no track for it, so one with a single key at
  // time 0 is added to carry the tilt. The pointer is taken after the push, because growing the
  // vector may move the tracks and leave older pointers dangling.
  if (!head) {
    c.tracks.push_back({kBoneNames[Head], {{0, {0, 0, 0}}}});
    head = &c.tracks.back();
  }
  // Every key gets the same amount, so the head's own movement keeps its shape and is only shifted
  // as a whole. Tilting a single key would add a wobble instead.
  for (AnimKey& k : head->keys) k.euler.z += tilt;
}

std::vector<std::shared_ptr<const AnimClip>> ClipsOf(std::initializer_list<std::span<const std::string_view>> lists) {
  // Keeps the order in which names first appear across the lists and drops later repeats, so a
  // clip's place in the result is not its place in the joined tables when a name occurs twice. An
  // empty list simply adds nothing.
  std::vector<std::shared_ptr<const AnimClip>> out;
  std::map<std::string, bool, std::less<>> seen;
  for (auto list : lists)
    for (std::string_view n : list)
      if (!seen[std::string(n)]) {
        seen[std::string(n)] = true;
        out.push_back(MotionClip(n));
      }
  return out;
}

}  // namespace

// The same name always gives the same clip object, which callers share and can only read. The
// cache is filled on demand without a lock, so calls must not overlap on several threads. The
// transparent comparator lets the lookup work on the view directly; a string is made only when a
// new clip is stored.
std::shared_ptr<const AnimClip> MotionClip(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // "f02@f02_kick_20" and "RightHand@Attack01" are named after their source rig: the part after
  // the "@" names the motion.
  std::string_view base = name.find('@') == std::string_view::npos ? name : name.substr(name.find('@') + 1);
  // The standard states keep their recipes as they are; motion names get their own touch.
  static const std::set<std::string, std::less<>> kStandard = {"idle", "walk", "run",  "kamae", "zombie_attack",
                                                               "kick", "atk",  "atk2", "dead"};
  // The recipe is chosen by the part after the "@", but the test for a standard state and the
  // personal touch use the full name. So "idle" stays as written, whereas a prefixed "f02@idle"
  // has the same recipe with a side, tempo and tilt of its own. Make never returns null, as its
  // last line always builds a dance, and the code below relies on that when it dereferences the
  // clip.
  Clip made = Make(base);
  if (!kStandard.count(name)) Personalize(*made, name);
  else made->name = std::string(name);  // a recipe may be shared under another name ("atk")
  // The clip becomes const on its way into the map, so all changes have to be finished by here.
  // Each later request for this name returns the stored pointer.
  return cache.emplace(std::string(name), std::move(made)).first->second;
}

// Built on the first call, which makes every clip of the four tables at once, and kept until the
// program ends, so the reference stays valid. The list order sets the index of each clip: one
// added to an early table moves all those behind it.
const std::vector<std::shared_ptr<const AnimClip>>& MotionLibrary() {
  static const auto lib = ClipsOf({_zakoMotions, _bossMotions, _swordMotions, _attackMotions});
  return lib;
}

// Separate from the battle library but drawn from the same cache, so a motion listed in both is
// one shared clip and not two copies.
const std::vector<std::shared_ptr<const AnimClip>>& WinMotionLibrary() {
  static const auto lib = ClipsOf({_bossWinMotions});
  return lib;
}

// These nine names are the ones MotionClip treats as standard. A state added here but not there
// would be given a random-looking side, tempo and head tilt. Play comes last, because "idle" has
// to be among the added clips before it is started by name.
void AddHumanClips(Animation& anim) {
  for (const char* s : {"idle", "walk", "run", "kamae", "zombie_attack", "kick", "atk", "atk2", "dead"})
    anim.AddClip(MotionClip(s));
  anim.Play("idle");
}

}  // namespace qv
