/*
 * Assembles weapons, worn head items, a chest and orbiting objects from the kit's solids, picking
 * shapes by words in the item's name. BuildWeapon makes a root and passes it with the name to the
 * builder of the first matching row of kWeaponFamilies; the builders report nothing, and a root
 * still without children is the sign that no shape fitted, so it is destroyed and null returned.
 * BuildOrbiter wraps a creature or a BuildWeapon result in a root of its own. Long held items run
 * along +Z from a grip near the origin, wide along Y and thin along X.
 */
#include "content/figure_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/components/tween_components.h"
#include "content/figure_creatures.h"
#include "content/figure_face.h"
#include "content/figure_kit.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace qv::fig {

namespace {

constexpr Color kWood = Rgb(0xa8743a), kSteel = Rgb(0xc8ccd4), kDark = Rgb(0x2a2a30), kGold = Rgb(0xf2c230),
                kLeather = Rgb(0x5a3a22);

// The blade colour a word in the name asks for; glowing for lava, frost and electric blades.
Color BladeColour(std::string_view n, bool* glow) {
  struct W {
    const char* word;
    uint32_t rgb;
    bool glow;
  };
  // The first row whose word occurs in the name wins, so the order settles names with two words:
  // one with both Gold and Red comes out gold. The search is case-sensitive, and a lower-case gold
  // does not match here.
  static const W words[] = {{"Lava", 0xff5a10, true},     {"Frost", 0x9ae8ff, true},   {"Electric", 0x7ad8ff, true},
                            {"Bronze", 0xcd8a3a, false},  {"Gold", 0xf2c230, false},   {"Yellow", 0xf2e040, false},
                            {"Orange", 0xf28a20, false},  {"Red", 0xd8302a, false},    {"Purple", 0x9a4ad8, false},
                            {"Blue", 0x3a7ae8, false},    {"Green", 0x3ab84a, false},  {"White", 0xf4f4f8, false},
                            {"sakurabi", 0xf8a8c8, true}, {"Rune", 0x6ab8ff, false},   {"Jeweled", 0x4ae0c0, false},
                            {"buki_k", 0x1a1a22, false},  {"buki_w", 0xf8f8ff, false}, {"Epic", 0xb05ae8, false}};
  for (const W& w : words)
    if (Has(n, w.word)) {
      *glow = w.glow;
      // Scaling by 1.35 lifts the strong channels above 1, which the kit treats as brighter than
      // white: Lava's red of 255 becomes 1.35, its green of 90 about 0.48.
      return w.glow ? Rgb(w.rgb, 1.35f) : Rgb(w.rgb);
    }
  *glow = false;
  return kSteel;
}

// Reads all digits of the name as one number, wherever they stand: Sword_2H_05 gives 205, and a
// name without digits 0. Callers use it through a remainder or a threshold to vary the shape, so
// renumbering an item can change its looks. Very long numbers wrap, being unsigned.
uint32_t Num(std::string_view n) {
  uint32_t v = 0;
  for (char c : n)
    if (c >= '0' && c <= '9') v = v * 10 + static_cast<uint32_t>(c - '0');
  return v;
}

GameObject* Part(Scene& s, Transform* p, const char* name, Shape sh, Vec3 pos, Vec3 size, const char* mat, Color c,
                 Vec3 e = {}) {
  return Solid(s, p, name, sh, pos, size, mat, c, e);
}

// The cylinder stands along Y, and the 90 degrees about X lay it along Z. Sizes are in the solid's
// own axes, before the turn, hence the length in second place. The grip is centred on the origin
// and reaches len / 2 to either side.
void Grip(Scene& s, Transform* w, float len, Color c = kLeather) {
  Part(s, w, "Grip", Shape::Cylinder, {0, 0, 0}, {0.05f, len, 0.05f}, "grip", c, {90, 0, 0});
}

// Settles colour, length and width from the name first, then builds the grip, guard, pommel and
// blade that all swords have, then adds extras for particular words. The extras are separate
// tests, not alternatives, so a name with several of the words collects them all.
void Sword(Scene& s, Transform* w, std::string_view n) {
  bool glow = false;
  Color blade = BladeColour(n, &glow);
  uint32_t v = Num(n);
  // Katana-like blades: long and slim with a round guard.
  const bool slim = Has(n, "Katana") || Has(n, "sakurabi");
  // The first matching word fixes the length. Without one, the number in the name varies it: 5
  // gives 0.8 + 0.03 * 5 = 0.95 here and 0.09 + 0.012 * 1 = 0.102 for the width below. The
  // remainders keep the ranges at 0.8 to 1.01 and 0.09 to 0.126.
  float len = Has(n, "Dagger")    ? 0.4f
              : Has(n, "Espadon") ? 1.3f
              : slim              ? 0.95f
              : Has(n, "Rune")    ? 1.0f
              : Has(n, "buki_")   ? 0.6f
                                  : 0.8f + 0.03f * static_cast<float>(v % 8);
  float width = slim                ? 0.045f
                : Has(n, "Dagger")  ? 0.07f
                : Has(n, "Rune")    ? 0.14f
                : Has(n, "buki_")   ? 0.2f
                : Has(n, "Jeweled") ? 0.07f
                                    : 0.09f + 0.012f * static_cast<float>(v % 4);
  bool wooden = Has(n, "Bokuto");
  // A wooden sword overrides the colour and the glow found in its name, so this has to follow
  // BladeColour and come before the blade is built, where glow chooses the unlit material.
  if (wooden) blade = kWood, glow = false;
  Grip(s, w, slim || wooden ? 0.26f : 0.18f, slim ? Rgb(0x2a2a5a) : kLeather);
  // The long grip ends at z 0.13, where the round guard begins; the short one ends at 0.09, inside
  // the crossguard's 0.075 to 0.125. The wide crossguard goes to numbers divisible by 3, which
  // takes in names without a number, as Num gives 0.
  if (slim || wooden)
    Part(s, w, "Tsuba", Shape::Cylinder, {0, 0, 0.14f}, {0.12f, 0.02f, 0.12f}, "metal", kGold, {90, 0, 0});
  else
    Part(s, w, "Guard", Shape::Box, {0, 0, 0.1f}, {0.06f, v % 3 == 0 ? 0.32f : 0.24f, 0.05f}, "metal",
         Has(n, "Gold") ? kGold : Rgb(0x8a6a3a));
  Part(s, w, "Pommel", Shape::Ball, {0, 0, -0.11f}, {0.06f, 0.06f, 0.06f}, "metal",
       Has(n, "Jeweled") ? Rgb(0xe02a6a) : kGold);
  float z0 = 0.12f;
  if (glow) Glow(s, w, "Blade", Shape::Box, {0, 0, z0 + len * 0.5f}, {0.025f, width, len}, blade);
  else Part(s, w, "Blade", Shape::Box, {0, 0, z0 + len * 0.5f}, {0.025f, width, len}, wooden ? "wood" : "metal", blade);
  if (glow) Glow(s, w, "Tip", Shape::Cone, {0, 0, z0 + len + 0.05f}, {0.025f, 0.1f, width * 0.99f}, blade, {90, 90, 0});
  else
    Part(s, w, "Tip", Shape::Cone, {0, 0, z0 + len + 0.05f}, {0.025f, 0.1f, width * 0.99f}, "metal", blade,
         {90, 90, 0});
  if (v >= 10)  // the later swords' quillons curl towards the blade
    for (int side = -1; side <= 1; side += 2)
      Part(s, w, "Quillon", Shape::Cone, {0, side * 0.17f, 0.15f}, {0.05f, 0.12f, 0.05f}, "metal",
           Has(n, "Gold") ? kGold : Rgb(0x8a6a3a), {-side * 30.0f, 0, 0});
  // The stones sit off the blade's middle and bulge from its +X face: they reach x 0.035, while
  // the blade's surface lies at 0.0125.
  if (Has(n, "Jeweled"))  // a row of stones up the blade
    for (int i = 0; i < 3; ++i)
      Glow(s, w, "Jewel", Shape::Ball, {0.015f, 0, z0 + 0.12f + i * 0.16f}, {0.04f, 0.05f, 0.05f},
           i == 1 ? Rgb(0xe02a6a, 1.3f) : Rgb(0x4ae0c0, 1.3f));
  if (Has(n, "Rune"))  // glowing runes down the broad blade
    for (int i = 0; i < 4; ++i)
      Glow(s, w, "Rune", Shape::Box, {0.015f, 0, z0 + 0.15f + i * 0.2f}, {0.01f, 0.07f, 0.03f + 0.02f * (i % 2)},
           Rgb(0x8ad8ff, 1.4f));
  // Nothing is cut out: a dark cylinder 0.03 long crosses the blade, which is 0.025 thick, and
  // shows as a spot on both faces.
  if (Has(n, "buki_"))  // the cleaver's hole near its back
    Part(s, w, "Hole", Shape::Cylinder, {0, width * 0.25f, z0 + len * 0.8f}, {0.06f, 0.03f, 0.06f}, "metal", kDark,
         {0, 0, 90});
  if (Has(n, "Electric"))  // a bolt zigzagging along the edge
    for (int i = 0; i < 4; ++i)
      Glow(s, w, "Bolt", Shape::Box, {0, width * 0.6f, z0 + 0.15f + i * 0.18f}, {0.02f, 0.03f, 0.16f}, blade,
           {i % 2 ? 30.0f : -30.0f, 0, 0});
  if (Has(n, "sakurabi"))  // petals drifting round the blade
    for (int i = 0; i < 5; ++i)
      Glow(s, w, "Petal", Shape::Ball, {0.05f * std::cos(i * 2.5f), 0.06f * std::sin(i * 2.5f), z0 + 0.2f + i * 0.16f},
           {0.05f, 0.03f, 0.05f}, Rgb(0xffc8dc, 1.3f));
  if (Has(n, "Lava") || Has(n, "Frost"))
    for (int i = 0; i < 3; ++i)
      Glow(s, w, "Spark", Shape::Ball, {0, (i - 1) * width * 0.9f, z0 + len * (0.3f + 0.25f * i)},
           Vec3{1, 1, 1} * width * 0.7f, Mul(blade, 1.1f));
}

// The haft reaches from z -0.15 to pole - 0.15 whatever its length, so the origin keeps the same
// place on it, and the head is placed from pole: 0.7 puts the haft's end at 0.55 and the head's
// middle at 0.45.
void Axe(Scene& s, Transform* w, std::string_view n) {
  bool glow = false;
  // Epic is tested ahead of BladeColour, whose own Epic row has another purple and comes last,
  // after the plain colour words.
  Color head = Has(n, "Epic") ? Rgb(0x9a4ad8) : BladeColour(n, &glow);
  float pole = Has(n, "Bardiche") ? 1.5f : Has(n, "2H") || Has(n, "Brigand") ? 1.0f : 0.7f;
  Part(s, w, "Haft", Shape::Cylinder, {0, 0, pole * 0.5f - 0.15f}, {0.05f, pole, 0.05f}, "wood", kWood, {90, 0, 0});
  if (Has(n, "Kama")) {  // the sickle: a curved blade across the top
    Part(s, w, "Blade", Shape::Box, {0, 0.14f, pole - 0.17f}, {0.02f, 0.3f, 0.07f}, "metal", kSteel, {-15, 0, 0});
    Part(s, w, "BladeTip", Shape::Cone, {0, 0.32f, pole - 0.24f}, {0.02f, 0.12f, 0.06f}, "metal", kSteel, {0, 0, -110});
    return;
  }
  // The head's sizes follow from this one: at 0.3 the AxeHead covers y 0.015 to 0.255 and is 0.135
  // long in z, and the Flare centred on its outer end is 0.285 long, which makes the widening
  // edge.
  float size = Has(n, "2H") || Has(n, "Bardiche") ? 0.42f : 0.3f;
  // The head: a socket on the haft and a blade that flares towards its cutting edge.
  Part(s, w, "Socket", Shape::Box, {0, 0.02f, pole - 0.25f}, {0.07f, 0.1f, 0.14f}, "metal", Mul(head, 0.7f));
  Part(s, w, "AxeHead", Shape::Box, {0, size * 0.45f, pole - 0.25f}, {0.035f, size * 0.8f, size * 0.45f}, "metal",
       head);
  Part(s, w, "Flare", Shape::Box, {0, size * 0.85f, pole - 0.25f}, {0.03f, size * 0.12f, size * 0.95f}, "metal",
       Mul(head, 1.15f));
  // The back blade stops 0.05 * size short of the middle, as the front one does on its side; the
  // Socket, from y -0.03 to 0.07, closes the gap.
  if (Has(n, "2H") || Has(n, "Brigand"))
    Part(s, w, "BackBlade", Shape::Box, {0, -size * 0.35f, pole - 0.25f}, {0.04f, size * 0.6f, size * 0.6f}, "metal",
         head);
}

// Tries the kinds of head in turn and returns after the first that fits: toy hammer, block,
// flanged mace, and the spiked ball for the rest. A name with both Stone and Epic is therefore a
// block.
void Mace(Scene& s, Transform* w, std::string_view n) {
  bool toy = Has(n, "pikohan");
  float pole = Has(n, "2H") || Has(n, "Stone") || Has(n, "Rocket") ? 1.0f : 0.65f;
  Color shaft = toy ? Rgb(0xf2d030) : Has(n, "Stone") ? kWood : Rgb(0x6a6a72);
  // The shaft ends at pole - 0.12, and the heads must reach back that far. The tightest fit is the
  // 0.22 ball, whose underside is at pole - 0.121, so a smaller r would leave the head floating.
  Part(s, w, "Shaft", Shape::Cylinder, {0, 0, pole * 0.5f - 0.12f}, {0.055f, pole, 0.055f}, "wood", shaft, {90, 0, 0});
  if (toy) {  // the squeaky toy hammer: red bellows with yellow caps
    Part(s, w, "Bellows", Shape::Cylinder, {0, 0, pole - 0.05f}, {0.22f, 0.42f, 0.22f}, "toy", Rgb(0xe8282a),
         {0, 0, 90});
    for (int side = -1; side <= 1; side += 2)
      Part(s, w, "Cap", Shape::Cylinder, {0, side * 0.22f, pole - 0.05f}, {0.24f, 0.04f, 0.24f}, "toy", Rgb(0xf2d030),
           {0, 0, 90});
    return;
  }
  if (Has(n, "Stone") || Has(n, "Rocket")) {
    Color c = Has(n, "Stone") ? Rgb(0x8a8a80) : Rgb(0xd8282a);
    Part(s, w, "HammerHead", Shape::Box, {0, 0, pole}, {0.28f, 0.5f, 0.28f}, "stone", c);
    if (Has(n, "Rocket")) {
      Part(s, w, "Nozzle", Shape::Cone, {0, -0.32f, pole}, {0.2f, 0.14f, 0.2f}, "metal", kDark, {0, 0, -90});
      Glow(s, w, "Flame", Shape::Cone, {0, -0.5f, pole}, {0.16f, 0.3f, 0.16f}, Rgb(0xff8a20, 1.4f), {0, 0, 90});
    }
    return;
  }
  Color head = Has(n, "Epic") ? Rgb(0x9a4ad8) : Has(n, "Runic") ? Rgb(0x4a8ad8) : kSteel;
  float r = Has(n, "2H") ? 0.3f : 0.22f;
  if (Has(n, "Epic")) {  // the flanged mace: a crown of blades round the head, a gem on top
    Part(s, w, "MaceHead", Shape::Cylinder, {0, 0, pole}, {r * 0.7f, r * 1.2f, r * 0.7f}, "metal", head, {90, 0, 0});
    // 1.0472 radians is 60 degrees, so place and turn step together. Before its turn a flange's
    // width lies along Y, that is at 90 degrees; turned by its own angle plus 90 it lies on the
    // radius and reaches from 0.07 to 0.21 out.
    for (int i = 0; i < 6; ++i)
      Part(s, w, "Flange", Shape::Box, {0.14f * std::cos(i * 1.0472f), 0.14f * std::sin(i * 1.0472f), pole},
           {0.02f, 0.14f, r * 1.1f}, "metal", Mul(head, 1.2f), {0, 0, i * 60.0f + 90});
    Glow(s, w, "Gem", Shape::Ball, {0, 0, pole + r * 0.7f}, {0.09f, 0.09f, 0.09f}, Rgb(0xff5ad8, 1.4f));
    return;
  }
  Part(s, w, "MaceHead", Shape::Ball, {0, 0, pole}, {r, r, r * 1.1f}, "metal", head);
  for (int i = 0; i < 6; ++i) {
    // The two tables go in pairs: eul[i] turns the cone's +Y onto dirs[i], for example -90 about Z
    // for +X. There is no entry for -Z, where the shaft enters.
    Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0.7f, 0.7f, 0}};
    Vec3 eul[] = {{0, 0, -90}, {0, 0, 90}, {0, 0, 0}, {180, 0, 0}, {90, 0, 0}, {0, 0, -45}};
    Part(s, w, "Spike", Shape::Cone, Vec3{0, 0, pole} + dirs[i] * r * 0.55f, {0.07f, 0.12f, 0.07f}, "metal",
         Mul(head, 0.8f), eul[i]);
  }
  if (Has(n, "Runic")) Glow(s, w, "Rune", Shape::Box, {0, 0, pole}, {r * 1.02f, 0.03f, r * 0.4f}, Rgb(0x8ad8ff, 1.3f));
}

