/*
 * Turns an avatar name into a figure made of simple shapes hung on a chain of bones.
 * DecodeHumanName reads the name once and writes its choices into a HumanLook; the builders after
 * it read that look and no longer see the name. BuildHumanAvatar makes the template root, lets
 * BuildHumanoid create bones, ragdoll bodies and clothes, and then attaches the head and neck
 * paths and the motion clips. BuildHumanoid calls BuildHead, which in turn adds the face and, on
 * human heads, the hair. Bone names link these steps: the paths in BuildHumanAvatar spell out the
 * nodes that BuildHumanoid creates, so both must change together.
 */
#include "content/figures.h"

#include <string>

#include "content/components/prefab_data.h"
#include "content/components/tween_components.h"
#include "content/figure_face.h"
#include "content/figure_kit.h"
#include "content/motion_clips.h"
#include "platform/anim/animation.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace qv::fig {

namespace {

constexpr Color kWhite{0.96f, 0.96f, 0.97f, 1};
constexpr Color kNavy{0.16f, 0.2f, 0.38f, 1};
constexpr Color kBlack{0.1f, 0.1f, 0.12f, 1};

// A colour word in the name recolours the outfit: "_blue", "_red", "_black", "_white", "_w", …
bool ColourWord(std::string_view n, Color* c) {
  struct W {
    const char* word;
    Color c;
  };
  // The table order decides when a name holds two colour words: "_red_blue" gives blue, because
  // "_blue" is tried first.
  static const W words[] = {{"_blue", Rgb(0x3a6fe0)},
                            {"_black", Rgb(0x222226)},
                            {"_pink", Rgb(0xf28cbf)},
                            {"_red", Rgb(0xd8353a)},
                            {"_white", kWhite},
                            {"_purple", Rgb(0x8a4fd0)},
                            {"_w", kWhite}};
  for (const W& w : words) {
    size_t at = n.find(w.word);
    if (at == std::string_view::npos) continue;
    size_t end = at + std::string_view(w.word).size();
    if (end == n.size() || n[end] == '_') {  // a whole word: "_w" is not the start of "_white"
      *c = w.c;
      return true;
    }
  }
  // On false *c is left untouched, so a caller may read it only after a true result.
  return false;
}

// Grades the name from 0 (no mark) to 4. The highest mark is tested first and wins if a name holds
// several. The leading underscore keeps the marks apart: "_SSR" does not contain "_SR" or "_R".
int Rarity(std::string_view n) {
  if (Has(n, "_UR")) return 4;
  if (Has(n, "_SSR")) return 3;
  if (Has(n, "_SR")) return 2;
  if (Has(n, "_R")) return 1;
  return 0;
}

// Adds a kinematic body to a bone and, if it is jointed, a joint with the given limits for each
// axis. Without a joint the limits are ignored, which is why the hips can pass empty ones.
Rigidbody* Body(GameObject* o, bool jointed, Vec3 low, Vec3 high) {
  auto* rb = o->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->jointed = jointed;
  if (jointed) {
    auto* j = o->AddComponent<CharacterJoint>();
    j->lowLimit = low;
    j->highLimit = high;
  }
  return rb;
}

// Adds the cap and fringe that every style shares, then the parts of the chosen style, all in the
// head bone's space. The cap is wider than the skull (0.37 against 0.34) but sits 0.025 further
// back, so the face stays clear of it.
void BuildHair(Scene& s, Transform* head, const HumanLook& l, float hs) {
  Color h = l.hair;
  using H = HumanLook::Hair;
  Solid(s, head, "HairCap", Shape::Ball, {0, 0.2f * hs, -0.025f * hs}, Vec3{0.37f, 0.33f, 0.37f} * hs, "hair", h);
  Solid(s, head, "Fringe", Shape::Box, {0, 0.3f * hs, 0.13f * hs}, Vec3{0.3f, 0.09f, 0.08f} * hs, "hair", h,
        {-18, 0, 0});
  switch (l.hairStyle) {
    case H::Long:
      Solid(s, head, "HairBack", Shape::Box, {0, 0.02f * hs, -0.13f * hs}, Vec3{0.36f, 0.5f, 0.1f} * hs, "hair", h);
      // side takes the values -1 and 1, and multiplying x offsets and Z tilts by it mirrors a
      // part. The other side loops below work the same way.
      for (int side = -1; side <= 1; side += 2)
        Solid(s, head, "HairSide", Shape::Box, {side * 0.17f * hs, 0.08f * hs, 0.02f * hs},
              Vec3{0.05f, 0.34f, 0.16f} * hs, "hair", h);
      break;
    case H::Bob:
      Solid(s, head, "HairBob", Shape::Ball, {0, 0.12f * hs, -0.04f * hs}, Vec3{0.42f, 0.3f, 0.38f} * hs, "hair", h);
      break;
    case H::TwinTails:
      for (int side = -1; side <= 1; side += 2) {
        Solid(s, head, "TwinTail", Shape::Capsule, {side * 0.24f * hs, 0.0f, -0.06f * hs}, Vec3{0.1f, 0.5f, 0.1f} * hs,
              "hair", h, {0, 0, side * -12.0f});
        Solid(s, head, "TailTie", Shape::Ball, {side * 0.2f * hs, 0.24f * hs, -0.06f * hs},
              Vec3{0.07f, 0.07f, 0.07f} * hs, "ribbon", l.accent);
      }
      break;
    case H::Ponytail:
      Solid(s, head, "Ponytail", Shape::Capsule, {0, 0.08f * hs, -0.24f * hs}, Vec3{0.11f, 0.4f, 0.11f} * hs, "hair", h,
            {25, 0, 0});
      break;
    case H::SidePony:
      Solid(s, head, "HairBob", Shape::Ball, {0, 0.14f * hs, -0.04f * hs}, Vec3{0.4f, 0.28f, 0.37f} * hs, "hair", h);
      Solid(s, head, "SidePony", Shape::Capsule, {0.22f * hs, 0.12f * hs, -0.05f * hs}, Vec3{0.1f, 0.32f, 0.1f} * hs,
            "hair", h, {0, 0, -30});
      break;
    case H::Short:
      // i - 2 runs from -2 to 2, so the spikes stand at x -0.14 to 0.14 and tilt from 28 to -28
      // degrees, fanning outwards. The odd ones sit 0.05 further back, which makes a zigzag row.
      for (int i = 0; i < 5; ++i)
        Solid(s, head, "Spike", Shape::Cone, {(i - 2) * 0.07f * hs, 0.36f * hs, -0.03f * hs - (i % 2) * 0.05f * hs},
              Vec3{0.1f, 0.12f, 0.1f} * hs, "hair", h, {-20, 0, (i - 2) * -14.0f});
      break;
    // A buzz cut is just the shared cap and fringe.
    case H::Buzz: break;
  }
}

// Dresses the head bone according to the head kind. Tomato and animal heads place their own face
// and return early, so hair, sunglasses, bow, crown and halo appear on human heads alone.
void BuildHead(Scene& s, Transform* head, const HumanLook& l) {
  // The factor reaches the size of the skull and the hair, but not the ears, face, glasses, bow,
  // crown or halo. Those have fixed positions and must be moved by hand if it changes.
  const float hs = 1.0f;  // head size factor: large heads read at phone size
  using K = HumanLook::HeadKind;
  FaceLook face;
  face.eyeSize = l.girl ? 1.0f : 0.8f;
  face.brows = Mul(l.hair, 0.8f);
  if (l.head == K::Tomato) {
    Solid(s, head, "Tomato", Shape::Ball, {0, 0.17f, 0}, {0.42f, 0.38f, 0.42f}, "tomato", Rgb(0xe0302a));
    // Each leaf is a bar through the centre with two ends, so five bars turned by 36 degrees each
    // (0 to 144) give ten evenly spaced tips.
    for (int i = 0; i < 5; ++i)
      Solid(s, head, "Calyx", Shape::Box, {0, 0.36f, 0}, {0.04f, 0.02f, 0.16f}, "leaf", Rgb(0x2f8a2a),
            {0, i * 36.0f, 0});
    BuildFace(s, head, {0, 0.18f, 0.215f}, 0.3f, face);
    return;
  }
  if (l.head == K::Bear || l.head == K::Deer) {
    Color fur = l.head == K::Bear ? Rgb(0x7a4a2a) : Rgb(0xb07a48);
    Solid(s, head, "AnimalHead", Shape::Ball, {0, 0.17f, 0}, {0.44f, 0.4f, 0.42f}, "fur", fur);
    Solid(s, head, "Snout", Shape::Ball, {0, 0.11f, 0.19f}, {0.18f, 0.13f, 0.14f}, "muzzle", Rgb(0xe8cfae));
    Solid(s, head, "Nose", Shape::Ball, {0, 0.14f, 0.26f}, {0.07f, 0.05f, 0.05f}, "nose", kBlack);
    if (l.head == K::Bear) {
      for (int side = -1; side <= 1; side += 2)
        Solid(s, head, "Ear", Shape::Ball, {side * 0.16f, 0.36f, -0.02f}, {0.13f, 0.13f, 0.07f}, "fur", fur);
    } else {
      for (int side = -1; side <= 1; side += 2) {
        Solid(s, head, "Ear", Shape::Ball, {side * 0.22f, 0.28f, -0.02f}, {0.16f, 0.07f, 0.05f}, "fur", fur);
        // The node carries the outward lean of 25 degrees, so beam and tine are placed as if the
        // antler stood upright. The tine's own 50 degrees add to it, 75 in all.
        Transform* antler = Node(s, head, "Antler", {side * 0.1f, 0.35f, -0.02f}, {0, 0, side * -25.0f});
        Solid(s, antler, "Beam", Shape::Cylinder, {0, 0.14f, 0}, {0.035f, 0.28f, 0.035f}, "antler", Rgb(0xd9c29a));
        Solid(s, antler, "Tine", Shape::Cylinder, {side * 0.05f, 0.14f, 0}, {0.03f, 0.14f, 0.03f}, "antler",
              Rgb(0xd9c29a), {0, 0, side * -50.0f});
      }
    }
    face.eyeSize = 0.7f;
    face.brow = false;
    BuildFace(s, head, {0, 0.2f, 0.205f}, 0.26f, face);
    return;
  }
  // The head bone still exists for this kind, since BuildHumanoid has already made it; it just
  // carries no shapes.
  if (l.head == K::None) return;
  Solid(s, head, "HeadPart", Shape::Ball, {0, 0.17f, 0}, Vec3{0.34f, 0.36f, 0.33f} * hs, "skin", l.skin);
  for (int side = -1; side <= 1; side += 2)
    Solid(s, head, "EarPart", Shape::Ball, {side * 0.17f, 0.15f, 0}, {0.05f, 0.08f, 0.05f}, "skin", l.skin);
  BuildFace(s, head, {0, 0.16f, 0.166f}, 0.28f, face);
  if (l.sunglasses) {
    Solid(s, head, "Sunglasses", Shape::Box, {0, 0.19f, 0.17f}, {0.3f, 0.07f, 0.03f}, "glasses", Rgb(0x101014));
  }
  BuildHair(s, head, l, hs);
  // Rarity marks pile up rather than replace each other: a girl of rarity 4 gets this bow, the
  // crown and the halo here, and the cape and wings in BuildHumanoid.
  if (l.rarity >= 1 && l.girl)
    Solid(s, head, "HairBow", Shape::Box, {0.12f, 0.33f, -0.06f}, {0.16f, 0.08f, 0.05f}, "ribbon", l.accent,
          {0, 0, 20});
  if (l.rarity >= 3) {
    Transform* crown = Node(s, head, "Crown", {0, 0.4f, -0.02f});
    Solid(s, crown, "Band", Shape::Cylinder, {0, 0, 0}, {0.2f, 0.06f, 0.2f}, "gold", Rgb(0xf2c230));
    // 1.2566 is a fifth of a full turn in radians, so the five points are evenly spaced, the first
    // at the front. Their radius of 0.09 keeps them on the band, whose own radius is 0.1.
    for (int i = 0; i < 5; ++i)
      Solid(s, crown, "Point", Shape::Cone, {0.09f * std::sin(i * 1.2566f), 0.06f, 0.09f * std::cos(i * 1.2566f)},
            {0.05f, 0.08f, 0.05f}, "gold", Rgb(0xf2c230));
  }
  if (l.rarity >= 4)
    Glow(s, head, "Halo", Shape::Disc, {0, 0.56f, -0.05f}, {0.36f, 0.015f, 0.36f}, Rgb(0xfff2a0, 1.4f), {-12, 0, 0});
}

}  // namespace

