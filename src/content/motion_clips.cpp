/*
 * Builds the humanoid animation clips from code: a motion name goes in and a clip of keyframed
 * bone rotations comes out. MotionClip strips a rig prefix from the name, and Make picks a recipe
 * that lines up poses from the library at fractions of the clip. Build turns those into one track
 * per moving bone, and Personalize then varies the result unless the name is one of the standard
 * states. Finished clips stay in a cache keyed by full name, so the two motion libraries and
 * AddHumanClips share the same objects. The pose functions return fresh values, so a recipe can
 * alter one freely.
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
// Indexed by B, so the order here must follow the enum exactly. The side marks "_L_" and "_R_"
// matter too: OtherSide swaps them to move a finished track to the opposite limb.
constexpr std::array<const char*, kBones> kBoneNames = {
    "J_Bip_C_Hips",     "J_Bip_C_Spine",    "J_Bip_C_Chest",    "J_Bip_C_Neck",     "J_Bip_C_Head",
    "J_Bip_L_UpperArm", "J_Bip_L_LowerArm", "J_Bip_R_UpperArm", "J_Bip_R_LowerArm", "J_Bip_L_UpperLeg",
    "J_Bip_L_LowerLeg", "J_Bip_R_UpperLeg", "J_Bip_R_LowerLeg", "J_Bip_L_Foot",     "J_Bip_R_Foot"};

// A whole-body snapshot. A bone left at zero is in its rest pose, so a pose function lists only
// what differs from rest. The setters change the object and return a reference to it. Chained on a
// temporary, that reference has to be copied within the same expression, and a named pose that
// must stay as it is gets wrapped in Pose(...) first.
struct Pose {
  // Euler angles in degrees, one entry per B.
  std::array<Vec3, kBones> r{};
  // Displacement of the whole body, kept apart from the bone rotations and written by Build to its
  // own list of keys.
  Vec3 root{};
  // Replaces all three axes, so an angle inherited from a base pose is lost unless it is repeated.
  // Setting zero on a pose derived from Guard therefore does real work.
  Pose& Set(B b, Vec3 e) {
    r[b] = e;
    return *this;
  }
  // Sums with what the pose already holds, which keeps a base pose's own angle when a sway or a
  // turn is laid over it.
  Pose& Add(B b, Vec3 e) {
    r[b] += e;
    return *this;
  }
  // Replaces the offset and does not add to it: Root({0, 0.12f, 0}) on a Guard pose gives a height
  // of 0.12, not 0.08.
  Pose& Root(Vec3 p) {
    root = p;
    return *this;
  }
};

// Applied twice it gives back the same bone. Bones on the centre line map to themselves, so no two
// bones share a target and Mirror fills each slot exactly once. A new paired bone needs both of
// its cases here.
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
  Pose m;
  for (int i = 0; i < kBones; ++i) {
    Vec3 e = p.r[i];
    // Reflection across the body's middle plane keeps the turn about x and reverses those about y
    // and z. The right arm of PunchR at {-88, -10, 5} becomes a left arm at {-88, 10, -5}, still
    // reaching forward.
    m.r[Other(static_cast<B>(i))] = {e.x, -e.y, -e.z};
  }
  // Only the sideways part of the offset flips; height and forward travel are the same on either
  // side.
  m.root = {-p.root.x, p.root.y, p.root.z};
  return m;
}

// Mixes the angles axis by axis without looking for the shorter way round: yaws of 0 and 360 blend
// at 0.5 to 180, although both face the same way.
Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose m;
  for (int i = 0; i < kBones; ++i) m.r[i] = Vec3::Lerp(a.r[i], b.r[i], t);
  m.root = Vec3::Lerp(a.root, b.root, t);
  return m;
}

// --- The pose library -------------------------------------------------------------------------
Pose Stand() { return Pose{}.Set(LUA, {0, 0, -4}).Set(RUA, {0, 0, 4}); }
// Base of the punch and kick poses below. They override only the striking parts, so the limbs they
// don't mention stay in the guard.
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
// Thigh, shin and foot add up to -70 + 110 - 40 = 0, which keeps the soles level. If one bend
// changes, the others and the root drop of 0.3 have to change with it.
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
// The spine entry replaces Guard's {5, -15, 0}, so going from guard to hit turns it 40 degrees,
// from -15 to 25, and the chest adds another 15.
Pose PunchR() {
  return Guard().Set(RUA, {-88, -10, 5}).Set(RLA, {-5, 0, 0}).Set(Spine, {5, 25, 0}).Set(Chest, {0, 15, 0});
}
// The root rises to 0.12 from the guard's -0.04, lifting the body into the blow.
Pose Uppercut() {
  return Guard().Set(RUA, {-150, 0, 10}).Set(RLA, {-60, 0, 0}).Set(Spine, {-15, 20, 0}).Root({0, 0.12f, 0});
}
Pose HookR() { return Guard().Set(RUA, {-80, -60, 60}).Set(RLA, {-80, 0, 0}).Set(Spine, {0, 35, 0}); }
Pose KickFront() {
  return Guard().Set(RUL, {-95, 0, 0}).Set(RLL, {5, 0, 0}).Set(Spine, {-12, 0, 0}).Set(LLL, {10, 0, 0});
}
Pose KickSide() {
  return Guard().Set(RUL, {-20, 0, 80}).Set(RLL, {5, 0, 0}).Set(Spine, {0, 0, -30}).Set(Hips, {0, 60, 0});
}
// The zero for the lower leg clears the 10 degree bend that comes with Guard, leaving the raised
// leg straight.
Pose KickHigh() { return Guard().Set(RUL, {-150, 0, 10}).Set(RLL, {0, 0, 0}).Set(Spine, {-25, 0, 0}); }
// A positive x takes the thigh behind the body, while the spine leans 40 degrees forward against
// it.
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
Pose SwordSideR() {
  return Pose{}
      .Set(LUA, {-80, 40, -50})
      .Set(RUA, {-80, 0, 60})
      .Set(LLA, {-40, 0, 0})
      .Set(RLA, {-30, 0, 0})
      .Set(Spine, {0, 50, 0})
      .Set(Chest, {0, 20, 0});
}
// Opposite end of the sweep begun in SwordSideR: the spine goes from 50 to -55 and the chest from
// 20 to -20, so the trunk carries the cut more than the arms do.
Pose SwordSideL() {
  return Pose{}
      .Set(LUA, {-85, -60, -40})
      .Set(RUA, {-85, -80, 20})
      .Set(LLA, {-10, 0, 0})
      .Set(RLA, {-10, 0, 0})
      .Set(Spine, {0, -55, 0})
      .Set(Chest, {0, -20, 0});
}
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
// The forearms turn about z with the same sign as the upper arms. On the left, -90 brings the arm
// level and a further -100 takes the forearm up and slightly past vertical.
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
// The raised arms come from TPose. The head's -30 partly undoes the spine's 40 forward, so the
// face stays lifted.
Pose Plane() { return TPose().Set(Spine, {40, 0, 0}).Set(LUL, {0, 0, 0}).Set(RUL, {70, 0, 0}).Set(Head, {-30, 0, 0}); }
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
// Thighs at -80 and shins at 80 cancel out, leaving the shins upright under a seated body lowered
// by 0.35.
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
// The lowest root of the library, 0.8 down and 0.3 back. The "dead" clip ends on this pose and
// does not return to the stance.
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

// --- Clip assembly ----------------------------------------------------------------------------
struct Key {
  float t;
  Pose p;
};

// A clip still being made: each recipe builds a fresh one, so a name's own touch is put on it in
// place instead of on a copy (the library's start-up cost is mostly allocation).
using Clip = std::shared_ptr<AnimClip>;

// Splits whole-body keys into one track per bone. Keys are written in the order given, so callers
// must pass them with rising times. The loop flag is only stored on the clip; closing the motion
// so that it joins up is the recipe's job, usually through Cycle.
Clip Build(std::string_view name, float length, bool loop, const std::vector<Key>& keys) {
  auto c = std::make_shared<AnimClip>();
  c->name = std::string(name);
  c->length = length;
  c->loop = loop;
  c->tracks.reserve(kBones);
  for (int b = 0; b < kBones; ++b) {
    bool used = false;
    // A bone needs a track if a single key moves it off rest. Once it has one, its zero keys are
    // written as well; without them it would not come back to rest between the others.
    for (const Key& k : keys) used = used || !(k.p.r[b] == Vec3{});
    if (!used) continue;
    BoneTrack tr{kBoneNames[b], {}};
    tr.keys.reserve(keys.size() + 1);  // room for the head's own key added by Personalize
    // Fractions become clip time here: a key at 0.42 in a clip of length 0.9 lands at 0.378. From
    // this point on, whatever changes the length must change the key times too.
    for (const Key& k : keys) tr.keys.push_back({k.t * length, k.p.r[b]});
    c->tracks.push_back(std::move(tr));
  }
  // The body offset follows the same rule as the bones: no list when it stays at zero, otherwise
  // one entry per key.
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
  std::vector<Key> k;
  k.reserve(poses.size() + 1);
  // Number of gaps between poses. Closed, two poses fall at 0 and 0.5 and the first one returns at
  // 1. Open, three poses fall at 0, 0.5 and 1. A single open pose would give zero gaps, hence the
  // fallback to 1 in the division.
  size_t n = poses.size() - (close ? 0 : 1);
  for (size_t i = 0; i < poses.size(); ++i)
    k.push_back({static_cast<float>(i) / static_cast<float>(n ? n : 1), poses[i]});
  // Reads the first pose, so a closed cycle needs at least one. Closing is independent of the
  // clip's loop flag: many one-shot recipes use it simply to end where they began.
  if (close) k.push_back({1, poses.front()});
  return k;
}

// A one-shot: wind up, strike, hold, recover to the stance.
std::vector<Key> Strike3(const Pose& from, const Pose& wind, const Pose& hit) {
  // The strike itself takes 0.17 of the clip, against 0.3 for the recovery, which makes it snap.
  // Giving the hit twice holds it from 0.42 to 0.7. At length 0.9 the keys fall at 0, 0.225,
  // 0.378, 0.63 and 0.9.
  return {{0, from}, {0.25f, wind}, {0.42f, hit}, {0.7f, hit}, {1, from}};
}

// Takes the pose by value, so the caller's copy is untouched, and adds to any yaw the hips already
// have: KickSide turned by 180 ends at 240. Angles run on to 360 without wrapping, so a turn keeps
// its direction from key to key.
Pose Spin(Pose p, float yaw) { return p.Add(Hips, {0, yaw, 0}); }

// Gives 0 to n - 1, and n must not be zero.
uint32_t Variant(std::string_view name, uint32_t n) { return fig::NameHash(name) % n; }

// The number in a name ("f02_kick_24" -> 24), or the name's hash.
uint32_t NumberIn(std::string_view name) {
  uint32_t v = 0;
  bool any = false;
  // Scanning starts at the first underscore, which keeps the "02" of "f02" out of the result.
  // Later digit groups run together, so "a_1_2" gives 12. A name without an underscore is read
  // from its start.
  for (char ch : name.substr(name.find('_') == std::string_view::npos ? 0 : name.find('_')))
    if (ch >= '0' && ch <= '9') v = v * 10 + static_cast<uint32_t>(ch - '0'), any = true;
  // The flag tells a real number 0 from no digits at all; only the latter falls back to the hash.
  return any ? v : fig::NameHash(name);
}

// The remainder by 6 picks the figure, so nearby numbers look different: 20 gives case 2, the high
// kick, and 21 gives case 3, the turning one. Make relies on this when it passes fixed names for
// "kick" and "atk", so reordering the cases changes those states as well.
Clip Kick(std::string_view n) {
  const Pose g = Guard();
  switch (NumberIn(n) % 6) {
    case 0: return Build(n, 0.9f, false, Strike3(g, Pose(g).Set(RUL, {-70, 0, 0}).Set(RLL, {100, 0, 0}), KickFront()));
    case 1: return Build(n, 0.9f, false, Strike3(g, Pose(g).Set(RUL, {-40, 0, 40}).Set(RLL, {90, 0, 0}), KickSide()));
    case 2: return Build(n, 1.0f, false, Strike3(g, Pose(g).Set(RUL, {-90, 0, 0}).Set(RLL, {110, 0, 0}), KickHigh()));
    case 3:
      // The hips' yaw goes 0, 240, 360 over the first three keys, since KickSide brings 60 of its
      // own to the 180 added here.
      return Build(n, 1.1f, false, {{0, g}, {0.3f, Spin(KickSide(), 180)}, {0.55f, Spin(KickHigh(), 360)}, {1, g}});
    case 4: return Build(n, 0.9f, false, Strike3(g, Pose(g).Set(Spine, {30, 0, 0}), KickBack()));
    default:
      // A right kick and its mirrored left one, both in the air. The new roots replace the guard's
      // slight drop, so the body is at 0.35 and then 0.4.
      return Build(n, 1.0f, false,
                   {{0, g},
                    {0.3f, Pose(KickFront()).Root({0, 0.35f, 0})},
                    {0.5f, Mirror(KickFront()).Root({0, 0.4f, 0})},
                    {1, g}});
  }
}

// Same scheme as Kick with four figures. The fixed name for "atk2" carries 21, and 21 % 4 = 1
// selects the left-right pair with a guard between the blows.
Clip Punch(std::string_view n) {
  const Pose g = Guard();
  switch (NumberIn(n) % 4) {
    case 0: return Build(n, 0.7f, false, Strike3(g, Pose(g).Set(Spine, {0, -20, 0}), PunchR()));
    case 1: return Build(n, 0.9f, false, {{0, g}, {0.25f, Mirror(PunchR())}, {0.45f, g}, {0.65f, PunchR()}, {1, g}});
    // Winding up in the crouch gives the uppercut its travel: the root climbs from -0.3 to 0.12.
    case 2: return Build(n, 0.9f, false, Strike3(g, Crouch(), Uppercut()));
    default: return Build(n, 0.8f, false, Strike3(g, Pose(g).Set(Spine, {0, -30, 0}), HookR()));
  }
}

// Cuts start and end in the upright stance h, except "double", which has its own. The first
// matching word wins, and a sword name with none of them gets the slanting downward cut at the
// end. Only the idle loops.
Clip SwordMotion(std::string_view n) {
  const Pose h = Hasso();
  if (Has(n, "idle")) return Build(n, 2.0f, true, Cycle({h, Pose(h).Add(Spine, {4, 0, 0}).Root({0, -0.08f, 0})}));
  if (Has(n, "hurikaburi")) return Build(n, 1.3f, false, Strike3(h, SwordHigh(), SwordLow()));
  // A rising cut: the low finish pose serves as the wind-up and the raised one as the hit, the
  // reverse of "hurikaburi" above.
  if (Has(n, "kiriage"))
    return Build(n, 1.1f, false, Strike3(h, SwordLow(), Pose(SwordHigh()).Add(Spine, {-10, 30, 0})));
  if (Has(n, "yokonagi")) return Build(n, 1.1f, false, Strike3(h, SwordSideR(), SwordSideL()));
  // The extra key at 0.6 turns the hips a further -60 after the swing, as a follow-through.
  if (Has(n, "homerun"))
    return Build(n, 1.3f, false,
                 {{0, h}, {0.3f, SwordSideR()}, {0.45f, SwordSideL()}, {0.6f, Spin(SwordSideL(), -60)}, {1, h}});
  if (Has(n, "hammer")) return Build(n, 1.2f, false, Strike3(h, Pose(SwordHigh()).Root({0, 0.15f, 0}), Crouch()));
  // Two blades, so it opens and closes on spread arms, not on the two-handed stance.
  if (Has(n, "double"))
    return Build(
        n, 1.2f, false,
        {{0, TPose()}, {0.3f, CrossArms()}, {0.55f, Spin(TPose(), 180)}, {0.8f, Spin(CrossArms(), 360)}, {1, TPose()}});
  return Build(n, 1.2f, false, Strike3(h, SwordHigh(), Pose(SwordLow()).Add(Spine, {0, -30, 0})));
}

// Dances: a four-count of two mirrored poses with a bounce; the name picks the figure.
Clip Dance(std::string_view n, uint32_t v) {
  // Built once, on the first dance. The low digits of v pick the parts. For v = 13, 13 % 8 = 5 is
  // FlexBoth, 13 / 8 = 1 is odd and so mirrors it, 13 % 3 = 1 gives a bounce of 0.08 and 13 % 4 =
  // 1 a length of 1.4. Adding or moving an entry changes which figure a name gets.
  static const Pose kA[] = {PointUpR(), Fever(), CatPaws(), Cactus(), Guitar(), FlexBoth(), Cute(), ArmsUp()};
  Pose a = kA[v % 8];
  // The partner is taken from a before the hip sway is added, so each receives its own sway below.
  // The second form changes only the upper arms: they trade places with all three axes negated, x
  // included, where Mirror would keep x.
  Pose b = (v / 8) % 2 ? Mirror(a) : Pose(a).Set(LUA, a.r[RUA] * -1).Set(RUA, a.r[LUA] * -1);
  float bounce = 0.06f + 0.02f * static_cast<float>(v % 3);
  // The sway adds to the figure's own hip angle, but the root is replaced, so a drop that came
  // with the figure, such as Guitar's -0.04, gives way to the bounce.
  a.Add(Hips, {0, 15, 8}).Root({0.05f, -bounce, 0});
  b.Add(Hips, {0, -15, -8}).Root({-0.05f, -bounce, 0});
  // Halfway between the two the opposite sways cancel, and the root is lifted to 0.03 so the body
  // rises between beats. It has to come after both sways are in place.
  Pose up = Blend(a, b, 0.5f).Root({0, 0.03f, 0});
  float len = 1.2f + 0.2f * static_cast<float>(v % 4);
  // Eight poses plus the closing one make nine keys an eighth apart. Stand comes first, so the
  // dance also ends in the stance.
  return Build(n, len, false, Cycle({Stand(), a, up, b, up, a, up, b}));
}

// A held pose with a breath, entered from the stance.
Clip Hold(std::string_view n, const Pose& p, float len = 2.0f) {
  // Added on top of the pose, so the breath is the same small lift whatever angles the chest and
  // head are held at.
  Pose breath = Pose(p).Add(Chest, {-4, 0, 0}).Add(Head, {-3, 0, 0});
  return Build(n, len, false, {{0, Stand()}, {0.2f, p}, {0.6f, breath}, {0.85f, p}, {1, Stand()}});
}

// Takes the name without its rig prefix and returns the first recipe that matches, so the order of
// the tests is part of the behaviour. "zombie_attack" must come before the general "zombie" test,
// and a "specium" name that also has "ultra" is caught before the plain "ultra" test. Unmatched
// names end in Dance, so there is always a clip. Before moving or widening a test, check which
// later names it would now take.
Clip Make(std::string_view n) {
  const Pose st = Stand();
  // Locomotion and stances.
  if (n == "idle" || Has(n, "idle_20"))
    return Build(
        n, 2.0f, true,
        Cycle({st, Pose(st).Add(Chest, {3, 0, 0}).Add(LUA, {0, 0, -4}).Add(RUA, {0, 0, 4}).Root({0, -0.015f, 0})}));
  // One stride and its mirror image make the cycle. The other two names reuse the legs with both
  // arms held out, a slower 1.6 length and no looping.
  if (n == "walk" || n == "WalkMammy" || n == "mummy") {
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
    // The keys in between keep the stride's limbs and only drop the root from 0.05 to 0, so the
    // body bobs twice per cycle, once for each step.
    return Build(n, 0.55f, true, {{0, a}, {0.25f, Pose(a).Root({})}, {0.5f, m}, {0.75f, Pose(m).Root({})}, {1, a}});
  }
  // Plain stances loop; a name with "_20" plays once. The motion is a small dip of the root from
  // -0.04 to -0.07.
  if (n == "kamae" || Has(n, "kamae") || Has(n, "guard"))
    return Build(n, 1.4f, !Has(n, "_20"), Cycle({Guard(), Pose(Guard()).Root({0, -0.07f, 0})}));
  // The clip carries the borrowed name until MotionClip writes the requested one over it.
  if (n == "kick") return Kick("f02_kick_20");
  if (n == "zombie_attack" || Has(n, "Z_Attack"))
    return Build(n, 1.2f, false,
                 {{0, Zombie()},
                  {0.3f, Pose(Zombie()).Set(Spine, {-15, 0, 0}).Set(LUA, {-150, 0, 0}).Set(RUA, {-150, 0, 0})},
                  {0.5f, Pose(Zombie()).Set(Spine, {45, 0, 0}).Set(LUA, {-40, 0, 0}).Set(RUA, {-40, 0, 0})},
                  {1, Zombie()}});
  if (n == "atk") return Kick("f02_kick_21");
  if (n == "atk2") return Punch("f02_punch_21");
  // Ends on the fallen pose with no key back to the stance, so the last frame leaves the body
  // down.
  if (n == "dead") return Build(n, 1.2f, false, {{0, st}, {0.4f, Pose(Fall()).Root({0, -0.5f, -0.2f})}, {1, Fall()}});
  // The root traces the leap: -0.3 in the crouch, 0.6 at the top, 0.3 on the way down, then -0.3
  // again to absorb the landing.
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
    // The lunge lives in the root's z: 0.3 at the wind-up, then 0.8 held from 0.5 to 0.75. The
    // closing stance has no z offset, so the body slides back to where it started.
    if (n == "motion_avanstrash")
      return Build(n, 1.4f, false,
                   {{0, Hasso()},
                    {0.3f, Pose(SwordHigh()).Root({0, 0, 0.3f})},
                    {0.5f, Pose(SwordLow()).Root({0, 0, 0.8f})},
                    {0.75f, Pose(SwordLow()).Root({0, 0, 0.8f})},
                    {1, Hasso()}});
    return SwordMotion(n);
  }
  // A one-handed swing made from the two-handed poses: the left upper arm is set to hang and the
  // empty value clears the bend of its forearm.
  if (Has(n, "Attack01"))
    return Build(n, 1.0f, false,
                 Strike3(st, Pose(SwordHigh()).Set(LUA, {0, 0, -20}).Set(LLA, {}),
                         Pose(SwordLow()).Set(LUA, {0, 0, -20}).Set(LLA, {})));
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
  // Left open because the guard is already listed at both ends. Six poses fall 0.2 apart, so each
  // blow gets 0.48 of the 2.4 length.
  if (n == "KarateKata")
    return Build(n, 2.4f, false,
                 Cycle({Guard(), PunchR(), Mirror(PunchR()), KickFront(), Mirror(KickSide()), Guard()}, false));
  // The hips' yaw is 60, 180 and 300, counting KickSide's own 60. A closing key would bring it
  // back from 300 to 60 inside the clip and turn the body the wrong way.
  if (n == "motionsenpuukyaku")  // the whirlwind kick: turning on one leg, the other straight out
    return Build(n, 1.2f, true, Cycle({Spin(KickSide(), 0), Spin(KickSide(), 120), Spin(KickSide(), 240)}, false));
  if (n == "motionsyouryuu")  // the rising uppercut
    return Build(n, 1.3f, false,
                 {{0, Guard()},
                  {0.25f, Crouch()},
                  {0.5f, Spin(Pose(Uppercut()).Root({0, 0.7f, 0}), 200)},
                  {0.75f, Spin(Pose(Uppercut()).Root({0, 0.3f, 0}), 360)},
                  {1, Guard()}});
  // The hips are set to 180 about x, with the yaw in the same value, because Set replaces the turn
  // as a whole. The lift of 1.5 makes room for the head and arms, which now lie below the hips.
  if (n == "motionspiningbird")  // upside down, legs spread, spinning
    return Build(
        n, 0.8f, true,
        Cycle({Pose(TPose()).Set(Hips, {180, 0, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0}),
               Pose(TPose()).Set(Hips, {180, 120, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0}),
               Pose(TPose()).Set(Hips, {180, 240, 0}).Set(LUL, {0, 0, -70}).Set(RUL, {0, 0, 70}).Root({0, 1.5f, 0})},
              false));
  if (n == "motionforwardroll") {
    // The shared tuck, bent further than the crouch it comes from. The keys below turn it about x
    // by 0, 120 and 240 and are left open so the roll never runs backwards.
    Pose tuck = Crouch().Set(LUA, {-60, 0, 0}).Set(RUA, {-60, 0, 0}).Set(Spine, {60, 0, 0});
    return Build(n, 0.9f, true,
                 Cycle({Pose(tuck).Add(Hips, {0, 0, 0}), Pose(tuck).Add(Hips, {120, 0, 0}).Root({0, -0.5f, 0}),
                        Pose(tuck).Add(Hips, {240, 0, 0}).Root({0, -0.55f, 0})},
                       false));
  }
  if (n == "handstand") {
    // With the body upside down, arms raised to 175 degrees reach for the floor, and the root is
    // lifted 1.55 to give them room.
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
  // Both spellings of "fly" belong to one condition, as || binds tighter than the question mark.
  // Flying names take the plane pose with the standing thigh brought forward, the rest the tree
  // pose.
  if (Has(n, "yoga") || Has(n, "Yoga"))
    return Hold(n, Has(n, "fly") || Has(n, "Fly") ? Plane().Set(LUL, {40, 0, 0}) : YogaTree(), 2.2f);
  if (Has(n, "macho") || Has(n, "macyo") || Has(n, "muscle"))
    return Build(n, 2.0f, false, {{0, st}, {0.25f, FlexBoth()}, {0.5f, FlexFront()}, {0.75f, FlexBoth()}, {1, st}});
  if (Has(n, "gollila"))
    return Build(n, 1.6f, false,
                 Cycle({Pose(FlexFront()).Set(LLA, {-120, 40, 0}),
                        Pose(FlexFront()).Set(RLA, {-120, -40, 0}).Root({0, -0.12f, 0})}));
  if (Has(n, "zombie") || n == "motionkyonsea")  // the hopping ghost: arms out straight, hops
    return Build(
        n, 1.0f, false,
        Cycle({Zombie(), Pose(Zombie()).Root({0, 0.3f, 0.05f}), Zombie(), Pose(Zombie()).Root({0, 0.3f, 0.1f})},
              false));
  if (Has(n, "jurassic"))
    return Build(n, 1.6f, false,
                 Cycle({Claws(), Pose(Claws()).Add(Hips, {0, 30, 0}), Pose(Claws()).Add(Hips, {0, -30, 0})}));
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
  if (Has(n, "kancyo"))
    return Build(
        n, 1.4f, false,
        {{0, st}, {0.35f, Kancho()}, {0.55f, Pose(Kancho()).Root({0, -0.2f, 0.4f})}, {0.8f, Kancho()}, {1, st}});
  if (Has(n, "Fever"))
    return Build(n, 1.6f, false, Cycle({Fever(), Pose(Fever()).Set(RUA, {-20, 0, 40}).Set(Hips, {0, 0, -8})}));
  if (Has(n, "ballet")) {
    // Standing on the left leg: the foot points down by 60 and the root rises 0.08 to match, while
    // the right leg is folded.
    Pose tip = Pose(ArmsUp()).Set(RUL, {-20, -60, 60}).Set(RLL, {110, 0, 0}).Set(LFoot, {60, 0, 0}).Root({0, 0.08f, 0});
    // After the stance the yaw runs 0, 120, 240, 360 at quarters of the clip, one full turn that
    // ends facing the way it began.
    return Build(n, 1.6f, false, Cycle({st, Spin(tip, 0), Spin(tip, 120), Spin(tip, 240), Spin(tip, 360)}, false));
  }
  if (Has(n, "guitar"))
    return Build(n, 1.2f, false,
                 Cycle({Guitar(), Pose(Guitar()).Set(RUA, {-40, 0, 20}).Set(Head, {20, 0, 0}).Root({0, -0.08f, 0})}));
  // Each hand's lift is overlaid on the same seated pose, so the legs stay still. Four open poses
  // fall at 0, 1/3, 2/3 and 1.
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
  // The bow is held from 0.3 to 0.5, then the right arm goes up and its forearm swings from 30 to
  // -30 for a wave.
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
  // The same signed angle goes to both arms, so they swing together to one side instead of
  // opening: +40 takes the left from -165 to -125 and the right from 165 to 205.
  if (Has(n, "Otagei") || Has(n, "Otage"))  // the fan's cheer: both arms overhead, swinging
    return Build(n, 0.9f, false,
                 Cycle({Pose(ArmsUp()).Add(LUA, {0, 0, 40}).Add(RUA, {0, 0, 40}),
                        Pose(ArmsUp()).Add(LUA, {0, 0, -30}).Add(RUA, {0, 0, -30}).Root({0, -0.1f, 0})}));
  // The arm jumps from -90 to -110 between 0.3 and 0.45 as the recoil, then settles level again.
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
  // The spine leans forward, to one side, back and to the other side at quarters of the clip.
  // Closing the cycle completes the circle.
  if (Has(n, "exsile"))  // the rolling line dance: the body circles
    return Build(n, 1.6f, false,
                 Cycle({Pose(st).Add(Spine, {25, 0, 0}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {0, 0, 25}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {-20, 0, 0}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20}),
                        Pose(st).Add(Spine, {0, 0, -25}).Set(LUA, {-60, 0, -20}).Set(RUA, {-60, 0, 20})}));
  if (Has(n, "kosihuri") || Has(n, "kosi")) {
    Pose a = Pose(Heroic()).Add(Hips, {0, 0, 18}).Root({0.08f, 0, 0}),
         b = Pose(Heroic()).Add(Hips, {0, 0, -18}).Root({-0.08f, 0, 0});
    return Build(n, 1.0f, false, Cycle({a, b, a, b}, false));
  }
  // Mirroring flips the lean of spine and head and also trades the uneven arms, 40 on one side and
  // 20 on the other.
  if (Has(n, "gunya")) {  // limp and wobbly
    Pose a = Pose(st).Add(Spine, {0, 0, 30}).Add(Head, {0, 0, 30}).Set(LUA, {0, 0, -40}).Set(RUA, {0, 0, 20});
    return Build(n, 1.6f, false, Cycle({a, Mirror(a)}));
  }
  if (Has(n, "odeko"))
    return Build(
        n, 1.8f, false,
        {{0, st}, {0.3f, HandsToForehead()}, {0.8f, Pose(HandsToForehead()).Set(Spine, {-15, 0, 0})}, {1, st}});
  if (Has(n, "kaiou")) return Hold(n, Pose(Heroic()).Set(RUA, {-80, -30, 0}).Set(RLA, {-90, 0, 0}));
  if (Has(n, "ultra")) return Hold(n, CrossArms());
  if (n == "f02_special_20_p") return Kick("f02_kick_23");
  // Every other name is a dance of its own, its figure and tempo drawn from the name.
  return Dance(n, Variant(n, 64));
}

// "J_Bip_L_UpperArm" becomes "J_Bip_R_UpperArm". Names with neither mark, such as the "_C_" bones,
// come back unchanged. The else keeps a bone that was just switched from being switched back.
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
  // One hash drives all the differences, so a name looks the same on each run as long as the hash
  // does. Bit 0 picks the side, bit 5 the direction of the head tilt, and two remainders give the
  // tempo and the amount of tilt.
  uint32_t h = fig::NameHash(name);
  if (h & 1u)
    for (BoneTrack& t : c.tracks) {
      // The same reflection as Mirror, done on finished tracks: both the bone name and the signs
      // of y and z have to change. Doing just one would give the other limb angles meant for this
      // one.
      t.bone = OtherSide(t.bone);
      for (AnimKey& k : t.keys) k.euler = {k.euler.x, -k.euler.y, -k.euler.z};
    }
  if (h & 1u)
    for (AnimKey& k : c.rootOffset) k.euler.x = -k.euler.x;
  // The remainder runs from 0 to 996, so the tempo lies between 0.88 and 1.12, with 498 giving
  // exactly the recipe's speed.
  float tempo = 0.88f + 0.24f * static_cast<float>((h >> 1) % 997) / 996.0f;
  // Key times are already in clip time, so bone keys and root keys must be scaled along with the
  // length. Otherwise a shortened clip would end before its last keys, and a lengthened one would
  // run on after them.
  c.length *= tempo;
  for (BoneTrack& t : c.tracks)
    for (AnimKey& k : t.keys) k.t *= tempo;
  for (AnimKey& k : c.rootOffset) k.t *= tempo;
  // Between 3 and 9 degrees to either side. It is applied after the mirroring, so the side chosen
  // here is the side seen.
  float tilt = (h & 32u ? 1.0f : -1.0f) * (3.0f + static_cast<float>((h >> 12) % 601) / 100.0f);
  BoneTrack* head = nullptr;
  for (BoneTrack& t : c.tracks) head = t.bone == kBoneNames[Head] ? &t : head;
  if (!head) {
    // A recipe that leaves the head at rest has no head track, so one with a single zero key is
    // added to carry the tilt.
    c.tracks.push_back({kBoneNames[Head], {{0, {0, 0, 0}}}});
    // Taken only after the push, since growing the vector may move its elements.
    head = &c.tracks.back();
  }
  // The same amount goes on each key, so a nod or turn from the recipe keeps its shape and is
  // merely offset.
  for (AnimKey& k : head->keys) k.euler.z += tilt;
}

// Merges the name lists in order, keeping the first appearance of a name and dropping repeats
// within a list or across lists. The clips come from MotionClip, so the lists hold shared pointers
// to the cached objects, not copies.
std::vector<std::shared_ptr<const AnimClip>> ClipsOf(std::initializer_list<std::span<const std::string_view>> lists) {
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

std::shared_ptr<const AnimClip> MotionClip(std::string_view name) {
  // Keyed by the full name, prefix included, so the same motion from two rigs has two entries. The
  // transparent comparator allows lookup by string_view without building a string. Entries are
  // never removed, and the map has no lock, so calls must not overlap between threads.
  static std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // "f02@f02_kick_20" and "RightHand@Attack01" are named after their source rig: the part after
  // the "@" names the motion.
  std::string_view base = name.find('@') == std::string_view::npos ? name : name.substr(name.find('@') + 1);
  // The standard states keep their recipes as they are; motion names get their own touch.
  static const std::set<std::string, std::less<>> kStandard = {"idle", "walk", "run",  "kamae", "zombie_attack",
                                                               "kick", "atk",  "atk2", "dead"};
  // The recipe sees only the part after the "@", so two rigs' versions share figure and number.
  // They part in Personalize, which hashes the full name.
  Clip made = Make(base);
  // Tested against the full name, so a standard state asked for with a rig prefix is personalized
  // as well.
  if (!kStandard.count(name)) Personalize(*made, name);
  else made->name = std::string(name);  // a recipe may be shared under another name ("atk")
  // The clip becomes const as it enters the cache. Changes have to be finished by now, because
  // later callers receive this same object.
  return cache.emplace(std::string(name), std::move(made)).first->second;
}

// Built on the first call and kept, so the cost of making the clips falls there. The returned
// reference stays valid for the rest of the program.
const std::vector<std::shared_ptr<const AnimClip>>& MotionLibrary() {
  static const auto lib = ClipsOf({_zakoMotions, _bossMotions, _swordMotions, _attackMotions});
  return lib;
}

// Kept apart so that a win motion can be picked without meeting the others. A name present in both
// libraries is still one cached clip.
const std::vector<std::shared_ptr<const AnimClip>>& WinMotionLibrary() {
  static const auto lib = ClipsOf({_bossWinMotions});
  return lib;
}

void AddHumanClips(Animation& anim) {
  // The same nine names as kStandard in MotionClip, which is why these states play their recipes
  // unaltered. A state added to one list belongs in the other too, or it will be mirrored and
  // retimed by its hash.
  for (const char* s : {"idle", "walk", "run", "kamae", "zombie_attack", "kick", "atk", "atk2", "dead"})
    anim.AddClip(MotionClip(s));
  // Comes after the loop, because "idle" has to be among the added clips before it is started.
  anim.Play("idle");
}

}  // namespace qv