// Names are sorted from special to general: MagicalGirl first, then three exact names, then
// Arcane, and the orb with claws for whatever is left. The exact names compare the whole string,
// so a longer name beginning with Staff_02 goes on to the later tests.
void Staff(Scene& s, Transform* w, std::string_view n) {
  bool wand = Has(n, "Wand");
  float pole = wand ? 0.45f : 1.3f;
  bool girl = Has(n, "MagicalGirl");
  Color shaft = girl ? Rgb(0xf8a8d8) : Has(n, "gold") ? kGold : Has(n, "Arcane") ? Rgb(0x3a2a5a) : kWood;
  // Pink wins over gold in the line above, so this second test is what turns a MagicalGirl name
  // with _gold golden.
  if (Has(n, "_gold")) shaft = kGold;
  Part(s, w, "Shaft", Shape::Cylinder, {0, 0, pole * 0.5f - 0.2f}, {0.045f, pole, 0.045f}, "wood", shaft, {90, 0, 0});
  Color gem = Has(n, "UR")       ? Rgb(0xfff0a0, 1.5f)
              : girl             ? Rgb(0xff6ab8, 1.3f)
              : Has(n, "Arcane") ? Rgb(0x9a6aff, 1.4f)
                                 : Rgb(0x4ae0ff, 1.3f);
  uint32_t v = Num(n);
  if (girl) {  // a star inside a ring, with little wings
    Part(s, w, "Ring", Shape::Cylinder, {0, 0, pole - 0.1f}, {0.26f, 0.03f, 0.26f}, "metal", kGold, {0, 0, 90});
    for (int i = 0; i < 5; ++i)
      Glow(s, w, "StarPoint", Shape::Cone,
           {0, std::sin(i * 1.2566f) * 0.06f, pole - 0.1f + std::cos(i * 1.2566f) * 0.06f}, {0.05f, 0.1f, 0.03f}, gem,
           {-i * 72.0f, 0, 0});
    // The plain wand has small wings; the gold one a heart under the star; the finest (UR) great
    // wings and a crown.
    const bool ur = Has(n, "UR");
    for (int side = -1; side <= 1; side += 2)
      Part(s, w, "Wing", Shape::Ball, {0, side * (ur ? 0.26f : 0.18f), pole - 0.05f},
           ur ? Vec3{0.03f, 0.3f, 0.18f} : Vec3{0.03f, 0.16f, 0.1f}, "wing", Rgb(0xffffff), {side * 20.0f, 0, 0});
    if (Has(n, "_gold"))
      for (int side = -1; side <= 1; side += 2)
        Glow(s, w, "Heart", Shape::Ball, {0, side * 0.035f, pole - 0.3f}, {0.07f, 0.07f, 0.06f}, Rgb(0xff4a8a, 1.3f),
             {0, 0, side * -35.0f});
    if (ur)
      for (int i = 0; i < 3; ++i)
        Part(s, w, "CrownPoint", Shape::Cone, {0, (i - 1) * 0.07f, pole + 0.1f}, {0.04f, 0.09f, 0.04f}, "metal", kGold,
             {90, 0, 0});
    return;
  }
  const float top = pole - 0.2f;  // the shaft's upper end
  if (n == "Staff_02") {          // the ringed staff: a loop on the top with rings hanging in it
    Part(s, w, "Loop", Shape::Cylinder, {0, 0, top + 0.14f}, {0.3f, 0.03f, 0.3f}, "metal", kSteel, {0, 0, 90});
    for (int i = 0; i < 4; ++i)
      Part(s, w, "Ring", Shape::Cylinder, {0.02f, (i - 1.5f) * 0.06f, top + 0.08f}, {0.08f, 0.015f, 0.08f}, "metal",
           kGold, {0, 0, 90});
    return;
  }
  if (n == "Staff_04") {  // a crystal spike bound to the top
    Glow(s, w, "Crystal", Shape::Cone, {0, 0, top + 0.2f}, {0.12f, 0.36f, 0.12f}, gem, {90, 0, 0});
    Part(s, w, "Binding", Shape::Cylinder, {0, 0, top + 0.03f}, {0.07f, 0.08f, 0.07f}, "metal", kGold, {90, 0, 0});
    return;
  }
  if (n == "Staff_05") {  // the quarterstaff: an orb at each end, bands along it
    for (int end = 0; end < 2; ++end)
      Glow(s, w, "Orb", Shape::Ball, {0, 0, end ? top : -0.2f}, {0.12f, 0.12f, 0.12f}, gem);
    for (int i = 0; i < 3; ++i)
      Part(s, w, "Band", Shape::Cylinder, {0, 0, 0.1f + i * 0.3f}, {0.06f, 0.04f, 0.06f}, "metal", kSteel, {90, 0, 0});
    return;
  }
  if (Has(n, "Arcane")) {  // a crook curling over a hanging orb
    Part(s, w, "Crook", Shape::Cylinder, {0, 0.09f, top}, {0.045f, 0.22f, 0.045f}, "wood", shaft);
    Part(s, w, "CrookTip", Shape::Cone, {0, 0.2f, top - 0.06f}, {0.05f, 0.14f, 0.05f}, "wood", shaft, {90, 0, 0});
    Glow(s, w, "Orb", Shape::Ball, {0, 0.2f, top - 0.19f}, {0.12f, 0.12f, 0.12f}, gem);
    return;
  }
  // The number picks one of three orb sizes: 7 leaves 1, so 0.14 * 1.1 = 0.154.
  Glow(s, w, "Orb", Shape::Ball, {0, 0, pole - 0.08f},
       Vec3{0.14f, 0.14f, 0.14f} * (1 + 0.1f * static_cast<float>(v % 3)), gem);
  for (int i = 0; i < 3; ++i)
    Part(s, w, "Claw", Shape::Cone, {std::sin(i * 2.094f) * 0.07f, std::cos(i * 2.094f) * 0.07f, pole - 0.12f},
         {0.03f, 0.16f, 0.03f}, "wood", Mul(shaft, 0.8f), {90, 0, 0});
}