// Works in layers, each overriding the one before: character, outfit words, the outfit's default
// colours, variant numbers, colour word, rarity. "Honoka_swimwear_red" starts as a sailor outfit,
// becomes swimwear in navy, and ends with a red top. A name that matches nothing is no error; it
// becomes a girl in a cardigan.
HumanLook DecodeHumanName(std::string_view n) {
  HumanLook l;
  using H = HumanLook::Hair;
  using O = HumanLook::Outfit;
  // Remainders of the hash vary hair and casual clothes between names without a table entry, so
  // renaming an avatar can change its look.
  uint32_t hash = NameHash(n);
  bool boy = Has(n, "m01") || Has(n, "Male") || Has(n, "Bodyguard");
  l.girl = !boy;
  // Characters: hair style and colour, default outfit.
  if (Has(n, "Satomi") || Has(n, "satomi")) {
    l.hairStyle = H::Long, l.hair = Rgb(0x1c1820), l.outfit = O::Blazer, l.accent = Rgb(0xd8353a);
  } else if (Has(n, "Honoka")) {
    l.hairStyle = H::SidePony, l.hair = Rgb(0xc8742e), l.outfit = O::Sailor, l.accent = Rgb(0xe8506a);
  } else if (Has(n, "Aoi")) {
    l.hairStyle = H::TwinTails, l.hair = Rgb(0x4a86d8), l.outfit = O::Uniform, l.accent = Rgb(0xf2c230);
  } else if (Has(n, "Bodyguard")) {
    l.hairStyle = H::Buzz, l.hair = Rgb(0x141414), l.outfit = O::Suit, l.sunglasses = true;
    // BuildHumanAvatar adds the chest muscle above a build of 1.2, so 1.25 gets it and 1.15 does
    // not. Keep the two values on either side of that limit.
    l.build = Has(n, "_02") ? 1.25f : 1.15f;
    l.height = Has(n, "_02") ? 1.1f : 1.05f;
    l.skin = Has(n, "_02") ? Rgb(0x8a5a3a) : Rgb(0xe8c0a0);
  } else if (boy) {
    l.hairStyle = H::Short, l.hair = hash % 3 == 0 ? Rgb(0x5a3a22) : Rgb(0x1e1a18), l.outfit = O::Gakuran;
    l.height = 1.04f;
  } else {
    l.hairStyle = hash % 2 ? H::Ponytail : H::Bob, l.hair = hash % 3 ? Rgb(0x6a3e22) : Rgb(0x2a2020),
    l.outfit = O::Cardigan;
  }
  // Changes the style alone; the hair colour chosen for the character stays.
  if (Has(n, "twinteil")) l.hairStyle = H::TwinTails;
  if (Has(n, "kiseizyuu")) l.parasite = true;
  // Outfits by word.
  if (Has(n, "blazer")) l.outfit = O::Blazer;
  // These are separate tests, not an else chain, so a name with two outfit words takes the one
  // tested last: "uniform" together with "jersey" gives the jersey.
  if (Has(n, "Sailor")) l.outfit = O::Sailor;
  if (Has(n, "uniform")) l.outfit = O::Uniform;
  if (Has(n, "schoolwear")) l.outfit = boy ? O::Gakuran : O::Cardigan;
  if (Has(n, "swimwear")) l.outfit = O::Swim;
  if (Has(n, "bathtowel")) l.outfit = O::BathTowel;
  if (Has(n, "casualwear")) l.outfit = O::Casual;
  if (Has(n, "jersey")) l.outfit = O::Jersey;
  if (Has(n, "gymclothes")) l.outfit = O::Gym;
  // Comes after the outfit words and so overrides them: a "Male" name without "schoolwear" ends in
  // casual clothes. Boys known by "m01" alone keep the outfit found above.
  if (Has(n, "Male") && !Has(n, "schoolwear")) l.outfit = O::Casual;
  if (Has(n, "tomato")) l.head = HumanLook::HeadKind::Tomato;
  // Default colours of each outfit, then the variant numbers and colour words.
  switch (l.outfit) {
    // Runs once the outfit is final, because each case overwrites top and bottom. The swim case
    // also reads girl and skin, so both must be set by now.
    case O::Blazer: l.top = kNavy, l.bottom = Rgb(0x4a4f6a); break;
    case O::Sailor: l.top = kWhite, l.bottom = kNavy; break;
    case O::Gakuran: l.top = Rgb(0x1c1c26), l.bottom = Rgb(0x1c1c26); break;
    case O::Cardigan: l.top = Rgb(0xe6d2a8), l.bottom = Rgb(0x5a4a78); break;
    case O::Uniform: l.top = Rgb(0xf0f0f4), l.bottom = Rgb(0x2e3e6e); break;
    case O::Swim: l.top = l.girl ? kNavy : l.skin, l.bottom = kNavy; break;
    case O::BathTowel: l.top = Rgb(0xf6f6f6), l.bottom = Rgb(0xf6f6f6); break;
    case O::Casual: l.top = hash % 2 ? Rgb(0xe8a23a) : Rgb(0x3aa86a), l.bottom = Rgb(0x3a5a8a); break;
    case O::Jersey: l.top = Rgb(0x2a5ad0), l.bottom = Rgb(0x2a5ad0); break;
    case O::Gym: l.top = kWhite, l.bottom = Rgb(0xc8283a); break;
    case O::Suit: l.top = Rgb(0x16161a), l.bottom = Rgb(0x16161a); break;
    // No rule above selects this outfit; a look that has it keeps the colours it came with.
    case O::BearSuit: break;
  }
  if (Has(n, "_220")) l.bottom = Rgb(0x8a2a3a);  // the red-check skirt of that blazer line
  // A variant number sets a single colour. The colour word comes later and replaces the top, so
  // "_400_red" ends up red.
  if (Has(n, "_400")) l.top = Rgb(0x2a3a5a);
  if (Has(n, "_020")) l.accent = Rgb(0x2a9a5a);
  if (Has(n, "_420")) l.top = Rgb(0x6a6a72);
  if (Has(n, "_01_l")) l.top = Rgb(0xd04a6a);
  Color c;
  if (ColourWord(n, &c)) {
    l.top = c;
    // Sailor and uniform tops stay white, and the colour moves to the skirt or trousers and the
    // ribbon. "Honoka_Sailor_blue" gets a white top, a darker blue bottom and a blue scarf.
    if (l.outfit == O::Sailor || l.outfit == O::Uniform) l.bottom = Mul(c, 0.7f), l.top = kWhite, l.accent = c;
  }
  l.rarity = Rarity(n);
  // Set after the colour word, so gold wins over it from SSR upwards.
  if (l.rarity >= 3) l.accent = Rgb(0xf2c230);
  return l;
}

