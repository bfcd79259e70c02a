/*
 * Builds animals, vehicles and special figures out of simple shapes under named nodes, then
 * attaches the components that move them. BuildCreature looks a name up among the beasts, then the
 * machines, then the special figures, and the first match decides the model. BuildBeast turns one
 * row of proportions into a tree of bones, while BodyItem wraps beasts and machines in a root with
 * a "Model" child. Clips and motion components find their bones by the node names given here, so a
 * renamed node must be renamed in every track and path string too.
 */
#include "content/figure_creatures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/components/tween_components.h"
#include "content/figure_face.h"
#include "content/figure_kit.h"
#include "content/figures.h"
#include "content/motion_clips.h"
#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace qv::fig {

namespace {

// The kind picks the way BuildBeast goes: a fish is finished early without legs or neck, a bird
// gets two legs, wings and a beak, a turtle gets a shell on top, a reptile's legs stand wider, and
// birds and rodents have a ball for a body instead of a capsule.
enum class Kind { Quad, Bird, Reptile, Turtle, Fish, Rodent };
// The order matters: BuildBeast uses the value as an index into kEars, so a new kind needs a row
// at the same place there.
enum class Ears { None, Round, Pointy, Long, Floppy };
enum class Horns { None, Curved, Straight, Antlers, Nose, Ossicones };
enum class Pattern { None, Stripes, Spots, Patches };

// One animal as data. Rows fill the fields by position and may stop early, in which case the
// defaults below apply; a new field placed in the middle would shift every value after it.
struct Beast {
  // Both the lookup key and a switch for extras: BuildBeast searches it for words such as "sheep",
  // "Camel" or "Chicken" to add wool, a hump or a comb, so renaming a row can change its shape.
  const char* name;
  Kind kind;
  float len, leg, bodyH, bodyW, neck, neckUp, head;  // metres; neckUp in degrees
  // Colours are 0xRRGGBB. `main` covers body and head, `belly` the underside and most snouts, and
  // `dark` the hooves, stripes, bird legs and other details.
  uint32_t main, belly, dark;
  Ears ears = Ears::Round;
  Horns horns = Horns::None;
  Pattern pattern = Pattern::None;
  // Above 0.05 this is the length of a real tail; at or below it the animal gets a small puff
  // instead, as the penguin with exactly 0.05 does.
  float tail = 0.3f;
  float snout = 0.5f;  // snout length relative to the head
};

// One row per animal: proportions and colours.
const Beast kBeasts[] = {
    {"animal_rabbit_gray", Kind::Rodent, 0.45f, 0.12f, 0.32f, 0.32f, 0.05f, 30, 0.3f, 0x9a9aa4, 0xe8e8ee, 0x5a5a66,
     Ears::Long, Horns::None, Pattern::None, 0.08f, 0.2f},
    {"Box_turtle", Kind::Turtle, 0.55f, 0.1f, 0.25f, 0.45f, 0.12f, 20, 0.16f, 0x7a5a2a, 0xc8a060, 0x4a6a2a, Ears::None},
    {"Snapping_turtle", Kind::Turtle, 0.7f, 0.12f, 0.25f, 0.55f, 0.15f, 10, 0.2f, 0x4a4a2a, 0x8a8a5a, 0x2a3a1a,
     Ears::None},
    {"Camel", Kind::Quad, 1.3f, 1.05f, 0.55f, 0.45f, 0.7f, 45, 0.32f, 0xc8a064, 0xe0c090, 0x8a6a3a, Ears::Round,
     Horns::None, Pattern::None, 0.35f, 0.7f},
    {"Brown_bear", Kind::Quad, 1.2f, 0.5f, 0.7f, 0.65f, 0.15f, 15, 0.42f, 0x6a4228, 0x8a5a38, 0x2a1a10, Ears::Round,
     Horns::None, Pattern::None, 0.1f, 0.5f},
    {"Cape_buffalo", Kind::Quad, 1.4f, 0.6f, 0.75f, 0.6f, 0.15f, 0, 0.42f, 0x2a2622, 0x3a3430, 0x181410, Ears::Floppy,
     Horns::Curved, Pattern::None, 0.4f, 0.5f},
    {"Cattle_male_prefab", Kind::Quad, 1.4f, 0.65f, 0.7f, 0.6f, 0.2f, 5, 0.4f, 0xf2f0ea, 0xf2f0ea, 0x1a1a1a,
     Ears::Floppy, Horns::Straight, Pattern::Patches, 0.4f, 0.5f},
    {"Scottland_cattle", Kind::Quad, 1.3f, 0.5f, 0.75f, 0.65f, 0.15f, 5, 0.44f, 0xb0602a, 0xc87a3a, 0x6a3a1a,
     Ears::Floppy, Horns::Curved, Pattern::None, 0.4f, 0.45f},
    {"Chick_v1", Kind::Bird, 0.2f, 0.06f, 0.2f, 0.2f, 0.02f, 0, 0.16f, 0xf8e040, 0xf8e880, 0xf09020, Ears::None,
     Horns::None, Pattern::None, 0.02f, 0.25f},
    {"Chicken_prefab", Kind::Bird, 0.4f, 0.18f, 0.36f, 0.3f, 0.12f, 60, 0.2f, 0xf4f4f0, 0xf4f4f0, 0xe8a020, Ears::None,
     Horns::None, Pattern::None, 0.18f, 0.3f},
    {"Chicken_v3_prefab", Kind::Bird, 0.45f, 0.2f, 0.4f, 0.32f, 0.12f, 60, 0.22f, 0xa05a2a, 0xc8804a, 0xe8a020,
     Ears::None, Horns::None, Pattern::None, 0.2f, 0.3f},
    {"animal_chicken", Kind::Bird, 0.45f, 0.22f, 0.42f, 0.34f, 0.14f, 60, 0.24f, 0xf4f4f0, 0xf4f4f0, 0xe8a020,
     Ears::None, Horns::None, Pattern::None, 0.2f, 0.3f},
    {"Comodo_dragon", Kind::Reptile, 1.4f, 0.18f, 0.28f, 0.36f, 0.2f, 5, 0.24f, 0x6a6a4a, 0x8a8a6a, 0x3a3a2a,
     Ears::None, Horns::None, Pattern::None, 0.9f, 0.8f},
    {"Crocodile_prefab", Kind::Reptile, 1.8f, 0.14f, 0.26f, 0.4f, 0.1f, 0, 0.24f, 0x3a6a2a, 0x9aa870, 0x24401a,
     Ears::None, Horns::None, Pattern::None, 1.1f, 1.6f},
    {"Deer_male_prefab", Kind::Quad, 1.1f, 0.8f, 0.45f, 0.38f, 0.45f, 50, 0.26f, 0xb07a48, 0xe8d0b0, 0x5a3a20,
     Ears::Pointy, Horns::Antlers, Pattern::Spots, 0.12f, 0.6f},
    {"Domestic_pig", Kind::Quad, 0.9f, 0.25f, 0.5f, 0.5f, 0.05f, 0, 0.34f, 0xf2b0b0, 0xf8c8c8, 0xc87878, Ears::Floppy,
     Horns::Nose, Pattern::None, 0.1f, 0.25f},
    {"Domestic_sheep", Kind::Quad, 0.9f, 0.35f, 0.6f, 0.6f, 0.1f, 20, 0.26f, 0xf4f2ea, 0xf4f2ea, 0x2a2a2a, Ears::Floppy,
     Horns::None, Pattern::None, 0.1f, 0.5f},
    {"goat_prefab", Kind::Quad, 0.9f, 0.5f, 0.45f, 0.38f, 0.3f, 40, 0.26f, 0xe8e0d0, 0xf0ece0, 0x6a5a4a, Ears::Pointy,
     Horns::Curved, Pattern::None, 0.1f, 0.6f},
    {"Ibex_prefab", Kind::Quad, 1.0f, 0.6f, 0.45f, 0.4f, 0.3f, 40, 0.26f, 0x9a7a5a, 0xd0b898, 0x4a3a2a, Ears::Pointy,
     Horns::Curved, Pattern::None, 0.1f, 0.6f},
    {"Giraffe", Kind::Quad, 1.3f, 1.3f, 0.6f, 0.45f, 1.5f, 70, 0.3f, 0xe8b848, 0xf4e0a0, 0x8a4a1a, Ears::Pointy,
     Horns::Ossicones, Pattern::Spots, 0.5f, 0.8f},
    {"Great_white_shark_prefab", Kind::Fish, 2.0f, 0, 0.6f, 0.55f, 0, 0, 0.45f, 0x6a7a8a, 0xf2f2f2, 0x3a4a5a,
     Ears::None},
    {"Orca", Kind::Fish, 2.2f, 0, 0.7f, 0.65f, 0, 0, 0.5f, 0x141418, 0xf8f8f8, 0x080808, Ears::None},
    {"HippopotamusLowPoly", Kind::Quad, 1.6f, 0.4f, 0.9f, 0.85f, 0.1f, 0, 0.55f, 0x8a7a8a, 0xc0a0a8, 0x5a4a5a,
     Ears::Round, Horns::None, Pattern::None, 0.1f, 0.6f},
    {"Horse_v6", Kind::Quad, 1.4f, 0.95f, 0.55f, 0.42f, 0.6f, 55, 0.3f, 0x7a4a2a, 0x9a6a4a, 0x1a1410, Ears::Pointy,
     Horns::None, Pattern::None, 0.5f, 0.9f},
    {"Zebra", Kind::Quad, 1.3f, 0.85f, 0.55f, 0.42f, 0.5f, 50, 0.3f, 0xf4f4f4, 0xf4f4f4, 0x141414, Ears::Pointy,
     Horns::None, Pattern::Stripes, 0.35f, 0.85f},
    {"Penguin", Kind::Bird, 0.35f, 0.1f, 0.7f, 0.42f, 0.05f, 85, 0.26f, 0x1a1a24, 0xf8f8f8, 0xf0a020, Ears::None,
     Horns::None, Pattern::None, 0.05f, 0.3f},
    {"Pug", Kind::Quad, 0.55f, 0.22f, 0.32f, 0.3f, 0.05f, 20, 0.28f, 0xd8b888, 0xe8d0a8, 0x2a2020, Ears::Floppy,
     Horns::None, Pattern::None, 0.06f, 0.15f},
    {"Rat_prefab", Kind::Rodent, 0.5f, 0.1f, 0.25f, 0.25f, 0.05f, 10, 0.2f, 0x7a7a80, 0xb0b0b8, 0xf0a0a0, Ears::Round,
     Horns::None, Pattern::None, 0.5f, 0.6f},
    {"Rhinoceros", Kind::Quad, 1.6f, 0.55f, 0.8f, 0.7f, 0.1f, -5, 0.45f, 0x8a8a8a, 0xa0a0a0, 0x5a5a5a, Ears::Pointy,
     Horns::Nose, Pattern::None, 0.15f, 0.7f},
    {"Swan_goose_prefab", Kind::Bird, 0.45f, 0.2f, 0.36f, 0.34f, 0.4f, 70, 0.16f, 0xb8a890, 0xe8e0d0, 0x2a2a2a,
     Ears::None, Horns::None, Pattern::None, 0.1f, 0.5f},
    {"Tiger", Kind::Quad, 1.4f, 0.55f, 0.55f, 0.45f, 0.1f, 10, 0.4f, 0xe8862a, 0xf8f0e0, 0x141414, Ears::Round,
     Horns::None, Pattern::Stripes, 0.7f, 0.4f},
    {"Tucano_bird_v1", Kind::Bird, 0.3f, 0.12f, 0.36f, 0.26f, 0.05f, 70, 0.2f, 0x141418, 0xf8f0a0, 0xf08020, Ears::None,
     Horns::None, Pattern::None, 0.2f, 1.5f},
    {"Wild_boar_prefab", Kind::Quad, 1.0f, 0.35f, 0.55f, 0.45f, 0.05f, -5, 0.36f, 0x4a3a2a, 0x6a5a4a, 0xf0f0e0,
     Ears::Pointy, Horns::Nose, Pattern::None, 0.1f, 0.6f},
    {"Wolf_prefab", Kind::Quad, 1.0f, 0.55f, 0.4f, 0.34f, 0.2f, 30, 0.3f, 0x7a7a82, 0xd8d8dc, 0x3a3a42, Ears::Pointy,
     Horns::None, Pattern::None, 0.45f, 0.8f},
    {"gem_elephant", Kind::Quad, 1.6f, 0.8f, 1.0f, 0.9f, 0.05f, 0, 0.6f, 0xffffff, 0xffffff, 0xffffff, Ears::Floppy,
     Horns::Nose, Pattern::None, 0.2f, 1.8f},
};

// Gem statues of live animals: the animal's shape, all white, without the pattern of its coat.
struct Statue {
  const char* name;
  // Must equal the name of a row in kBeasts, because FindBeast dereferences the search result
  // without testing it.
  const char* animal;
};
// The elephant is not here because it has no live counterpart to copy; it is a full white row in
// kBeasts.
const Statue kStatues[] = {{"gem_bear", "Brown_bear"}, {"gem_deer", "Deer_male_prefab"}, {"gem_giraffe", "Giraffe"}};

// Looks an animal up by its whole name and gives null when there is none. The list is built once,
// on the first call, and never changed afterwards, so the returned pointers stay valid for the
// rest of the program.
const Beast* FindBeast(std::string_view name) {
  static const std::vector<Beast> all = [] {
    std::vector<Beast> v(std::begin(kBeasts), std::end(kBeasts));
    for (const Statue& st : kStatues) {
      // Takes a copy, not a reference: the push_back below may move the vector's storage, and the
      // live animal's own row must keep its colours.
      Beast b =
          *std::find_if(v.begin(), v.end(), [&](const Beast& a) { return std::string_view(a.name) == st.animal; });
      b.name = st.name;
      // Equal main and belly colours also make BuildBeast leave out the separate belly ball.
      b.main = b.belly = b.dark = 0xffffff;
      b.pattern = Pattern::None;
      v.push_back(b);
    }
    return v;
  }();
  for (const Beast& b : all)
    if (name == b.name) return &b;
  return nullptr;
}

// A part and its mirror image across the figure's middle, the left one (x < 0) first: `pos`
// and the tilt about Z (`euler.z`) are the right one's.
void Pair(Scene& s, Transform* parent, const char* name, Shape shape, Vec3 pos, Vec3 size, const std::string& mat,
          Color color, Vec3 euler = {}) {
  // Only x and the Z tilt change sign; the X and Y angles are shared. A right part at x = 0.2
  // tilted by -20 gets a left twin at x = -0.2 tilted by 20.
  for (int side = -1; side <= 1; side += 2)
    Solid(s, parent, name, shape, {side * pos.x, pos.y, pos.z}, size, mat, color, {euler.x, euler.y, side * euler.z});
}

// Ears of each kind and the horns shaped as a pair of cones: where the right one sits and its
// size, in head sizes (z of the place in metres), and its tilt about Z in degrees.
struct HeadPair {
  // Scaling by the head lets one row serve every animal. Round ears on the bear's 0.42 m head sit
  // at x = 0.38 * 0.42 = 0.16 m and are 0.32 * 0.42 = 0.13 m wide.
  Shape shape;
  Vec3 pos, size;
  float tilt;
};
// Rows follow the order of Ears. The empty first row only keeps the indices aligned; BuildBeast
// never draws it, as it skips animals without ears.
const HeadPair kEars[] = {
    {},                                                                 // None
    {Shape::Ball, {0.38f, 0.42f, -0.02f}, {0.32f, 0.32f, 0.14f}, 0},    // Round
    {Shape::Cone, {0.32f, 0.5f, -0.04f}, {0.22f, 0.4f, 0.1f}, -20},     // Pointy
    {Shape::Capsule, {0.2f, 0.85f, -0.05f}, {0.22f, 1.1f, 0.1f}, -10},  // Long
    {Shape::Ball, {0.5f, 0.15f, -0.02f}, {0.35f, 0.14f, 0.25f}, 30},    // Floppy
};
// The -60 degree tilt lays these cones well out to the sides, against -30 for the straight ones,
// which stand steeper.
const HeadPair kCurvedHorns{Shape::Cone, {0.45f, 0.45f, 0}, {0.15f, 0.6f, 0.15f}, -60};
const HeadPair kStraightHorns{Shape::Cone, {0.35f, 0.5f, 0}, {0.12f, 0.4f, 0.12f}, -30};

void PairOnHead(Scene& s, Transform* head, float headSize, const char* name, const HeadPair& p, const std::string& mat,
                Color color) {
  // The depth is passed on unscaled, since HeadPair gives it in metres, while x, y and the size
  // grow with the head.
  Pair(s, head, name, p.shape, {headSize * p.pos.x, headSize * p.pos.y, p.pos.z}, p.size * headSize, mat, color,
       {0, 0, p.tilt});
}

// Clips for four-legged and two-legged animals on their own bones: "idle", "walk", "run", and
// the one-shots "atk" (a lunge of the head), "atk2" (rearing up and slamming down the front
// paws) and "dead" (toppling onto its side), which a team animal plays.
void AddBeastClips(Animation& a) {
  // Wraps tracks and an optional movement of the whole body into a clip. Looping is decided from
  // the name alone, so a new clip that should repeat has to be added to this test.
  auto clip = [](const char* name, float len, std::vector<BoneTrack> tr, std::vector<AnimKey> root = {}) {
    auto c = std::make_shared<AnimClip>();
    c->name = name;
    c->length = len;
    c->loop = std::string_view(name) == "idle" || std::string_view(name) == "walk" || std::string_view(name) == "run";
    c->tracks = std::move(tr);
    c->rootOffset = std::move(root);
    return c;
  };
  // One sine cycle sampled at five keys. With phase 0 and amplitude 25 they are 0, 25, 0, -25 and
  // 0 degrees; first and last always agree, so the clip loops without a jump. The phase is a
  // fraction of a cycle, not an angle.
  auto swing = [](const char* bone, float amp, float len, float phase) {
    BoneTrack t{bone, {}};
    for (int i = 0; i <= 4; ++i) {
      float u = static_cast<float>(i) / 4;
      t.keys.push_back({u * len, {amp * std::sin((u + phase) * 2 * kPi), 0, 0}});
    }
    return t;
  };
  a.AddClip(clip("idle", 2.0f,
                 {{"Head", {{0, {0, 0, 0}}, {1, {12, 10, 0}}, {2, {0, 0, 0}}}},
                  {"Tail", {{0, {0, -15, 0}}, {1, {0, 15, 0}}, {2, {0, -15, 0}}}}}));
  // Diagonal legs move together: front left with back right, and the other two half a cycle later.
  // The head nods a quarter cycle off the legs.
  a.AddClip(clip("walk", 1.0f,
                 {swing("Leg_FL", 25, 1, 0), swing("Leg_BR", 25, 1, 0), swing("Leg_FR", 25, 1, 0.5f),
                  swing("Leg_BL", 25, 1, 0.5f), swing("Head", 6, 1, 0.25f)}));
  // The two front legs swing almost together, 0.1 of a cycle apart, and the back pair follows half
  // a cycle later, which gives a gallop. The body rises 6 cm twice per half-second cycle.
  a.AddClip(
      clip("run", 0.5f,
           {swing("Leg_FL", 45, 0.5f, 0), swing("Leg_FR", 45, 0.5f, 0.1f), swing("Leg_BL", 45, 0.5f, 0.5f),
            swing("Leg_BR", 45, 0.5f, 0.6f), swing("Hips", 8, 0.5f, 0.25f)},
           {{0, {0, 0, 0}}, {0.125f, {0, 0.06f, 0}}, {0.25f, {0, 0, 0}}, {0.375f, {0, 0.06f, 0}}, {0.5f, {0, 0, 0}}}));
  // The neck draws back 30 degrees in 0.3 s, then snaps through 85 degrees to 55 in only 0.15 s;
  // that difference in speed makes it read as a strike. The hips lean the same way by less.
  a.AddClip(clip("atk", 0.8f,
                 {{"Neck", {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.45f, {55, 0, 0}}, {0.8f, {0, 0, 0}}}},
                  {"Hips", {{0, {0, 0, 0}}, {0.3f, {-10, 0, 0}}, {0.45f, {10, 0, 0}}, {0.8f, {0, 0, 0}}}}}));
  // The hips pitch back while the root offset lifts the body by 0.25 m. The two front legs bend by
  // slightly different amounts, 70 and 80 degrees, so that they do not look like one piece.
  a.AddClip(clip("atk2", 1.0f,
                 {{"Hips", {{0, {0, 0, 0}}, {0.35f, {-35, 0, 0}}, {0.55f, {12, 0, 0}}, {1.0f, {0, 0, 0}}}},
                  {"Leg_FL", {{0, {0, 0, 0}}, {0.35f, {-70, 0, 0}}, {0.55f, {-20, 0, 0}}, {1.0f, {0, 0, 0}}}},
                  {"Leg_FR", {{0, {0, 0, 0}}, {0.35f, {-80, 0, 0}}, {0.55f, {-25, 0, 0}}, {1.0f, {0, 0, 0}}}},
                  {"Neck", {{0, {0, 0, 0}}, {0.35f, {-25, 0, 0}}, {0.55f, {30, 0, 0}}, {1.0f, {0, 0, 0}}}}},
                 {{0, {0, 0, 0}}, {0.35f, {0, 0.25f, -0.1f}}, {0.55f, {0, -0.05f, 0.1f}}, {1.0f, {0, 0, 0}}}));
  // Unlike the two attacks, this one does not return to zero: its last keys leave the body rolled
  // by 90 degrees and 0.2 m lower, the pose of a fallen animal.
  a.AddClip(clip("dead", 1.2f,
                 {{"Hips", {{0, {0, 0, 0}}, {0.5f, {0, 0, 80}}, {1.2f, {0, 0, 90}}}},
                  {"Leg_FL", {{0, {0, 0, 0}}, {0.5f, {-30, 0, 0}}, {1.2f, {-35, 0, 0}}}},
                  {"Leg_BL", {{0, {0, 0, 0}}, {0.5f, {30, 0, 0}}, {1.2f, {35, 0, 0}}}},
                  {"Head", {{0, {0, 0, 0}}, {0.6f, {20, 0, 0}}, {1.2f, {25, 0, 0}}}}},
                 {{0, {0, 0, 0}}, {0.5f, {0, -0.15f, 0}}, {1.2f, {0, -0.2f, 0}}}));
  // Comes after the clips are added, since it picks one of them by name.
  a.Play("idle");
}