// The shaft starts 0.4 behind the origin, so it is held some way up: with pole 1.2 it covers z
// -0.4 to 0.8.
void Spear(Scene& s, Transform* w, std::string_view n) {
  bool glow = false;
  Color head = Has(n, "Electric") ? Rgb(0x7ad8ff, 1.35f) : Has(n, "Epic") ? Rgb(0x9a4ad8) : BladeColour(n, &glow);
  float pole = Has(n, "2H") || Has(n, "Lance") ? 1.7f : 1.2f;
  Part(s, w, "Shaft", Shape::Cylinder, {0, 0, pole * 0.5f - 0.4f}, {0.045f, pole, 0.045f}, "wood",
       Has(n, "Electric") ? kDark : kWood, {90, 0, 0});
  if (Has(n, "Electric") || Has(n, "Lance"))
    Glow(s, w, "Point", Shape::Cone, {0, 0, pole - 0.2f}, {0.14f, 0.5f, 0.14f}, head, {90, 0, 0});
  else Part(s, w, "Point", Shape::Cone, {0, 0, pole - 0.3f}, {0.1f, 0.3f, 0.06f}, "metal", head, {90, 0, 0});
}

// A shield has no grip; its board stands 0.06 out along +X and looks that way. Names with Basic
// get the round one, others the board with a point below.
void Shield(Scene& s, Transform* w, std::string_view n) {
  Color face = Has(n, "Epic") ? Rgb(0x6a3ac8) : Has(n, "Breton") ? Rgb(0x1a3a8a) : kWood;
  bool round = Has(n, "Basic");
  if (round) {
    Part(s, w, "Board", Shape::Cylinder, {0.06f, 0, 0.05f}, {0.6f, 0.05f, 0.6f}, "wood", face, {0, 0, 90});
    Part(s, w, "Boss", Shape::Ball, {0.1f, 0, 0.05f}, {0.12f, 0.14f, 0.14f}, "metal", kSteel);
    Part(s, w, "Rim", Shape::Cylinder, {0.06f, 0, 0.05f}, {0.64f, 0.03f, 0.64f}, "metal", kSteel, {0, 0, 90});
  } else {
    Part(s, w, "Board", Shape::Box, {0.06f, 0, 0.1f}, {0.05f, 0.5f, 0.6f}, "metal", face);
    Part(s, w, "Point", Shape::Cone, {0.06f, 0, -0.28f}, {0.05f, 0.2f, 0.49f}, "metal", face, {180, 90, 0});
    // The cross covers x 0.08 to 0.1 and the board's face is at 0.085, so the bars start inside
    // the board and stand out by 0.015.
    Part(s, w, "Cross", Shape::Box, {0.09f, 0, 0.05f}, {0.02f, 0.08f, 0.6f}, "metal",
         Has(n, "Breton") ? Rgb(0xf2f2f2) : kGold);
    Part(s, w, "CrossBar", Shape::Box, {0.09f, 0, 0.15f}, {0.02f, 0.42f, 0.08f}, "metal",
         Has(n, "Breton") ? Rgb(0xf2f2f2) : kGold);
    if (Has(n, "Epic")) {  // the finer kite: a spiked boss, a glowing stone and gilded wings at the top
      Part(s, w, "Spike", Shape::Cone, {0.16f, 0, 0.08f}, {0.08f, 0.14f, 0.08f}, "metal", kSteel, {0, 0, -90});
      Glow(s, w, "Stone", Shape::Ball, {0.11f, 0, 0.3f}, {0.06f, 0.08f, 0.08f}, Rgb(0x9affd8, 1.3f));
      for (int side = -1; side <= 1; side += 2)
        Part(s, w, "ShieldWing", Shape::Box, {0.06f, side * 0.3f, 0.35f}, {0.03f, 0.16f, 0.08f}, "metal", kGold,
             {side * -30.0f, 0, 0});
    }
  }
}