void BuildHumanoid(Scene& s, Transform* parent, const HumanLook& l) {
  using O = HumanLook::Outfit;
  const float w = l.build;
  Transform* root = Node(s, parent, "Root");
  // Scaling here resizes bones and parts together and keeps the soles near the ground. The build
  // factor, in contrast, widens single parts and leaves their heights alone.
  root->SetLocalScale(Vec3::One() * l.height);
  Transform* hips = Node(s, root, "J_Bip_C_Hips", {0, 0.9f, 0});
  Transform* spine = Node(s, hips, "J_Bip_C_Spine", {0, 0.1f, 0});
  Transform* chest = Node(s, spine, "J_Bip_C_Chest", {0, 0.13f, 0});
  Transform* upper = Node(s, chest, "J_Bip_C_UpperChest", {0, 0.1f, 0});
  Transform* neck = Node(s, upper, "J_Bip_C_Neck", {0, 0.14f, 0});
  Transform* head = Node(s, neck, "J_Bip_C_Head", {0, 0.07f, 0});
  // The hips are the one body without a joint, the free end from which the ragdoll hangs. Chest,
  // neck, shoulders, hands and feet get no body and simply follow their parent bone.
  Body(hips->gameObject(), false, {}, {});
  Body(spine->gameObject(), true, {-25, -20, -15}, {35, 20, 15});
  Body(head->gameObject(), true, {-35, -50, -25}, {35, 50, 25});
  bool bareArms = l.outfit == O::Swim || l.outfit == O::BathTowel || l.outfit == O::Gym;
  bool bareLegs = l.girl || l.outfit == O::Swim || l.outfit == O::Gym || l.outfit == O::BathTowel;
  Color sleeve = bareArms ? l.skin : l.top;
  // Torso and lower body.
  Solid(s, hips, "Pelvis", Shape::Capsule, {0, 0.02f, 0}, Vec3{0.3f * w, 0.2f, 0.2f}, "legs",
        l.outfit == O::Swim && !l.girl ? l.bottom : (l.girl ? l.bottom : l.bottom));
  // Boys in swimwear show skin on belly and torso whatever top colour the look carries.
  Solid(s, spine, "Belly", Shape::Capsule, {0, 0.06f, 0}, Vec3{0.26f * w, 0.22f, 0.17f}, "body",
        l.outfit == O::Swim && !l.girl ? l.skin : l.top);
  Solid(s, chest, "Torso", Shape::Capsule, {0, 0.1f, 0}, Vec3{0.32f * w, 0.32f, 0.2f}, "body",
        l.outfit == O::Swim && !l.girl ? l.skin : l.top);
  Limb(s, neck, "NeckPart", {0, 0.07f, 0}, 0.04f, "skin", l.skin);
  // The skirt is decided by exclusion: a newly added outfit gives girls a skirt unless it is
  // listed here.
  if (l.girl && l.outfit != O::Swim && l.outfit != O::Gym && l.outfit != O::BathTowel && l.outfit != O::Jersey &&
      l.outfit != O::Casual)
    Solid(s, hips, "Skirt", Shape::Cone, {0, -0.08f, 0}, Vec3{0.46f * w, 0.3f, 0.38f}, "skirt", l.bottom);
  switch (l.outfit) {
    case O::Blazer:
      Solid(s, upper, "Shirt", Shape::Box, {0, 0.04f, 0.09f}, {0.1f, 0.2f, 0.04f}, "shirt", kWhite);
      Solid(s, upper, l.girl ? "Ribbon" : "Tie", Shape::Box, {0, 0.08f, 0.115f},
            l.girl ? Vec3{0.14f, 0.06f, 0.03f} : Vec3{0.05f, 0.2f, 0.02f}, "ribbon", l.accent);
      for (int side = -1; side <= 1; side += 2)
        Solid(s, upper, "Lapel", Shape::Box, {side * 0.07f, 0.06f, 0.1f}, {0.05f, 0.18f, 0.03f}, "body",
              Mul(l.top, 0.8f), {0, 0, side * 12.0f});
      break;
    case O::Sailor:
      Solid(s, upper, "SailorCollar", Shape::Box, {0, 0.1f, -0.07f}, {0.34f * w, 0.04f, 0.2f}, "collar",
            Mul(l.bottom, 1.1f), {8, 0, 0});
      Solid(s, upper, "Scarf", Shape::Cone, {0, 0.02f, 0.11f}, {0.1f, 0.12f, 0.04f}, "ribbon", l.accent, {180, 0, 0});
      break;
    case O::Gakuran:
      Solid(s, upper, "Collar", Shape::Cylinder, {0, 0.18f, 0}, {0.16f, 0.06f, 0.15f}, "body", l.top);
      for (int i = 0; i < 4; ++i)
        Solid(s, i < 2 ? upper : chest, "Button", Shape::Ball,
              {0, i < 2 ? 0.12f - i * 0.1f : 0.1f - (i - 2) * 0.1f, 0.1f}, {0.03f, 0.03f, 0.02f}, "gold",
              Rgb(0xf2c230));
      break;
    case O::Cardigan:
    case O::Uniform:
      Solid(s, upper, "Collar", Shape::Box, {0, 0.14f, 0.07f}, {0.16f, 0.05f, 0.05f}, "shirt", kWhite);
      Solid(s, upper, "Tie", Shape::Box, {0, 0.06f, 0.11f}, {0.05f, 0.17f, 0.02f}, "ribbon", l.accent);
      break;
    case O::BathTowel:
      Solid(s, chest, "Towel", Shape::Cylinder, {0, 0.05f, 0}, Vec3{0.36f * w, 0.44f, 0.24f}, "body", l.top);
      break;
    case O::Jersey:
      for (int side = -1; side <= 1; side += 2)
        Solid(s, chest, "Stripe", Shape::Box, {side * 0.1f, 0.1f, 0.1f}, {0.03f, 0.32f, 0.02f}, "stripe", kWhite);
      break;
    case O::Gym:
      Solid(s, chest, "NameTag", Shape::Box, {0.0f, 0.14f, 0.1f}, {0.12f, 0.06f, 0.02f}, "tag", kWhite);
      break;
    case O::Suit:
      Solid(s, upper, "Shirt", Shape::Box, {0, 0.06f, 0.095f}, {0.1f, 0.2f, 0.03f}, "shirt", kWhite);
      Solid(s, upper, "Tie", Shape::Box, {0, 0.05f, 0.115f}, {0.04f, 0.2f, 0.02f}, "ribbon", Rgb(0x8a1a20));
      break;
    // These outfits have no trim; the colours of the body parts are all there is to see.
    case O::Swim:
    case O::Casual:
    case O::BearSuit: break;
  }
  // At SR the cape takes the look's accent; from SSR it has a fixed red, since the accent is gold
  // by then for decoded names.
  if (l.rarity >= 2) {
    Solid(s, upper, "Cape", Shape::Box, {0, -0.12f, -0.14f}, {0.42f * w, 0.7f, 0.03f}, "cape",
          l.rarity >= 3 ? Rgb(0xb01830) : Mul(l.accent, 0.9f), {8, 0, 0});
  }
  if (l.rarity >= 4)
    for (int side = -1; side <= 1; side += 2)
      Glow(s, upper, "Wing", Shape::Ball, {side * 0.25f, 0.05f, -0.2f}, {0.4f, 0.5f, 0.05f}, Rgb(0xfff8e0, 1.25f),
           {0, side * 25.0f, side * -30.0f});
  // The three balls are nested so that each shows in front of the last: their front faces lie at z
  // 0.09, 0.1 and 0.11.
  if (l.parasite) {
    Solid(s, upper, "Parasite", Shape::Ball, {0.2f, 0.22f, 0.02f}, {0.14f, 0.16f, 0.14f}, "parasite", Rgb(0x6ad04a));
    Solid(s, upper, "ParasiteEye", Shape::Ball, {0.2f, 0.26f, 0.085f}, {0.07f, 0.08f, 0.03f}, "eye", kWhite);
    Solid(s, upper, "ParasitePupil", Shape::Ball, {0.2f, 0.26f, 0.1f}, {0.035f, 0.04f, 0.02f}, "eye", kBlack);
  }
  BuildHead(s, head, l);
  // Arms, hands and legs.
  for (int side = -1; side <= 1; side += 2) {
    // Left is the negative x side; the letter goes into the bone names, which the game searches
    // for.
    bool left = side < 0;
    const char* L = left ? "L" : "R";
    Transform* sh = Node(s, upper, std::string("J_Bip_") + L + "_Shoulder", {side * 0.06f, 0.1f, 0});
    Transform* ua = Node(s, sh, std::string("J_Bip_") + L + "_UpperArm", {side * 0.1f * w, 0, 0}, {0, 0, side * 10.0f});
    // The limb's end point equals the offset of the next bone, here -0.26, so the part reaches
    // exactly to the joint. Change both together; the forearm and the legs follow the same rule.
    Limb(s, ua, "UpperArmPart", {0, -0.26f, 0}, 0.045f * w, "body", sleeve);
    Transform* la = Node(s, ua, std::string("J_Bip_") + L + "_LowerArm", {0, -0.26f, 0});
    // Cardigan, uniform and casual wear have short sleeves: the upper arm is cloth and the forearm
    // is skin.
    Limb(s, la, "LowerArmPart", {0, -0.24f, 0}, 0.04f * w, "body",
         l.outfit == O::Cardigan || l.outfit == O::Uniform || l.outfit == O::Casual ? l.skin : sleeve);
    // The hand's own axes: +X runs from the wrist towards the thumb, so a held grip (along the
    // weapon's +Z) stands upright out of the fist.
    Transform* hand = Node(s, la, std::string("J_Bip_") + L + "_Hand", {0, -0.24f, 0}, {0, 0, side * 90.0f});
    Solid(s, hand, "HandPart", Shape::Ball, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, "skin", l.skin);
    Body(ua->gameObject(), true, {-80, -30, -70}, {80, 30, 70});
    // The elbow is nearly a hinge: a wide range about X and little on the other axes. The knee
    // below is built alike but bends the opposite way, hence -100 to 5 here and -5 to 110 there.
    Body(la->gameObject(), true, {-100, -10, -10}, {5, 10, 10});
    Color legColour = bareLegs ? l.skin : l.bottom;
    Transform* ul = Node(s, hips, std::string("J_Bip_") + L + "_UpperLeg", {side * 0.09f * w, -0.05f, 0});
    Limb(s, ul, "UpperLegPart", {0, -0.4f, 0}, 0.065f * w, "legs", legColour);
    Transform* ll = Node(s, ul, std::string("J_Bip_") + L + "_LowerLeg", {0, -0.4f, 0});
    // Girls wear dark stockings below the knee except in swimwear or a towel, so in gym clothes
    // the thigh is skin and the lower leg is dark.
    Limb(s, ll, "LowerLegPart", {0, -0.4f, 0.02f}, 0.05f * w, "legs",
         l.girl && l.outfit != O::Swim && l.outfit != O::BathTowel ? Rgb(0x1e2230) : legColour);
    Transform* foot = Node(s, ll, std::string("J_Bip_") + L + "_Foot", {0, -0.4f, 0.02f});
    // Swimwear and towel go barefoot, shown by giving the foot the skin colour.
    Solid(s, foot, "FootPart", Shape::Box, {0, -0.02f, 0.05f}, {0.1f * w, 0.07f, 0.2f}, "shoes",
          l.outfit == O::Swim || l.outfit == O::BathTowel ? l.skin : l.shoes);
    Body(ul->gameObject(), true, {-90, -20, -40}, {40, 20, 40});
    Body(ll->gameObject(), true, {-5, -5, -5}, {110, 5, 5});
  }
}

GameObject* BuildHumanAvatar(Scene& s, std::string_view path, const HumanLook& look) {
  GameObject* fig = Root(s, path);
  BuildHumanoid(s, &fig->transform(), look);
  // Find needs the finished skeleton, so this must follow BuildHumanoid. If a bone in the path is
  // renamed, the lookup yields null and the muscle is left out without an error.
  if (look.outfit == HumanLook::Outfit::Suit && look.build > 1.2f)  // the big bodyguard flexes his chest
    if (Transform* chest = fig->transform().Find("Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest")) {
      auto* m = chest->gameObject()->AddComponent<Anime_muscle>();
      m->_n = 1.12f;
    }
  // The paths start below the template root and are stored as plain text, so nothing here checks
  // them against the bones.
  auto* marker = fig->AddComponent<PrefabData>();
  marker->_headPath = "Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/J_Bip_C_Neck/J_Bip_C_Head";
  marker->_neckPath = "Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/J_Bip_C_Neck";
  AddHumanClips(*fig->AddComponent<Animation>());
  return fig;
}

}  // namespace qv::fig