// A beast under `parent`, feet at y = 0, facing +Z.
void BuildBeast(Scene& s, Transform* parent, const Beast& b, bool gem) {
  // Only the material and the colours of the face depend on `gem`; the shape comes entirely from
  // the row.
  Color main = Rgb(b.main), belly = Rgb(b.belly), dark = Rgb(b.dark);
  const char* mat = gem ? "gem" : "fur";
  Transform* root = Node(s, parent, "Root");
  // The hips are the centre of the body and the parent of everything else, so tilting them tilts
  // the whole animal. For the bear that is 0.5 + 0.7 / 2 = 0.85 m above the ground.
  float bodyY = b.leg + b.bodyH * 0.5f;
  Transform* hips = Node(s, root, "Hips", {0, bodyY, 0});
  // A fish has no legs and its row gives a leg length of 0, so the body rests on the ground: the
  // shark's centre is at 0.3 m, half its height.
  if (b.kind == Kind::Fish) {
    Solid(s, hips, "Body", Shape::Ball, {0, 0, 0}, {b.bodyW, b.bodyH, b.len}, mat, main);
    Solid(s, hips, "Belly", Shape::Ball, {0, -b.bodyH * 0.18f, 0.05f}, {b.bodyW * 0.85f, b.bodyH * 0.6f, b.len * 0.85f},
          mat, belly);
    Solid(s, hips, "Fin", Shape::Cone, {0, b.bodyH * 0.6f, -0.05f}, {0.08f, b.bodyH * 0.6f, b.len * 0.25f}, mat, main,
          {-15, 0, 0});
    Transform* tail = Node(s, hips, "Tail", {0, 0, -b.len * 0.5f});
    Solid(s, tail, "TailFin", Shape::Box, {0, 0, -0.15f}, {0.06f, b.bodyH * 0.9f, 0.25f}, mat, main, {0, 0, 0});
    Pair(s, hips, "Flipper", Shape::Box, {b.bodyW * 0.55f, -b.bodyH * 0.2f, b.len * 0.1f}, {0.4f, 0.04f, 0.2f}, mat,
         main, {0, 0, -25});
    FaceLook f;
    f.eyeSize = 0.6f;
    f.brow = false;
    f.mouth = Rgb(0x8a2020);
    // The head hangs straight from the hips because a fish has no "Neck" node; a path through
    // "Hips/Neck/Head" does not exist here.
    Transform* head = Node(s, hips, "Head", {0, 0.02f, b.len * 0.42f});
    BuildFace(s, head, {0, 0.02f, 0.06f}, b.bodyW * 0.7f, f);
    // The orca is recognised by its main colour, so changing that colour in the table also removes
    // the patches. The toucan shares the value but is a bird and never gets here.
    if (b.main == 0x141418)  // the orca's eye patches
      Pair(s, hips, "EyePatch", Shape::Ball, {b.bodyW * 0.4f, b.bodyH * 0.15f, b.len * 0.3f}, {0.08f, 0.14f, 0.3f}, mat,
           belly);
    // Leaves before the shared part below, which would add legs, ears and a neck.
    return;
  }
  // Body.
  Shape bodyShape = b.kind == Kind::Bird || b.kind == Kind::Rodent ? Shape::Ball : Shape::Capsule;
  // A capsule is long along its own Y axis. The 90 degree turn about X lays that axis along the
  // animal, so the size reads width, length, height rather than width, height, length.
  if (bodyShape == Shape::Capsule)
    Solid(s, hips, "Body", Shape::Capsule, {0, 0, 0}, {b.bodyW, b.len, b.bodyH}, mat, main, {90, 0, 0});
  else Solid(s, hips, "Body", Shape::Ball, {0, 0, 0}, {b.bodyW, b.bodyH, b.len}, mat, main);
  // An underside of the same colour would not be seen, so it is skipped, as for the white
  // chickens, the zebra and all statues. Birds carry it further forward, as a breast.
  if (!(b.belly == b.main))
    Solid(s, hips, "Belly", Shape::Ball, {0, -b.bodyH * 0.15f, b.kind == Kind::Bird ? b.len * 0.15f : 0},
          {b.bodyW * 0.8f, b.bodyH * 0.75f, b.len * 0.75f}, mat, belly);
  if (b.kind == Kind::Turtle) {
    // The top of the shell is at 0.25 + 1.1 / 2 = 0.8 of the body height, so the plates below,
    // centred at 0.78, lie on it. They are a quarter of the body length apart.
    Solid(s, hips, "Shell", Shape::Ball, {0, b.bodyH * 0.25f, 0}, {b.bodyW * 1.1f, b.bodyH * 1.1f, b.len * 1.05f},
          "shell", main);
    for (int i = 0; i < 3; ++i)
      Solid(s, hips, "Scute", Shape::Box, {0, b.bodyH * 0.78f, (i - 1) * b.len * 0.25f},
            {b.bodyW * 0.35f, 0.03f, b.len * 0.2f}, "shell", dark);
  }
  // Six bands centred on the body: i - 2.5 runs from -2.5 to 2.5, so on the tiger they reach from
  // -0.525 to 0.525 m. They are 3% wider than the body so that their edges show at the flanks, and
  // lean alternately both ways.
  if (b.pattern == Pattern::Stripes)
    for (int i = 0; i < 6; ++i)
      Solid(s, hips, "Stripe", Shape::Box, {0, b.bodyH * 0.05f, (static_cast<float>(i) - 2.5f) * b.len * 0.15f},
            {b.bodyW * 1.03f, b.bodyH * 0.9f, 0.04f}, mat, dark, {0, 0, i % 2 ? 12.0f : -12.0f});
  if (b.pattern == Pattern::Spots || b.pattern == Pattern::Patches)
    for (int i = 0; i < 7; ++i) {
      // Steps of 2.1 radians, about a third of a turn, throw the spots from side to side while the
      // z term walks them evenly from -0.4 to 0.4 of the length. It looks scattered but uses no
      // randomness, so each build gives the same coat.
      float a = static_cast<float>(i) * 2.1f;
      float sz = b.pattern == Pattern::Patches ? 0.28f : 0.14f;
      Solid(s, hips, "Spot", Shape::Ball,
            {std::sin(a) * b.bodyW * 0.45f, b.bodyH * (0.15f + 0.2f * std::cos(a * 1.7f)),
             (static_cast<float>(i) / 6 - 0.5f) * b.len * 0.8f},
            {sz, sz * 0.8f, sz}, mat, b.pattern == Pattern::Patches ? Rgb(0x1a1a1a) : Mul(dark, 1.2f));
    }
  // Six tufts in two rows: i % 2 picks the side and the whole-number division i / 2 the place
  // along the back, giving z = -0.28, 0 and 0.28.
  if (Has(b.name, "sheep"))
    for (int i = 0; i < 6; ++i)
      Solid(s, hips, "Wool", Shape::Ball,
            {(i % 2 ? 0.18f : -0.18f), b.bodyH * 0.3f, (static_cast<float>(i / 2) - 1) * 0.28f}, {0.34f, 0.3f, 0.34f},
            mat, main);
  if (Has(b.name, "Camel"))
    Solid(s, hips, "Hump", Shape::Ball, {0, b.bodyH * 0.55f, 0}, {0.36f, 0.4f, 0.45f}, mat, main);
  // Legs.
  int legs = b.kind == Kind::Bird ? 2 : 4;
  // The order is tied to the arithmetic below: even indices are left, and the first two are front.
  // A bird uses only the first two names, both at z = 0, so the clips' tracks for back legs have
  // no node in it.
  const char* legNames[] = {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR"};
  for (int i = 0; i < legs; ++i) {
    int side = i % 2 ? 1 : -1;
    float z = legs == 2 ? 0.0f : (i < 2 ? 0.36f : -0.36f) * b.len;
    // Reptiles sprawl: on the crocodile, 0.4 m wide, the legs stand at 0.24 m, outside the body's
    // half width of 0.2 m. Other animals keep them underneath.
    float x = side * (b.kind == Kind::Reptile ? b.bodyW * 0.6f : b.bodyW * 0.3f);
    Transform* leg = Node(s, hips, legNames[i], {x, -b.bodyH * 0.3f, z});
    float len = b.leg + b.bodyH * 0.3f;
    if (b.kind == Kind::Bird) {
      Solid(s, leg, "Shank", Shape::Cylinder, {0, -len * 0.5f, 0}, {0.04f, len, 0.04f}, "beak", dark);
      Solid(s, leg, "Toes", Shape::Box, {0, -len, 0.05f}, {0.12f, 0.02f, 0.14f}, "beak", dark);
    } else {
      Solid(s, leg, "LegPart", Shape::Capsule, {0, -len * 0.5f, 0}, {b.bodyW * 0.28f, len + 0.05f, b.bodyW * 0.28f},
            mat, b.kind == Kind::Reptile ? main : main);
      Solid(s, leg, "Hoof", Shape::Cylinder, {0, -len + 0.03f, 0.01f}, {b.bodyW * 0.3f, 0.06f, b.bodyW * 0.32f}, mat,
            dark);
    }
  }
  if (b.kind == Kind::Bird)  // wings
    Pair(s, hips, "Wing", Shape::Ball, {b.bodyW * 0.5f, 0.02f, -0.02f}, {0.06f, b.bodyH * 0.6f, b.len * 0.7f}, mat,
         Has(b.name, "Penguin") ? main : Mul(main, 0.92f), {0, 0, 10});
  // Tail.
  Transform* tail = Node(s, hips, "Tail", {0, b.kind == Kind::Bird ? b.bodyH * 0.2f : b.bodyH * 0.1f, -b.len * 0.5f});
  if (b.tail > 0.05f) {
    if (b.kind == Kind::Bird)
      Solid(s, tail, "TailFeathers", Shape::Cone, {0, b.tail * 0.3f, -b.tail * 0.2f},
            {b.bodyW * 0.6f, b.tail * 1.4f, 0.08f}, mat, Has(b.name, "Chicken") ? Rgb(0x1a1a1a) : dark, {-40, 0, 0});
    else
      Solid(s, tail, "TailPart", Shape::Capsule, {0, -b.tail * 0.2f, -b.tail * 0.45f}, {0.08f, b.tail, 0.08f}, mat,
            b.kind == Kind::Reptile ? main : dark, {60, 0, 0});
  } else {
    Solid(s, tail, "TailPuff", Shape::Ball, {0, 0, -0.02f}, {0.1f, 0.1f, 0.1f}, mat, belly);
  }
  // Neck and head.
  float headScale = b.head;
  // The neck runs along its own Z axis and is pitched up by neckUp; the head below is turned back
  // by the same angle so that it looks straight ahead. The camel's 0.7 m at 45 degrees puts its
  // head about 0.5 m forward and 0.5 m up.
  Transform* neck = Node(s, hips, "Neck", {0, b.bodyH * 0.2f, b.len * 0.45f}, {-b.neckUp, 0, 0});
  // Shorter necks are hidden between body and head, so only the node is made, as for the rabbit
  // with 0.05.
  if (b.neck > 0.06f)
    Solid(s, neck, "NeckPart", Shape::Capsule, {0, 0, b.neck * 0.5f}, {b.bodyW * 0.32f, b.neck + 0.1f, b.bodyW * 0.32f},
          mat, main, {90, 0, 0});
  Transform* head = Node(s, neck, "Head", {0, 0, b.neck}, {b.neckUp, 0, 0});
  Solid(s, head, "HeadPart", Shape::Ball, {0, 0, 0}, Vec3{1, 0.9f, 1.05f} * headScale, mat, main);
  // The table gives the snout relative to the head, so here it becomes metres: 0.5 * 0.42 = 0.21
  // for the bear. The toucan's 1.5 makes a beak longer than its head.
  float sn = b.snout * headScale;
  if (b.kind == Kind::Bird) {
    Solid(s, head, "Beak", Shape::Cone, {0, -0.02f, headScale * 0.45f + sn * 0.35f},
          {headScale * 0.3f, sn, headScale * 0.25f}, "beak", Has(b.name, "Tucano") ? Rgb(0xf08020) : dark, {90, 0, 0});
    // Both spellings are needed for "Chicken_prefab" and "animal_chicken". The chick's name
    // contains neither, so it stays without comb and wattle.
    if (Has(b.name, "Chicken") || Has(b.name, "chicken")) {
      Solid(s, head, "Comb", Shape::Box, {0, headScale * 0.5f, 0.02f}, {0.04f, headScale * 0.35f, headScale * 0.45f},
            "comb", Rgb(0xe0202a));
      Solid(s, head, "Wattle", Shape::Ball, {0, -headScale * 0.35f, headScale * 0.38f}, {0.06f, 0.1f, 0.05f}, "comb",
            Rgb(0xe0202a));
    }
  } else if (sn > 0.05f) {
    Solid(s, head, "Snout", Shape::Capsule, {0, -headScale * 0.12f, headScale * 0.4f + sn * 0.3f},
          {headScale * 0.55f, sn + headScale * 0.3f, headScale * 0.45f}, mat, b.kind == Kind::Reptile ? main : belly,
          {90, 0, 0});
    Solid(s, head, "Nose", Shape::Ball, {0, -headScale * 0.05f, headScale * 0.45f + sn * 0.75f},
          {headScale * 0.25f, headScale * 0.15f, headScale * 0.1f}, "nose",
          Has(b.name, "pig") ? Rgb(0xe89898) : Rgb(0x1a1414));
  }
  if (b.ears != Ears::None)
    PairOnHead(s, head, headScale, "Ear", kEars[static_cast<int>(b.ears)], mat, b.ears == Ears::Floppy ? dark : main);
  switch (b.horns) {
    case Horns::Curved:
    case Horns::Straight:
      PairOnHead(s, head, headScale, "Horn", b.horns == Horns::Curved ? kCurvedHorns : kStraightHorns, "horn",
                 Rgb(0xe8e0c8));
      break;
    case Horns::Antlers:
      for (int side = -1; side <= 1; side += 2) {
        // The node itself leans outwards by 25 degrees, so beam and tine are placed as if the
        // antler stood upright and lean with it.
        Transform* an = Node(s, head, "Antler", {side * headScale * 0.2f, headScale * 0.45f, 0}, {0, 0, side * -25.0f});
        Solid(s, an, "Beam", Shape::Cylinder, {0, headScale * 0.5f, 0}, {0.04f, headScale, 0.04f}, "antler",
              Rgb(0xd9c29a));
        Solid(s, an, "Tine", Shape::Cylinder, {side * 0.08f, headScale * 0.6f, 0.03f}, {0.03f, headScale * 0.5f, 0.03f},
              "antler", Rgb(0xd9c29a), {0, 0, side * -45.0f});
      }
      break;
    case Horns::Nose:
      // The elephant shares its horn value with other animals and is told apart by name: it gets a
      // trunk and a pair of tusks in place of a horn on the nose.
      if (Has(b.name, "elephant")) {
        Solid(s, head, "Trunk", Shape::Capsule, {0, -headScale * 0.4f, headScale * 0.55f},
              {headScale * 0.25f, headScale * 1.3f, headScale * 0.25f}, mat, main, {20, 0, 0});
        Pair(s, head, "Tusk", Shape::Cone, {headScale * 0.22f, -headScale * 0.25f, headScale * 0.45f},
             Vec3{0.08f, 0.35f, 0.08f} * headScale, "horn", Rgb(0xf8f4e8), {120, 0, 0});
      } else if (Has(b.name, "pig")) {
      } else {
        Solid(s, head, "Horn", Shape::Cone, {0, headScale * 0.1f, headScale * 0.55f + sn * 0.6f},
              Vec3{0.18f, 0.5f, 0.18f} * headScale, "horn", Rgb(0xd8d0c0), {-30, 0, 0});
      }
      break;
    case Horns::Ossicones:
      for (int side = -1; side <= 1; side += 2) {
        Solid(s, head, "Ossicone", Shape::Cylinder, {side * headScale * 0.18f, headScale * 0.55f, -0.03f},
              {0.04f, headScale * 0.4f, 0.04f}, mat, dark);
        Solid(s, head, "OssiconeTip", Shape::Ball, {side * headScale * 0.18f, headScale * 0.75f, -0.03f},
              {0.07f, 0.07f, 0.07f}, mat, dark);
      }
      break;
    case Horns::None: break;
  }
  if (Has(b.name, "Wild_boar"))
    Pair(s, head, "Tusk", Shape::Cone, {headScale * 0.2f, -headScale * 0.2f, headScale * 0.6f},
         Vec3{0.08f, 0.25f, 0.08f} * headScale, "horn", Rgb(0xf8f4e8), {-20, 0, 0});
  FaceLook f;
  f.eyeSize = 0.55f;
  f.brow = false;
  // Statues get pale blue eyes and mouth, which suit the white body better than the near-black of
  // a live animal.
  f.eyes = gem ? Rgb(0x5a7aa8) : Rgb(0x141018);
  f.mouth = gem ? Rgb(0x7a9ac8) : Rgb(0x5a2020);
  BuildFace(s, head, {0, headScale * 0.12f, headScale * 0.47f}, headScale * 0.75f, f);
}

// --- Vehicles -----------------------------------------------------------------------------------
Transform* Wheel(Scene& s, Transform* p, const char* name, Vec3 pos, float d, float w, bool spin) {
  // Turning the axle by 90 degrees about Z lays the cylinder's Y axis across the vehicle. That is
  // why a rolling wheel is given its speed as Rotation_Y.
  Transform* axle = Node(s, p, name, pos, {0, 0, 90});
  Solid(s, axle, "Tyre", Shape::Cylinder, {0, 0, 0}, {d, w, d}, "tyre", Rgb(0x1a1a1e));
  // Slightly wider than the tyre, so that its faces stand out on both sides instead of coinciding
  // with the tyre's.
  Solid(s, axle, "Hub", Shape::Cylinder, {0, 0, 0}, {d * 0.5f, w * 1.05f, d * 0.5f}, "metal", Rgb(0xc8c8d0));
  if (spin) {
    auto* r = axle->gameObject()->AddComponent<Rotate_the_object>();
    r->Rotation_Y = 360;
  }
  return axle;
}

void BuildCar(Scene& s, Transform* m) {  // a low sports car, red with a black stripe
  Color red = Rgb(0xd8282a);
  Solid(s, m, "Chassis", Shape::Box, {0, 0.35f, 0}, {1.1f, 0.35f, 2.2f}, "paint", red);
  Solid(s, m, "Hood", Shape::Box, {0, 0.5f, 0.6f}, {1.0f, 0.12f, 0.9f}, "paint", red, {6, 0, 0});
  Solid(s, m, "Cabin", Shape::Box, {0, 0.68f, -0.25f}, {0.9f, 0.35f, 0.9f}, "glass", Rgb(0x2a3a4a));
  Solid(s, m, "Stripe", Shape::Box, {0, 0.53f, 0.3f}, {0.2f, 0.02f, 1.6f}, "paint", Rgb(0x141414));
  Solid(s, m, "Spoiler", Shape::Box, {0, 0.75f, -1.05f}, {1.0f, 0.05f, 0.2f}, "paint", Rgb(0x141414));
  for (int side = -1; side <= 1; side += 2) {
    Glow(s, m, "Headlight", Shape::Box, {side * 0.38f, 0.42f, 1.1f}, {0.22f, 0.1f, 0.03f}, Rgb(0xfff4c0, 1.3f));
    Glow(s, m, "TailLight", Shape::Box, {side * 0.38f, 0.45f, -1.1f}, {0.22f, 0.08f, 0.03f}, Rgb(0xff2020, 1.2f));
    // The back wheel comes first, then the front. A height of 0.22 m is about half the 0.45 m
    // diameter, so the tyres just meet the ground.
    for (int i = 0; i < 2; ++i) Wheel(s, m, "Wheel", {side * 0.55f, 0.22f, i ? 0.7f : -0.7f}, 0.45f, 0.2f, false);
  }
}

void BuildBus(Scene& s, Transform* m) {  // the yellow school bus
  Color y = Rgb(0xf2b824);
  Solid(s, m, "BusBody", Shape::Box, {0, 0.95f, 0}, {1.4f, 1.3f, 3.6f}, "paint", y);
  Solid(s, m, "Nose", Shape::Box, {0, 0.6f, 2.0f}, {1.3f, 0.6f, 0.5f}, "paint", y);
  Solid(s, m, "Bumper", Shape::Box, {0, 0.32f, 2.27f}, {1.4f, 0.12f, 0.08f}, "metal", Rgb(0x202020));
  // Five panes a side, from z = 1.2 back to -1.28. The 0.62 m step leaves 0.14 m of wall between
  // panes 0.48 m long, and x = 0.71 puts them just outside the body's half width of 0.7.
  for (int i = 0; i < 5; ++i)
    for (int side = -1; side <= 1; side += 2)
      Solid(s, m, "Window", Shape::Box, {side * 0.71f, 1.2f, 1.2f - i * 0.62f}, {0.02f, 0.4f, 0.48f}, "glass",
            Rgb(0x2a3a4a));
  Solid(s, m, "Windshield", Shape::Box, {0, 1.25f, 1.81f}, {1.2f, 0.45f, 0.02f}, "glass", Rgb(0x2a3a4a));
  // Two centimetres larger than the body in width and length, so the band shows all round it.
  Solid(s, m, "Stripe", Shape::Box, {0, 0.7f, 0}, {1.42f, 0.06f, 3.62f}, "paint", Rgb(0x141414));
  for (int side = -1; side <= 1; side += 2) {
    Wheel(s, m, "Wheel", {side * 0.65f, 0.3f, 1.3f}, 0.6f, 0.25f, false);
    Wheel(s, m, "Wheel", {side * 0.65f, 0.3f, -1.2f}, 0.6f, 0.25f, false);
  }
}

void BuildHelicopter(Scene& s, Transform* m, bool drift) {
  Color c = Rgb(0x2a8a4a);
  Solid(s, m, "Cockpit", Shape::Ball, {0, 0.9f, 0.2f}, {1.1f, 1.0f, 1.5f}, "paint", c);
  Solid(s, m, "Canopy", Shape::Ball, {0, 1.0f, 0.55f}, {0.9f, 0.7f, 0.8f}, "glass", Rgb(0x7ac8e8));
  Solid(s, m, "TailBoom", Shape::Capsule, {0, 1.0f, -1.1f}, {0.22f, 1.8f, 0.22f}, "paint", c, {90, 0, 0});
  Solid(s, m, "TailFin", Shape::Box, {0, 1.25f, -1.95f}, {0.05f, 0.5f, 0.3f}, "paint", c);
  // Turned on its side like a wheel axle, so that a spin about Y swings the blade in the upright
  // plane beside the tail.
  Transform* tailRotor = Node(s, m, "TailRotor", {0.1f, 1.25f, -1.95f}, {0, 0, 90});
  Solid(s, tailRotor, "Blade", Shape::Box, {0, 0, 0}, {0.06f, 0.02f, 0.6f}, "metal", Rgb(0x303034));
  tailRotor->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = 900;
  Solid(s, m, "Mast", Shape::Cylinder, {0, 1.5f, 0.1f}, {0.1f, 0.25f, 0.1f}, "metal", Rgb(0x303034));
  Transform* rotor = Node(s, m, "Rotor", {0, 1.62f, 0.1f});
  // Two bars through the same centre, crossed at 90 degrees, look like four blades.
  for (int i = 0; i < 2; ++i)
    Solid(s, rotor, "Blade", Shape::Box, {0, 0, 0}, {0.14f, 0.03f, 3.2f}, "metal", Rgb(0x303034), {0, i * 90.0f, 0});
  rotor->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = 720;
  for (int side = -1; side <= 1; side += 2) {
    Solid(s, m, "Skid", Shape::Cylinder, {side * 0.45f, 0.05f, 0.2f}, {0.06f, 1.6f, 0.06f}, "metal", Rgb(0x303034),
          {90, 0, 0});
    Solid(s, m, "Strut", Shape::Cylinder, {side * 0.4f, 0.25f, 0.2f}, {0.05f, 0.4f, 0.05f}, "metal", Rgb(0x303034),
          {0, 0, side * 15.0f});
  }
  // The drift sits on the model and not on the root, so a rider placed under the same model is
  // carried along.
  if (drift) {
    auto* h = m->gameObject()->AddComponent<Anime_move_heri>();
    h->_tx = 0.4f;
    h->_ty = 0.25f;
  }
}

// The two wheels are 1.4 m apart and roll, unlike those of the car and the bus. Their centres are
// at 0.33 m, half the 0.66 m diameter.
void BuildMotorbike(Scene& s, Transform* m, Color paint) {
  Solid(s, m, "Tank", Shape::Capsule, {0, 0.75f, 0.1f}, {0.3f, 0.8f, 0.35f}, "paint", paint, {90, 0, 0});
  Solid(s, m, "Seat", Shape::Box, {0, 0.82f, -0.35f}, {0.28f, 0.1f, 0.6f}, "seat", Rgb(0x1a1a1a));
  Solid(s, m, "Engine", Shape::Box, {0, 0.45f, 0}, {0.3f, 0.35f, 0.5f}, "metal", Rgb(0x707078));
  Solid(s, m, "Fork", Shape::Cylinder, {0, 0.65f, 0.65f}, {0.06f, 0.8f, 0.06f}, "metal", Rgb(0xc0c0c8), {-25, 0, 0});
  Solid(s, m, "Handlebar", Shape::Cylinder, {0, 1.0f, 0.5f}, {0.05f, 0.7f, 0.05f}, "metal", Rgb(0x202020), {0, 0, 90});
  Glow(s, m, "Headlight", Shape::Ball, {0, 0.92f, 0.7f}, {0.18f, 0.18f, 0.1f}, Rgb(0xfff4c0, 1.3f));
  Wheel(s, m, "FrontWheel", {0, 0.33f, 0.8f}, 0.66f, 0.14f, true);
  Wheel(s, m, "BackWheel", {0, 0.33f, -0.6f}, 0.66f, 0.16f, true);
}

// The rocket drum: a big wheel with rockets round its rim, a rider balancing on top.
void BuildDrum(Scene& s, Transform* m, Color paint, float scale) {
  // Tipping the node by 90 degrees about X points the drum's axis forwards, so a local Y offset
  // below moves a part towards the front or back face. All lengths are multiplied by `scale`.
  Transform* wheel = Node(s, m, "Drum", {0, 0.6f * scale, 0}, {90, 0, 0});
  Solid(s, wheel, "Barrel", Shape::Cylinder, {0, 0, 0}, Vec3{1.2f, 0.7f, 1.2f} * scale, "paint", paint);
  for (int side = -1; side <= 1; side += 2) {
    Solid(s, wheel, "Rim", Shape::Cylinder, {0, side * 0.38f * scale, 0}, Vec3{1.3f, 0.08f, 1.3f} * scale, "metal",
          Rgb(0x5a4a3a));
    for (int i = 0; i < 6; ++i) {
      // Six rockets on each face, 60 degrees apart. Each is also turned by its own angle, so all
      // of them keep the same attitude to the rim.
      float a = static_cast<float>(i) * kPi / 3;
      Transform* rocket =
          Node(s, wheel, "Rocket", {std::cos(a) * 0.62f * scale, side * 0.45f * scale, std::sin(a) * 0.62f * scale},
               {0, -a * kRad2Deg, 90});
      Solid(s, rocket, "Tube", Shape::Cylinder, {0, 0, 0}, Vec3{0.1f, 0.35f, 0.1f} * scale, "metal", Rgb(0xb0b0b8));
      Glow(s, rocket, "Flame", Shape::Cone, {0, -0.25f * scale, 0}, Vec3{0.1f, 0.2f, 0.1f} * scale, Rgb(0xff8a20, 1.4f),
           {180, 0, 0});
    }
  }
  // Turns the whole node, so barrel, rims, rockets and flames go round as one.
  wheel->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = -240;
}

// A rider (a student) on top of a model: a humanoid node with its own clips.
void Rider(Scene& s, Transform* parent, std::string_view name, Vec3 pos, float scale = 1) {
  // The animation is put on this node and not on the figure's root, so the rider plays human clips
  // independently of what it sits on. The position is measured in the parent's space, and a scaled
  // parent scales the rider too.
  Transform* r = Node(s, parent, "Rider", pos);
  r->SetLocalScale(Vec3::One() * scale);
  BuildHumanoid(s, r, DecodeHumanName(name));
  AddHumanClips(*r->gameObject()->AddComponent<Animation>());
}

// The common frame of beasts and machines. `build` is called before the function returns, so
// callers can capture their locals by reference.
GameObject* BodyItem(Scene& s, std::string_view path, const std::function<void(Transform*)>& build) {
  GameObject* root = Root(s, path);
  // Standing alone the model's feet are on the ground; ridden, the composition moves this child.
  Transform* model = Node(s, &root->transform(), "Model", {0, 0, 0});
  build(model);
  return root;
}

void BuildDaruma(Scene& s, Transform* m) {
  Solid(s, m, "DarumaBody", Shape::Ball, {0, 0.5f, 0}, {0.9f, 1.0f, 0.85f}, "paint", Rgb(0xd8242a));
  Solid(s, m, "DarumaFace", Shape::Ball, {0, 0.62f, 0.2f}, {0.55f, 0.45f, 0.5f}, "skin", Rgb(0xf8ecd8));
  Solid(s, m, "Belly", Shape::Box, {0, 0.3f, 0.38f}, {0.3f, 0.2f, 0.05f}, "paint", Rgb(0xf2c230));
  FaceLook f;
  f.eyeSize = 0.9f;
  BuildFace(s, m, {0, 0.64f, 0.46f}, 0.4f, f);
  m->gameObject()->AddComponent<Anime_gakugaku>()->_ty = 0.03f;
}

// The body items that are not animals, by their exact names.
struct Machine {
  const char* name;
  // A plain function pointer, so a lambda in the table may capture nothing; colours, scale and
  // flags have to be written inside it, as for the helicopter and the drum.
  void (*build)(Scene&, Transform*);
};
const Machine kMachines[] = {
    {"Interceptor", BuildCar},
    {"schoolbus", BuildBus},
    {"Helicopter", [](Scene& s, Transform* m) { BuildHelicopter(s, m, true); }},
    {"panzyandoramu", [](Scene& s, Transform* m) { BuildDrum(s, m, Rgb(0x8a5a2a), 1); }},
    {"DarumaAvatar", BuildDaruma},
};

// Whole names only, null when none fits. The result points into the constant table and needs no
// release.
const Machine* FindMachine(std::string_view name) {
  for (const Machine& m : kMachines)
    if (name == m.name) return &m;
  return nullptr;
}

// The head of a bird going round in circles, its tail following.
void CircleHead(GameObject* root, float degrees) {
  auto* g = root->AddComponent<Anime_bird_guruguru>();
  // These paths start at the root and spell out the nodes made by BodyItem and BuildBeast. They
  // hold for animals with a neck, not for fish.
  g->_head_t = "Model/Root/Hips/Neck/Head";
  g->_tail_t = "Model/Root/Hips/Tail";
  g->_rot = degrees;
}

// Bones of a humanoid below its upper chest.
constexpr const char* kUpperChest = "Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/";

// Both upper arms of a humanoid raised sideways, `degrees` from hanging down.
void RaiseArms(Transform* m, float degrees) {
  // The two arms get opposite signs to mirror each other. With 80 they are nearly level and with
  // 160 nearly overhead. An arm whose bone is not found is left as it is.
  if (Transform* la = m->Find(std::string(kUpperChest) + "J_Bip_L_Shoulder/J_Bip_L_UpperArm"))
    la->SetLocalEulerAngles({0, 0, -degrees});
  if (Transform* ra = m->Find(std::string(kUpperChest) + "J_Bip_R_Shoulder/J_Bip_R_UpperArm"))
    ra->SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

// Tells whether a name belongs to this builder without building anything. Beasts and machines need
// the whole name, while the special figures are searched for inside it, which lets variants such
// as a "PanzyanTamanori" with a colour suffix through. A new special figure needs an entry here
// and a branch in BuildCreature.
bool IsCreatureName(std::string_view name) {
  static const char* specials[] = {"BearGirl",    "RoadRoller",   "piramid",     "AoiRideChicken",
                                   "bearHead",    "girlHeadBear", "deerHead",    "HeriAoi",
                                   "kumi_circle", "BikeHuman2",   "bikex2_boss", "PanzyanTamanori"};
  if (FindBeast(name) || FindMachine(name)) return true;
  for (const char* sp : specials)
    if (Has(name, sp)) return true;
  return false;
}

// Builds the figure for `name` under a root made from `path`, or returns null when no branch fits,
// so the caller has to be ready for that. Order decides: the two tables are asked before the
// special names.
GameObject* BuildCreature(Scene& s, std::string_view path, std::string_view name) {
  bool gem = Has(name, "gem_");
  if (const Beast* b = FindBeast(name)) {
    GameObject* root = BodyItem(s, path, [&](Transform* m) { BuildBeast(s, m, *b, gem); });
    // Live animals move by their own clips (statues stand still); on their own as avatars they
    // pick their states themselves.
    if (!gem) AddBeastClips(*root->AddComponent<Animation>());
    // This one looks at the path, not the name: the same animal used as a body item gets no
    // Anime_random.
    if (Has(path, "Avatar/")) root->AddComponent<Anime_random>();
    if (Has(name, "Tucano") || Has(name, "Swan")) CircleHead(root, 25);
    if (Has(name, "Cape_buffalo")) root->AddComponent<Anime_kubihuri>()->_neck_t = "Model/Root/Hips/Neck";
    if (Has(name, "Chick_v1")) {
      // Moves the inner "Root" node rather than the figure's root, whose position stays free for
      // whoever placed the figure.
      auto* o = root->AddComponent<Anime_ouhukuY>();
      o->_t = "Model/Root";
      o->_dy = 0.06f;
      o->_time = 0.25f;
    }
    return root;
  }
  if (const Machine* m = FindMachine(name)) return BodyItem(s, path, [&](Transform* t) { m->build(s, t); });
  // Special avatars.
  GameObject* root = Root(s, path);
  Transform* t = &root->transform();
  auto human = [&](std::string_view look) {
    HumanLook l = DecodeHumanName(look);
    return l;
  };
  if (name == "BearGirl") {
    // Starts from a decoded look and then overrides outfit and colours, so face and hair stay
    // those of the decoded name.
    HumanLook l = human("human_Honoka");
    l.outfit = HumanLook::Outfit::BearSuit, l.top = Rgb(0x7a4a2a), l.bottom = Rgb(0x7a4a2a),
    l.head = HumanLook::HeadKind::Human;
    BuildHumanoid(s, t, l);
    // Only works after BuildHumanoid, which makes the bones. Hood and ears hang from the head
    // bone, so they follow each movement of the head.
    Transform* head = t->Find(std::string(kUpperChest) + "J_Bip_C_Neck/J_Bip_C_Head");
    Solid(s, head, "BearHood", Shape::Ball, {0, 0.22f, -0.04f}, {0.44f, 0.42f, 0.42f}, "fur", Rgb(0x7a4a2a));
    Pair(s, head, "HoodEar", Shape::Ball, {0.18f, 0.43f, -0.04f}, {0.14f, 0.14f, 0.07f}, "fur", Rgb(0x7a4a2a));
    AddHumanClips(*root->AddComponent<Animation>());
    auto* o = root->AddComponent<Anime_move_ouhuku>();
    // Turning is given to the spine and sideways movement to the hips. The ranges are symmetric
    // about zero: 0.3 m to each side, 30 degrees about Y and 15 about X.
    o->_bone_rot_t = "Root/J_Bip_C_Hips/J_Bip_C_Spine";
    o->_bone_moveX_t = "Root/J_Bip_C_Hips";
    o->_min_x = -0.3f, o->_max_x = 0.3f, o->_min_rotY = -30, o->_max_rotY = 30, o->_min_rotX = -15, o->_max_rotX = 15;
    return root;
  }
  if (name == "bearHead" || name == "deerHead" || name == "girlHeadBear") {
    if (name == "girlHeadBear") {  // a bear with a girl's head on its shoulders
      const Beast* bear = FindBeast("Brown_bear");
      Transform* m = Node(s, t, "Model");
      BuildBeast(s, m, *bear, false);
      Transform* head = m->Find("Root/Hips/Neck/Head");
      // Hides the bear's own head parts but leaves the "Head" node active, since the new head
      // hangs from it. This has to come before "GirlHead" is added, or that would be hidden as
      // well.
      for (int i = head->ChildCount() - 1; i >= 0; --i) head->GetChild(i)->gameObject()->SetActive(false);
      Transform* girlHead = Node(s, head, "GirlHead", {0, 0.05f, 0.05f});
      // Enlarged to suit the bear: the 0.34 m wide head becomes about 0.54 m, somewhat wider than
      // the bear's own 0.42 m.
      girlHead->SetLocalScale(Vec3::One() * 1.6f);
      HumanLook l = human("human_Satomi");
      Solid(s, girlHead, "HeadPart", Shape::Ball, {0, 0.17f, 0}, {0.34f, 0.36f, 0.33f}, "skin", l.skin);
      FaceLook f;
      BuildFace(s, girlHead, {0, 0.16f, 0.166f}, 0.28f, f);
      Solid(s, girlHead, "HairCap", Shape::Ball, {0, 0.2f, -0.025f}, {0.37f, 0.33f, 0.37f}, "hair", l.hair);
      Solid(s, girlHead, "HairBack", Shape::Box, {0, 0.02f, -0.13f}, {0.36f, 0.5f, 0.1f}, "hair", l.hair);
      AddBeastClips(*root->AddComponent<Animation>());
      // Here the path goes on to the head, while the buffalo's stops at the neck.
      root->AddComponent<Anime_kubihuri>()->_neck_t = "Model/Root/Hips/Neck/Head";
      return root;
    }
    // A full human body on which only the kind of head is replaced, so the human clips fit without
    // change.
    HumanLook l = human(name == "bearHead" ? "human_m01_casualwear_00_l" : "human_Satomi");
    l.head = name == "bearHead" ? HumanLook::HeadKind::Bear : HumanLook::HeadKind::Deer;
    BuildHumanoid(s, t, l);
    AddHumanClips(*root->AddComponent<Animation>());
    return root;
  }
  if (name == "RoadRoller") {
    Transform* m = Node(s, t, "Model", {}, {0, 35, 0});
    Color y = Rgb(0xf2c024);
    // The roller has a node of its own, so its spin does not turn the yoke above it. Its height of
    // 0.55 m is half the drum's 1.1 m diameter.
    Transform* drum = Node(s, m, "Roller", {0, 0.55f, 1.0f}, {0, 0, 90});
    Solid(s, drum, "Drum", Shape::Cylinder, {0, 0, 0}, {1.1f, 1.6f, 1.1f}, "metal", Rgb(0x8a8a92));
    drum->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = 120;
    Solid(s, m, "Yoke", Shape::Box, {0, 1.05f, 1.0f}, {1.8f, 0.2f, 0.5f}, "paint", y);
    Solid(s, m, "Frame", Shape::Box, {0, 0.8f, -0.3f}, {1.4f, 0.7f, 1.8f}, "paint", y);
    Solid(s, m, "Cab", Shape::Box, {0, 1.55f, -0.5f}, {1.1f, 0.8f, 0.9f}, "glass", Rgb(0x3a4a5a));
    Solid(s, m, "Roof", Shape::Box, {0, 2.0f, -0.5f}, {1.3f, 0.1f, 1.1f}, "paint", y);
    Glow(s, m, "Beacon", Shape::Ball, {0, 2.1f, -0.5f}, {0.16f, 0.14f, 0.16f}, Rgb(0xff8a10, 1.4f));
    for (int side = -1; side <= 1; side += 2) Wheel(s, m, "Wheel", {side * 0.75f, 0.45f, -0.75f}, 0.9f, 0.35f, true);
    Solid(s, m, "WarningStripe", Shape::Box, {0, 1.05f, 1.26f}, {1.8f, 0.08f, 0.02f}, "paint", Rgb(0x141414));
    Rider(s, m, "human_m01_jersey_00_l", {0, 1.05f, -0.5f}, 0.8f);
    auto* ch = root->AddComponent<Anime_taiatari>();
    ch->_t = "Model";
    ch->_backZ = -0.6f, ch->_frontZ = 1.2f;
    return root;
  }
  if (name == "HeriAoi") {
    Transform* m = Node(s, t, "Model");
    BuildHelicopter(s, m, true);
    // Child of the same model as the hull, and so moved by the drift added in BuildHelicopter.
    Rider(s, m, "human_Aoi_SR", {0, 0.55f, 0.35f}, 0.75f);
    return root;
  }
  if (name == "AoiRideChicken") {
    Transform* m = Node(s, t, "Model");
    // The scale also acts on the rider: 0.3 * 3.2 leaves her at 0.96 of normal size, seated 0.33 *
    // 3.2 = 1.06 m up, while the chicken grows to the size of a mount.
    m->SetLocalScale(Vec3::One() * 3.2f);
    BuildBeast(s, m, *FindBeast("animal_chicken"), false);
    Rider(s, m, "human_Aoi_Sailor_white", {0, 0.33f, -0.05f}, 0.3f);
    CircleHead(root, 20);
    return root;
  }
  if (Has(name, "Bike") || Has(name, "bike")) {
    // Only the exact boss name gives two motorbikes, 1.2 m apart; any other name with "Bike" or
    // "bike" gives one in the middle.
    int bikes = name == "bikex2_boss" ? 2 : 1;
    for (int i = 0; i < bikes; ++i) {
      Transform* m = Node(s, t, i ? "Model2" : "Model", {bikes > 1 ? (i ? 0.6f : -0.6f) : 0.0f, 0, 0}, {0, 40, 0});
      BuildMotorbike(s, m, i ? Rgb(0x2a5ad0) : Rgb(0xd8282a));
      // "satomi" in the name overrides the rider on each bike; otherwise the first and the second
      // bike have different riders.
      Rider(s, m, Has(name, "satomi") ? "human_Satomi_R_red" : (i ? "human_Honoka_R_blue" : "human_m01_jersey_00_l"),
            {0, 0.42f, -0.3f}, 0.85f);
    }
    if (bikes > 1) root->AddComponent<Anime_zanzoou>()->_interval_x = 0.15f;
    return root;
  }
  if (Has(name, "PanzyanTamanori")) {
    // A rider balancing on the drum; the whole figure about as tall as a student.
    t = Node(s, t, "Balance");
    t->SetLocalScale(Vec3::One() * 0.62f);
    int stack = Has(name, "_3") ? 3 : 1;
    // The first suffix found wins, and a name with none of them gets the brown of the plain drum.
    Color paint = Has(name, "_red") ? Rgb(0xc8282a)
                  : Has(name, "_w") ? Rgb(0xe8e8e8)
                  : Has(name, "_m") ? Rgb(0x6a4ac8)
                                    : Rgb(0x8a5a2a);
    for (int i = 0; i < stack; ++i) {
      Transform* m = Node(s, t, i ? "Model" + std::to_string(i) : "Model", {0, i * 1.25f * 0.6f, 0});
      m->SetLocalScale(Vec3::One() * (i ? 0.6f : 1.0f));
      BuildDrum(s, m, paint, 1);
    }
    // With one drum the rider stands at 1.25, which is the top of the rim: centre 0.6 plus its
    // radius 0.65.
    Rider(s, t, Has(name, "avatar") ? "human_Honoka_SR" : "human_Satomi_SR", {0, 1.25f + (stack - 1) * 0.75f, 0}, 0.9f);
    root->AddComponent<Anime_gakugaku>()->_ty = 0.02f;
    return root;
  }
  if (Has(name, "piramid")) {  // a human (or bear) pyramid: three rows standing on shoulders
    bool bears = Has(name, "bear");
    // Counts members across all rows, so that names stay unique: "Model" first, then "Member1" to
    // "Member5".
    int k = 0;
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 3 - row; ++i, ++k) {
        float step = bears ? 0.62f : 0.55f;
        // Each row is centred by subtracting half its width. With the human step of 0.55 the
        // bottom row stands at -0.55, 0 and 0.55, the next at -0.275 and 0.275, and the top one at
        // 0. Higher rows also sit 5 cm further back each.
        Vec3 pos{(static_cast<float>(i) - (2 - row) * 0.5f) * step, row * (bears ? 0.55f : 0.8f), row * -0.05f};
        Transform* m = Node(s, t, k ? "Member" + std::to_string(k) : "Model", pos);
        m->SetLocalScale(Vec3::One() * 0.55f);
        if (bears) {
          Transform* up = Node(s, m, "Standing", {0, 0, 0}, {-90, 0, 0});  // bears rear up on their hind legs
          // Measured inside a member scaled to 0.55, so the lift is 0.11 m in the figure's space.
          up->SetLocalPosition({0, 0.2f, 0});
          BuildBeast(s, up, *FindBeast("Brown_bear"), false);
        } else {
          const char* looks[] = {"human_m01_jersey_00_l", "human_f02_gymclothes_00_m", "human_m01_casualwear_00_l"};
          BuildHumanoid(s, m, DecodeHumanName(looks[k % 3]));
          // Only the single member at the top raises the arms high; the others hold them out
          // sideways.
          RaiseArms(m, row == 2 ? 160.0f : 80.0f);
        }
      }
    if (bears) root->AddComponent<Anime_hikou>();
    return root;
  }
  if (name == "kumi_circle") {  // students in a ring; they pile up into a giant
    for (int i = 0; i < 6; ++i) {
      // Places are 60 degrees apart on a circle of 0.7 m. A yaw equal to the angle would face
      // outwards, so 180 is added to look at the centre: the first student stands at z = 0.7 and
      // faces -Z.
      float a = static_cast<float>(i) * kPi / 3;
      Transform* m = Node(s, t, i ? "Member" + std::to_string(i) : "Model", {std::sin(a) * 0.7f, 0, std::cos(a) * 0.7f},
                          {0, a * kRad2Deg + 180, 0});
      m->SetLocalScale(Vec3::One() * 0.6f);
      const char* looks[] = {"human_f02_gymclothes_00_m", "human_m01_jersey_00_l"};
      BuildHumanoid(s, m, DecodeHumanName(looks[i % 2]));
      RaiseArms(m, 80);
    }
    root->AddComponent<Anime_gatai>();
    return root;
  }
  // Nothing matched, so the empty root is destroyed instead of being left in the scene.
  root->Destroy();
  return nullptr;
}

}  // namespace qv::fig