void Bow(Scene& s, Transform* w, std::string_view n) {
  // The whole name must be Arrow; one that just contains the word gets a bow.
  if (n == "Arrow") {
    Part(s, w, "ArrowShaft", Shape::Cylinder, {0, 0, 0.3f}, {0.025f, 0.8f, 0.025f}, "wood", kWood, {90, 0, 0});
    Part(s, w, "ArrowHead", Shape::Cone, {0, 0, 0.74f}, {0.06f, 0.12f, 0.03f}, "metal", kSteel, {90, 0, 0});
    for (int i = 0; i < 2; ++i)
      Part(s, w, "Fletch", Shape::Box, {0, 0, -0.05f}, {0.01f, 0.09f, 0.12f}, "feather", Rgb(0xe84a4a),
           {0, 0, i * 90.0f});
    return;
  }
  bool recurve = Has(n, "002");  // the recurve: a wrapped grip, the limbs' tips curling forward
  Color wood = recurve ? Rgb(0x5a3a6a) : kWood;
  // Side 1 tilts the 0.7 long capsule to 65 degrees about X. Its ends lie 0.35 either way along
  // (y, z) = (0.423, 0.906), at (-0.148, 0.003) and (0.148, 0.637). Side -1 mirrors this in z, so
  // the inner ends meet at y -0.148, the place of GripWrap, and LimbTip starts from the outer end.
  // Changing the angle, the length or the 0.32 means moving both of them.
  for (int side = -1; side <= 1; side += 2) {
    Part(s, w, "Limb", Shape::Capsule, {0.08f, 0, side * 0.32f}, {0.04f, 0.7f, 0.05f}, "wood", wood,
         {90 + side * -25.0f, 0, 0});
    if (recurve)  // on from the limb's end, bending further away from the string
      Part(s, w, "LimbTip", Shape::Capsule, {0.08f, 0.22f, side * 0.69f}, {0.035f, 0.2f, 0.045f}, "wood", wood,
           {side * 36.87f, 0, 0});
  }
  if (recurve)  // where the limbs meet
    Part(s, w, "GripWrap", Shape::Cylinder, {0.08f, -0.148f, 0}, {0.06f, 0.16f, 0.07f}, "grip", kLeather, {90, 0, 0});
  Part(s, w, "String", Shape::Cylinder, {-0.02f, 0, 0}, {0.008f, 1.25f, 0.008f}, "string", Rgb(0xf2f2f2), {90, 0, 0});
}

// Chair and desks are built standing, Y up with their feet at 0, under a named body node; Locker
// and kanban run along Z like the long weapons. Chair, teacher's desk and locker need the whole
// name: a longer one that no other test catches builds nothing, and BuildWeapon returns null.
void Furniture(Scene& s, Transform* w, std::string_view n) {
  if (n == "SchoolChair") {
    Transform* b = Node(s, w, "school_chair_body");
    Color seat = Rgb(0xc89a5a), frame = Rgb(0x8a8a94);
    Part(s, b, "Seat", Shape::Box, {0, 0.45f, 0}, {0.42f, 0.04f, 0.4f}, "wood", seat);
    Part(s, b, "Back", Shape::Box, {0, 0.75f, -0.19f}, {0.42f, 0.25f, 0.03f}, "wood", seat);
    for (int i = 0; i < 4; ++i)
      Part(s, b, "Leg", Shape::Cylinder, {(i % 2 ? 0.18f : -0.18f), 0.22f, (i < 2 ? 0.17f : -0.17f)},
           {0.03f, 0.45f, 0.03f}, "metal", frame);
    for (int side = -1; side <= 1; side += 2)
      Part(s, b, "BackPost", Shape::Cylinder, {side * 0.18f, 0.65f, -0.19f}, {0.03f, 0.42f, 0.03f}, "metal", frame);
    return;
  }
  if (Has(n, "SchoolDesk") || n == "TeacherDesk") {
    Transform* b = Node(s, w, n == "TeacherDesk" ? "teacher_desk_body" : "school_desk_body");
    bool teacher = n == "TeacherDesk";
    // Gold is asked first, but for the colour alone: a name with both words has a gold top that is
    // still unlit and gets the sparkles.
    Color top = Has(n, "gold") ? kGold : Has(n, "kira") ? Rgb(0xf8c8f0, 1.2f) : Rgb(0xd8aa6a);
    Color frame = Has(n, "gold") ? Rgb(0xc89a20) : Rgb(0x8a8a94);
    float wd = teacher ? 1.2f : 0.6f, dp = teacher ? 0.6f : 0.42f;
    if (Has(n, "kira")) Glow(s, b, "Top", Shape::Box, {0, 0.72f, 0}, {wd, 0.04f, dp}, top);
    else Part(s, b, "Top", Shape::Box, {0, 0.72f, 0}, {wd, 0.04f, dp}, "wood", top);
    if (teacher) {
      Part(s, b, "Cabinet", Shape::Box, {0.35f, 0.36f, 0}, {0.45f, 0.7f, dp * 0.95f}, "metal", Rgb(0x6a7a6a));
      Part(s, b, "Panel", Shape::Box, {-0.2f, 0.4f, -dp * 0.45f}, {0.7f, 0.6f, 0.03f}, "metal", Rgb(0x6a7a6a));
    } else {
      Part(s, b, "Drawer", Shape::Box, {0, 0.63f, 0}, {wd * 0.9f, 0.12f, dp * 0.9f}, "metal", frame);
    }
    for (int i = 0; i < 4; ++i)
      Part(s, b, "Leg", Shape::Cylinder, {(i % 2 ? 1 : -1) * wd * 0.44f, 0.35f, (i < 2 ? 1 : -1) * dp * 0.42f},
           {0.035f, 0.7f, 0.035f}, "metal", frame);
    if (Has(n, "kira"))
      for (int i = 0; i < 4; ++i)
        Glow(s, b, "Sparkle", Shape::Ball, {(i - 1.5f) * 0.15f, 0.85f, 0.1f * (i % 2)}, {0.06f, 0.06f, 0.06f},
             Rgb(0xffffff, 1.5f));
    return;
  }
  if (n == "Locker") {
    // The layers step outwards along +X so that no two front faces fall together: cabinet to 0.2,
    // Door to 0.21, Vent to 0.217, Handle to 0.225.
    Part(s, w, "Cabinet", Shape::Box, {0, 0, 0.6f}, {0.4f, 0.45f, 1.4f}, "metal", Rgb(0x7a8a9a));
    Part(s, w, "Door", Shape::Box, {0.205f, 0, 0.6f}, {0.01f, 0.4f, 1.3f}, "metal", Rgb(0x8a9aaa));
    for (int i = 0; i < 3; ++i)
      Part(s, w, "Vent", Shape::Box, {0.212f, 0, 1.1f - i * 0.06f}, {0.01f, 0.25f, 0.02f}, "metal", kDark);
    Part(s, w, "Handle", Shape::Box, {0.215f, 0.14f, 0.6f}, {0.02f, 0.03f, 0.1f}, "metal", kDark);
    return;
  }
  if (Has(n, "kanban")) {
    Part(s, w, "Post", Shape::Cylinder, {0, 0, 0.5f}, {0.05f, 1.2f, 0.05f}, "wood", kWood, {90, 0, 0});
    Part(s, w, "Board", Shape::Box, {0.04f, 0, 1.05f}, {0.04f, 0.8f, 0.5f}, "paint", Rgb(0xf6f6f0));
    Part(s, w, "Lettering", Shape::Box, {0.065f, 0, 1.1f}, {0.01f, 0.6f, 0.08f}, "paint", Rgb(0xd8282a));
    Part(s, w, "Lettering2", Shape::Box, {0.065f, 0, 0.95f}, {0.01f, 0.5f, 0.06f}, "paint", kDark);
  }
}

// Each branch draws one item, and loops place the repeated pieces. Some names are compared whole
// and others searched for a word, so niboshi with a suffix matches nothing, while Salmon may stand
// anywhere in the name.
void Food(Scene& s, Transform* w, std::string_view n) {
  if (Has(n, "Negi")) {  // the leek: white stalk, green leaves fanning out
    float len = Has(n, "long") ? 1.4f : 0.8f;
    Part(s, w, "Stalk", Shape::Cylinder, {0, 0, len * 0.3f}, {0.08f, len * 0.7f, 0.08f}, "leek", Rgb(0xf4f8e8),
         {90, 0, 0});
    Part(s, w, "Roots", Shape::Cone, {0, 0, -0.08f}, {0.08f, 0.06f, 0.08f}, "leek", Rgb(0xd8d0b0), {-90, 0, 0});
    // Stalk and leaves scale with len and so overlap in both lengths: at 0.8 the stalk ends at z
    // 0.52 and the leaves begin near 0.42.
    for (int i = -1; i <= 1; ++i)
      Part(s, w, "Leaf", Shape::Capsule, {0, i * 0.04f, len * 0.75f}, {0.06f, len * 0.45f, 0.03f}, "leaf",
           Rgb(0x3aa83a), {90 + i * 12.0f, 0, 0});
    return;
  }
  if (n == "chikuwa") {
    Part(s, w, "Tube", Shape::Cylinder, {0, 0, 0.2f}, {0.1f, 0.5f, 0.1f}, "food", Rgb(0xf0e0c0), {90, 0, 0});
    for (int i = 0; i < 4; ++i)
      Part(s, w, "Toast", Shape::Cylinder, {0, 0, 0.05f + i * 0.1f}, {0.106f, 0.05f, 0.106f}, "food", Rgb(0xb87a3a),
           {90, 0, 0});
    return;
  }
  if (n == "Dango") {
    Part(s, w, "Skewer", Shape::Cylinder, {0, 0, 0.25f}, {0.015f, 0.6f, 0.015f}, "wood", Rgb(0xe8d0a0), {90, 0, 0});
    const uint32_t cols[] = {0x7ac85a, 0xf8f4ec, 0xf8a8c0};
    // Spacing equals diameter, so the balls just touch; the last ends at z 0.545 and the skewer at
    // 0.55.
    for (int i = 0; i < 3; ++i)
      Part(s, w, "Ball", Shape::Ball, {0, 0, 0.22f + i * 0.13f}, {0.13f, 0.13f, 0.13f}, "food", Rgb(cols[i]));
    return;
  }
  if (Has(n, "suica")) {  // the watermelon ice bar
    Part(s, w, "Stick", Shape::Box, {0, 0, 0.05f}, {0.02f, 0.05f, 0.2f}, "wood", Rgb(0xe8d0a0));
    Part(s, w, "Red", Shape::Box, {0, 0, 0.3f}, {0.05f, 0.2f, 0.3f}, "food", Rgb(0xe8303a));
    Part(s, w, "Rind", Shape::Box, {0, 0, 0.13f}, {0.052f, 0.2f, 0.05f}, "food", Rgb(0x2a9a3a));
    for (int i = 0; i < 3; ++i)
      Part(s, w, "Seed", Shape::Ball, {0.027f, (i - 1) * 0.06f, 0.3f + (i % 2) * 0.08f}, {0.01f, 0.02f, 0.03f}, "food",
           kDark);
    return;
  }
  if (n == "nazoniku" || Has(n, "DogBone")) {
    bool bone = Has(n, "DogBone");
    Color c = Has(n, "gold") ? kGold : Rgb(0xf4f0e4);
    Part(s, w, "Bone", Shape::Cylinder, {0, 0, 0.2f}, {0.06f, 0.55f, 0.06f}, "bone", c, {90, 0, 0});
    for (int end = 0; end < 2; ++end)
      for (int side = -1; side <= 1; side += 2)
        Part(s, w, "Knob", Shape::Ball, {0, side * 0.04f, end ? 0.47f : -0.07f}, {0.09f, 0.09f, 0.09f}, "bone", c);
    if (!bone) Part(s, w, "Meat", Shape::Ball, {0, 0, 0.25f}, {0.28f, 0.3f, 0.36f}, "food", Rgb(0xa8502a));
    return;
  }
  if (n == "niboshi" || Has(n, "Salmon")) {  // a fish held by the tail
    bool salmon = Has(n, "Salmon");
    Color c = salmon ? Rgb(0xd08a7a) : Rgb(0xa8b0b8);
    float len = salmon ? 0.9f : 0.4f;
    Part(s, w, "FishBody", Shape::Ball, {0, 0, len * 0.55f}, {0.06f, len * 0.28f, len}, "fish", c);
    Part(s, w, "Tail", Shape::Cone, {0, 0, 0.02f}, {0.02f, 0.12f, len * 0.3f}, "fish", c, {-90, 90, 0});
    Part(s, w, "Eye", Shape::Ball, {0.03f, 0.02f, len * 0.95f}, {0.02f, 0.04f, 0.04f}, "eye", kDark);
    return;
  }
  if (n == "pocky") {
    Part(s, w, "Biscuit", Shape::Cylinder, {0, 0, 0.3f}, {0.03f, 0.7f, 0.03f}, "food", Rgb(0xe8c080), {90, 0, 0});
    Part(s, w, "Chocolate", Shape::Cylinder, {0, 0, 0.42f}, {0.036f, 0.5f, 0.036f}, "food", Rgb(0x5a2a1a), {90, 0, 0});
    return;
  }
  if (n == "ChokoBanana") {
    Part(s, w, "Stick", Shape::Cylinder, {0, 0, 0.05f}, {0.015f, 0.25f, 0.015f}, "wood", Rgb(0xe8d0a0), {90, 0, 0});
    Part(s, w, "Banana", Shape::Capsule, {0, 0, 0.35f}, {0.09f, 0.45f, 0.09f}, "food", Rgb(0x4a2414), {90, 0, 0});
    // i % 3 - 1 gives the rows -1, 0 and 1 across the +X side, while z rises with i and the colour
    // alternates.
    for (int i = 0; i < 6; ++i)
      Part(s, w, "Sprinkle", Shape::Box, {0.045f, (i % 3 - 1) * 0.025f, 0.22f + i * 0.04f}, {0.01f, 0.02f, 0.008f},
           "food", Rgb(i % 2 ? 0xf8e040 : 0xf86aa8));
    return;
  }
  if (Has(n, "Tempura")) {  // a fried prawn held by its tail
    Transform* b = Node(s, w, "Tempura_body");
    Part(s, b, "Batter", Shape::Capsule, {0, 0, 0.3f}, {0.14f, 0.55f, 0.14f}, "food", Rgb(0xe8b050), {90, 0, 0});
    for (int i = 0; i < 5; ++i)
      Part(s, b, "Crumb", Shape::Ball, {0.06f * std::sin(i * 2.0f), 0.06f * std::cos(i * 2.0f), 0.15f + i * 0.07f},
           {0.06f, 0.06f, 0.06f}, "food", Rgb(0xf0c060));
    Part(s, b, "Tail", Shape::Cone, {0, 0, 0.0f}, {0.12f, 0.14f, 0.04f}, "food", Rgb(0xe83a2a), {-90, 0, 0});
    return;
  }
  if (Has(n, "kanitume")) {  // the crab claw
    Color c = Rgb(0xe84a2a);
    Part(s, w, "Arm", Shape::Capsule, {0, 0, 0.12f}, {0.09f, 0.3f, 0.09f}, "shell", c, {90, 0, 0});
    Part(s, w, "Palm", Shape::Ball, {0, 0, 0.35f}, {0.2f, 0.24f, 0.3f}, "shell", c);
    Part(s, w, "Pincer", Shape::Cone, {0, 0.06f, 0.58f}, {0.07f, 0.26f, 0.07f}, "shell", c, {90, 0, 0});
    Part(s, w, "Pincer2", Shape::Cone, {0, -0.07f, 0.54f}, {0.06f, 0.2f, 0.06f}, "shell", Rgb(0xf8e0d0), {80, 0, 0});
  }
}

// Serves the bat names and, as BuildWeapon's fallback, names that match no family. These tests are
// the last chance: when none fits, nothing is built and BuildWeapon discards the root.
void Tool(Scene& s, Transform* w, std::string_view n) {
  if (Has(n, "bat") || Has(n, "Bat")) {
    bool wood = Has(n, "Wood") || Has(n, "Nails");
    Color c = wood ? Rgb(0xc8904a) : Rgb(0xd0d4dc);
    Part(s, w, "Handle", Shape::Cylinder, {0, 0, 0.1f}, {0.04f, 0.35f, 0.04f}, "grip", wood ? c : kDark, {90, 0, 0});
    if (wood) {
      Part(s, w, "Barrel", Shape::Capsule, {0, 0, 0.6f}, {0.1f, 0.7f, 0.1f}, "wood", c, {90, 0, 0});
    } else {  // the metal bat: a long slim barrel, a taped grip ending in a knob, a capped end
      Part(s, w, "Barrel", Shape::Capsule, {0, 0, 0.65f}, {0.085f, 0.8f, 0.085f}, "metal", c, {90, 0, 0});
      Part(s, w, "Knob", Shape::Cylinder, {0, 0, -0.08f}, {0.07f, 0.03f, 0.07f}, "grip", kDark, {90, 0, 0});
      Part(s, w, "EndCap", Shape::Cylinder, {0, 0, 1.03f}, {0.08f, 0.02f, 0.08f}, "grip", kDark, {90, 0, 0});
    }
    if (Has(n, "Nails"))
      for (int i = 0; i < 8; ++i)
        Part(s, w, "Nail", Shape::Cylinder, {0.05f * std::cos(i * 1.7f), 0.05f * std::sin(i * 1.7f), 0.45f + i * 0.05f},
             {0.01f, 0.1f, 0.01f}, "metal", kSteel, {0, 0, i * 97.0f});
    return;
  }
  if (Has(n, "crowbar")) {
    Part(s, w, "Bar", Shape::Cylinder, {0, 0, 0.35f}, {0.04f, 0.9f, 0.04f}, "metal", Rgb(0xd8282a), {90, 0, 0});
    Part(s, w, "Hook", Shape::Cylinder, {0, 0.06f, 0.82f}, {0.04f, 0.16f, 0.04f}, "metal", Rgb(0xd8282a), {0, 0, 0});
    return;
  }
  if (Has(n, "hockey")) {
    Part(s, w, "Stick", Shape::Box, {0, 0, 0.5f}, {0.04f, 0.06f, 1.2f}, "wood", Rgb(0xd8a050));
    Part(s, w, "Blade", Shape::Box, {0, 0.13f, 1.08f}, {0.04f, 0.3f, 0.08f}, "wood", Rgb(0x1a1a1a));
    return;
  }
  if (n == "plunger") {
    Part(s, w, "Handle", Shape::Cylinder, {0, 0, 0.3f}, {0.04f, 0.75f, 0.04f}, "wood", kWood, {90, 0, 0});
    Part(s, w, "Cup", Shape::Ball, {0, 0, 0.72f}, {0.22f, 0.22f, 0.16f}, "rubber", Rgb(0xd8282a));
    return;
  }
  if (n == "Harisen") {  // the folded paper fan
    Part(s, w, "Handle", Shape::Box, {0, 0, 0.08f}, {0.03f, 0.08f, 0.22f}, "paper", Rgb(0xf4f4f4));
    // Strips 0.05 wide at a spacing of 0.045 overlap slightly. For negative odd i, i % 2 is -1,
    // which still counts as true, so the two shades alternate across the whole fan.
    for (int i = -3; i <= 3; ++i)
      Part(s, w, "Fold", Shape::Box, {0, i * 0.045f, 0.42f}, {0.03f, 0.05f, 0.5f}, "paper",
           i % 2 ? Rgb(0xf8f8f8) : Rgb(0xe0e0e8), {0, 0, 0});
    return;
  }
  if (Has(n, "dumbel")) {
    Color c = Has(n, "gold") ? kGold : kDark;
    Part(s, w, "Bar", Shape::Cylinder, {0, 0, 0.0f}, {0.04f, 0.4f, 0.04f}, "metal", kSteel, {0, 0, 0});
    for (int side = -1; side <= 1; side += 2)
      Part(s, w, "Weight", Shape::Cylinder, {0, side * 0.2f, 0}, {0.2f, 0.1f, 0.2f}, "metal", c);
    return;
  }
  if (Has(n, "ColorCone")) {
    Part(s, w, "ConeBody", Shape::Cone, {0, 0, 0.3f}, {0.3f, 0.6f, 0.3f}, "plastic", Rgb(0xf26a1a), {90, 0, 0});
    Part(s, w, "Band", Shape::Cylinder, {0, 0, 0.3f}, {0.2f, 0.06f, 0.2f}, "plastic", Rgb(0xf8f8f8), {90, 0, 0});
    Part(s, w, "Base", Shape::Box, {0, 0, 0.01f}, {0.36f, 0.36f, 0.04f}, "plastic", Rgb(0xf26a1a));
    return;
  }
  if (Has(n, "Konkuri")) {
    Part(s, w, "Block", Shape::Box, {0, 0, 0.2f}, {0.2f, 0.4f, 0.2f}, "stone", Rgb(0x9a9a96));
    for (int i = 0; i < 2; ++i)
      Part(s, w, "Hole", Shape::Box, {0.101f, 0, 0.12f + i * 0.16f}, {0.01f, 0.3f, 0.1f}, "stone", Rgb(0x5a5a58));
    return;
  }
  if (n == "Tire") {
    // The node's quarter turn about Z lays the axle, the cylinders' Y, along X. The rim is 0.24
    // long in the 0.22 rubber, so it shows on both sides.
    Transform* t = Node(s, w, "TireBody", {0, 0, 0.3f}, {0, 0, 90});
    Part(s, t, "Rubber", Shape::Cylinder, {0, 0, 0}, {0.65f, 0.22f, 0.65f}, "rubber", Rgb(0x1a1a1e));
    Part(s, t, "Rim", Shape::Cylinder, {0, 0, 0}, {0.36f, 0.24f, 0.36f}, "metal", kSteel);
    return;
  }
  if (Has(n, "syoukaki")) {  // the fire extinguisher, with a spray of foam
    Part(s, w, "Tank", Shape::Capsule, {0, 0, 0.3f}, {0.18f, 0.55f, 0.18f}, "paint", Rgb(0xd8202a), {90, 0, 0});
    Part(s, w, "Valve", Shape::Box, {0, 0, 0.6f}, {0.06f, 0.12f, 0.08f}, "metal", kDark);
    Part(s, w, "Hose", Shape::Cylinder, {0.1f, 0, 0.45f}, {0.03f, 0.3f, 0.03f}, "rubber", kDark, {0, 0, 0});
    Glow(s, w, "Foam", Shape::Cone, {0.45f, 0, 0.62f}, {0.25f, 0.5f, 0.25f}, Rgb(0xf8fbff, 1.2f), {0, 0, 90});
    return;
  }
  if (n == "decky") {  // the deck brush
    Part(s, w, "Handle", Shape::Cylinder, {0, 0, 0.5f}, {0.04f, 1.2f, 0.04f}, "wood", kWood, {90, 0, 0});
    Part(s, w, "BrushHead", Shape::Box, {0, 0, 1.12f}, {0.1f, 0.32f, 0.08f}, "wood", Rgb(0x3a7ad8));
    Part(s, w, "Bristles", Shape::Box, {0.08f, 0, 1.12f}, {0.08f, 0.3f, 0.06f}, "bristle", Rgb(0xf2e0a0));
    return;
  }
  if (n == "Umbrella") {
    Part(s, w, "Handle", Shape::Cylinder, {0, 0, 0.4f}, {0.03f, 1.0f, 0.03f}, "metal", kDark, {90, 0, 0});
    Part(s, w, "Canopy", Shape::Cone, {0, 0, 0.85f}, {0.9f, 0.35f, 0.9f}, "cloth", Rgb(0x3a6ae8), {90, 0, 0});
    return;
  }
  if (Has(n, "Gun")) {
    Part(s, w, "GunGrip", Shape::Box, {0, 0, 0.05f}, {0.05f, 0.07f, 0.16f}, "plastic", kDark);
    // Unlike the long weapons, the gun points along +X, with its grip along Z: the body ends at x
    // 0.295 and the muzzle starts at 0.29, just inside it.
    Part(s, w, "GunBody", Shape::Box, {0.12f, 0, 0.16f}, {0.35f, 0.08f, 0.12f}, "plastic", Rgb(0x2a2a34));
    Glow(s, w, "Muzzle", Shape::Cylinder, {0.32f, 0, 0.17f}, {0.05f, 0.06f, 0.05f}, Rgb(0x6af0ff, 1.4f), {0, 0, 90});
    Glow(s, w, "Strip", Shape::Box, {0.12f, 0.042f, 0.18f}, {0.3f, 0.005f, 0.02f}, Rgb(0x6af0ff, 1.4f));
    return;
  }
  if (n == "Chakram") {
    Transform* r = Node(s, w, "RingBody", {0, 0, 0.25f}, {0, 0, 90});
    Part(s, r, "Ring", Shape::Disc, {0, 0, 0}, {0.5f, 0.03f, 0.5f}, "metal", kSteel);
    Part(s, r, "Hole", Shape::Disc, {0, 0, 0}, {0.32f, 0.035f, 0.32f}, "metal", Rgb(0x4a4a52));
    r->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = 360;
    return;
  }
  if (n == "Syuriken") {
    Transform* r = Node(s, w, "StarBody", {0, 0, 0.2f}, {0, 0, 90});
    for (int i = 0; i < 4; ++i)
      Part(s, r, "Point", Shape::Cone, {0, 0, 0}, {0.08f, 0.4f, 0.02f}, "metal", Rgb(0x5a5a66), {90, i * 90.0f, 0});
    Part(s, r, "Centre", Shape::Disc, {0, 0, 0}, {0.08f, 0.03f, 0.08f}, "metal", kDark);
    r->gameObject()->AddComponent<Rotate_the_object>()->Rotation_Y = 540;
  }
}

// An animal swung by its legs.
void HeldAnimal(Scene& s, Transform* w, std::string_view n) {
  // Turns the weapon's name into a creature name for BuildCreature. The plain chicken is the last
  // resort, so v3 has to be tested before it.
  std::string beast = Has(n, "Penguin")  ? "Penguin"
                      : Has(n, "Comodo") ? "Comodo_dragon"
                      : Has(n, "v3")     ? "Chicken_v3_prefab"
                                         : "Chicken_prefab";
  // This 180 and the animal's own -90 below, both about X, add up to 90: the creature's up
  // direction comes to lie along +Z, and its feet, at its origin, stay at the weapon's origin. The
  // size is set on the holder, so the animal's own scale is left alone.
  Transform* holder = Node(s, w, "Held", {0, 0, 0}, {180, 0, 0});
  holder->SetLocalScale(Vec3::One() * (Has(n, "Comodo") ? 0.6f : 1.2f));
  if (GameObject* b = BuildCreature(s, "Body/" + beast, beast)) {
    b->transform().SetParent(holder, false);
    b->transform().SetLocalEulerAngles({-90, 0, 0});
  }
}

// Weapon families: a name with one of the words is built by the family's builder; the first
// family that matches wins, and a name of none is a tool.
struct WeaponFamily {
  // Twelve is what the Food row needs, and it fills them all; another word there means a larger
  // array. Shorter rows leave empty views, which InFamily skips.
  std::array<std::string_view, 12> words;  // the unused ones empty
  void (*build)(Scene&, Transform*, std::string_view);
};
// A row just picks the builder, which then tests the name again by itself. For Furniture, Food and
// Tool a new word also needs a branch in the builder, or the weapon comes out empty and null is
// returned; the other builders have a general shape to fall back on.
const WeaponFamily kWeaponFamilies[] = {
    {{"Chicken_wepon", "Chicken_v3_wepon", "Penguin_wepon", "Comodo_dragon_wepon"}, HeldAnimal},
    {{"bat", "Bat"}, Tool},
    {{"Sword", "Katana", "Blade", "Espadon", "Dagger", "sakurabi", "Bokuto", "buki_"}, Sword},
    {{"Axe", "Bardiche", "Kama"}, Axe},
    {{"Mace", "Hammer", "pikohan"}, Mace},
    {{"Staff", "Wand"}, Staff},
    {{"Spear", "Lance"}, Spear},
    {{"Shield"}, Shield},
    {{"Bow", "Arrow"}, Bow},
    {{"SchoolChair", "SchoolDesk", "TeacherDesk", "Locker", "kanban"}, Furniture},
    {{"Negi", "chikuwa", "Dango", "suica", "nazoniku", "DogBone", "niboshi", "Salmon", "pocky", "ChokoBanana",
      "Tempura", "kanitume"},
     Food},
};

bool InFamily(std::string_view n, const WeaponFamily& f) {
  // Without the test for empty words, find would report an empty one at position 0 of whatever
  // name, and the first row, which has spare places, would claim every weapon.
  for (std::string_view w : f.words)
    if (!w.empty() && Has(n, w)) return true;
  return false;
}

}  // namespace

GameObject* BuildWeapon(Scene& s, std::string_view path, std::string_view n) {
  GameObject* root = Root(s, path);
  Transform* w = &root->transform();
  auto family = std::find_if(std::begin(kWeaponFamilies), std::end(kWeaponFamilies),
                             [&](const WeaponFamily& f) { return InFamily(n, f); });
  (family == std::end(kWeaponFamilies) ? Tool : family->build)(s, w, n);
  if (w->ChildCount() == 0) {  // a name no family knows: no figure for it
    root->Destroy();
    return nullptr;
  }
  return root;
}

// Head items are built Y up with the front towards +Z, unlike held weapons. The names are compared
// whole except Horsemask, which may stand anywhere in the name; an unknown name ends in the last
// branch, where the root already made is destroyed again.
GameObject* BuildHeadItem(Scene& s, std::string_view path, std::string_view n) {
  GameObject* root = Root(s, path);
  Transform* h = &root->transform();
  FaceLook f;
  if (n == "hat_kagamimochi") {  // two rice cakes and an orange, on a little stand
    // The pieces are stacked by their y extents: stand 0.33 to 0.39, base 0.39 to 0.51, top 0.5 to
    // 0.6, orange from 0.595. Changing one height means moving those above it.
    Part(s, h, "Stand", Shape::Box, {0, 0.36f, 0}, {0.3f, 0.06f, 0.3f}, "wood", Rgb(0xe8d0a0));
    Part(s, h, "MochiBase", Shape::Cylinder, {0, 0.45f, 0}, {0.28f, 0.12f, 0.28f}, "mochi", Rgb(0xf8f6ee));
    Part(s, h, "MochiTop", Shape::Cylinder, {0, 0.55f, 0}, {0.22f, 0.1f, 0.22f}, "mochi", Rgb(0xf8f6ee));
    Part(s, h, "Orange", Shape::Ball, {0, 0.65f, 0}, {0.12f, 0.11f, 0.12f}, "fruit", Rgb(0xf28a1a));
    Part(s, h, "Leaf", Shape::Box, {0.03f, 0.71f, 0}, {0.08f, 0.01f, 0.04f}, "leaf", Rgb(0x2a8a2a));
  } else if (n == "Syobon" || n == "Pienface") {  // a big round emoji face
    bool pien = n == "Pienface";
    Part(s, h, "FaceBall", Shape::Ball, {0, 0.2f, 0}, {0.46f, 0.44f, 0.44f}, "skin",
         pien ? Rgb(0xf8d040) : Rgb(0xf8f2e8));
    f.eyeSize = pien ? 1.5f : 0.5f;
    f.eyes = pien ? Rgb(0x2a1a10) : Rgb(0x101010);
    // The ball's front is at z 0.22; the face lies 0.002 ahead of it, or its middle would be
    // buried in the ball.
    BuildFace(s, h, {0, 0.22f, 0.222f}, 0.34f, f);
    if (pien)
      for (int side = -1; side <= 1; side += 2)
        Glow(s, h, "Tear", Shape::Ball, {side * 0.09f, 0.14f, 0.22f}, {0.04f, 0.07f, 0.02f}, Rgb(0x8ad8ff, 1.3f));
    else Part(s, h, "Mouth", Shape::Box, {0, 0.1f, 0.222f}, {0.1f, 0.015f, 0.01f}, "mouth", Rgb(0x101010), {0, 0, 0});
    root->AddComponent<Anime_noParentScale>();
  } else if (n == "BulletCube") {
    Part(s, h, "Cube", Shape::Box, {0, 0.2f, 0}, {0.42f, 0.42f, 0.42f}, "metal", Rgb(0x5a6a7a));
    for (int i = 0; i < 4; ++i)
      Part(s, h, "Bullet", Shape::Capsule, {(i % 2 ? 0.1f : -0.1f), 0.2f + (i < 2 ? 0.1f : -0.1f), 0.22f},
           {0.06f, 0.16f, 0.06f}, "metal", kGold, {90, 0, 0});
    auto* g = root->AddComponent<Anime_getan>();
    g->_ty = 0.02f;
    g->_intervalFrame = 6;
    g->_isAnime = true;
  } else if (n == "Toilet2") {  // a toilet worn as a helmet
    Part(s, h, "Bowl", Shape::Ball, {0, 0.2f, 0.02f}, {0.44f, 0.38f, 0.48f}, "porcelain", Rgb(0xf8f8fa));
    Part(s, h, "Tank", Shape::Box, {0, 0.38f, -0.2f}, {0.36f, 0.3f, 0.14f}, "porcelain", Rgb(0xf8f8fa));
    Part(s, h, "Seat", Shape::Cylinder, {0, 0.42f, 0.05f}, {0.4f, 0.04f, 0.44f}, "plastic", Rgb(0xa8d0f0));
    Part(s, h, "Lever", Shape::Box, {0.15f, 0.48f, -0.12f}, {0.08f, 0.02f, 0.02f}, "metal", kSteel);
  } else if (Has(n, "Horsemask")) {
    Color c = Rgb(0x8a5a3a);
    Part(s, h, "HorseHead", Shape::Capsule, {0, 0.25f, 0.1f}, {0.3f, 0.6f, 0.3f}, "rubber", c, {60, 0, 0});
    Part(s, h, "Muzzle", Shape::Ball, {0, 0.1f, 0.33f}, {0.26f, 0.22f, 0.24f}, "rubber", Rgb(0x6a4028));
    Part(s, h, "Mane", Shape::Box, {0, 0.45f, -0.05f}, {0.06f, 0.3f, 0.3f}, "hair", Rgb(0x1a1410), {20, 0, 0});
    for (int side = -1; side <= 1; side += 2) {
      Part(s, h, "HorseEar", Shape::Cone, {side * 0.09f, 0.55f, 0.0f}, {0.07f, 0.15f, 0.05f}, "rubber", c);
      Part(s, h, "HorseEye", Shape::Ball, {side * 0.14f, 0.32f, 0.2f}, {0.05f, 0.06f, 0.04f}, "eye", kDark);
    }
    Part(s, h, "Teeth", Shape::Box, {0, 0.02f, 0.43f}, {0.14f, 0.04f, 0.03f}, "teeth", Rgb(0xf4f0d8));
  } else if (n == "Tempura") {
    // The quarter turn of the node lays the whole prawn across the head: its local +Y, where the
    // tail is, becomes -X.
    Transform* t = Node(s, h, "TempuraHat", {0, 0.25f, 0}, {0, 0, 90});
    Part(s, t, "Batter", Shape::Capsule, {0, 0, 0}, {0.3f, 0.8f, 0.3f}, "food", Rgb(0xe8b050));
    Part(s, t, "Tail", Shape::Cone, {0, 0.48f, 0}, {0.22f, 0.18f, 0.06f}, "food", Rgb(0xe83a2a));
  } else if (n == "Chicken_head") {
    Part(s, h, "ChickenHead", Shape::Ball, {0, 0.22f, 0}, {0.44f, 0.46f, 0.44f}, "feather", Rgb(0xf8f8f4));
    Part(s, h, "Beak", Shape::Cone, {0, 0.2f, 0.28f}, {0.14f, 0.16f, 0.1f}, "beak", Rgb(0xf2a020), {90, 0, 0});
    Part(s, h, "Comb", Shape::Box, {0, 0.48f, 0.02f}, {0.05f, 0.14f, 0.24f}, "comb", Rgb(0xe0202a));
    Part(s, h, "Wattle", Shape::Ball, {0, 0.06f, 0.22f}, {0.07f, 0.1f, 0.05f}, "comb", Rgb(0xe0202a));
    f.eyeSize = 0.5f;
    f.brow = false;
    BuildFace(s, h, {0, 0.27f, 0.222f}, 0.3f, f);
  } else {
    root->Destroy();
    return nullptr;
  }
  return root;
}

GameObject* BuildChest(Scene& s, std::string_view path) {
  GameObject* root = Root(s, path);
  Transform* h = &root->transform();
  Color wood = Rgb(0x9a5a2a), gold = kGold;
  Part(s, h, "ChestBase", Shape::Box, {0, 0.2f, 0}, {0.5f, 0.28f, 0.36f}, "wood", wood);
  // The Lid node lies on the upper back edge of the base, at y 0.2 + 0.14 and z -0.36 / 2, and its
  // parts are moved 0.18 forward again to sit over the chest. Turning this node therefore swings
  // the lid about that edge as a hinge.
  Transform* lid = Node(s, h, "Lid", {0, 0.34f, -0.18f});
  // Turned about Z, the cylinder's 0.5 runs along X and its 0.36 stands upright; the lower half
  // sits in the base.
  Part(s, lid, "LidTop", Shape::Cylinder, {0, 0, 0.18f}, {0.36f, 0.5f, 0.3f}, "wood", wood, {0, 0, 90});
  for (int side = -1; side <= 1; side += 2) {
    Part(s, h, "Band", Shape::Box, {side * 0.17f, 0.22f, 0}, {0.05f, 0.3f, 0.37f}, "metal", gold);
    Part(s, lid, "LidBand", Shape::Cylinder, {side * 0.17f, 0, 0.18f}, {0.37f, 0.05f, 0.31f}, "metal", gold,
         {0, 0, 90});
  }
  Part(s, h, "Lock", Shape::Box, {0, 0.3f, 0.19f}, {0.08f, 0.1f, 0.03f}, "metal", gold);
  Glow(s, h, "Shine", Shape::Ball, {0, 0.5f, 0}, {0.16f, 0.08f, 0.16f}, Rgb(0xfff0a0, 1.3f));
  return root;
}

GameObject* BuildOrbiter(Scene& s, std::string_view path, std::string_view n) {
  // Without _fanneru in the name, find gives npos and the whole name is kept; with it,
  // Negi_fanneru becomes Negi.
  std::string base(n.substr(0, n.find("_fanneru")));
  // The bare name is asked for first, and the _prefab form is taken only if IsCreatureName knows
  // it, so weapon names pass through unchanged.
  if (!IsCreatureName(base) && IsCreatureName(base + "_prefab")) base += "_prefab";  // "Chicken" is the chicken
  GameObject* root = Root(s, path);
  GameObject* inner =
      IsCreatureName(base) ? BuildCreature(s, "Body/" + base, base) : BuildWeapon(s, "Wepon/" + base, base);
  // Either builder can return null; the root made above then has to go as well.
  if (!inner) {
    root->Destroy();
    return nullptr;
  }
  inner->transform().SetParent(&root->transform(), false);
  inner->SetName("Model");
  // Kinematic, so the physics leaves the object where code puts it and does not pull it down.
  root->AddComponent<Rigidbody>()->isKinematic = true;
  return root;
}

}  // namespace qv::fig
