/*
 * Builds the battle scenery from primitive shapes under one "Stage" root. The backdrops are made
 * up front, each an inactive child, so a picture is changed by switching objects on and off and
 * one must be activated before scenery shows. Each block starts with Room for wall, floor and
 * skirting and then adds its furniture, placed relative to kWallZ and kStageFloorY. The contact
 * shadow and the boss ring hang from the stage itself, so they do not depend on which backdrop is
 * active.
 */
#include "content/stage_set.h"

#include <string>

#include "content/figure_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace qv {

using namespace fig;

namespace {

// Set pieces subtract from this, so a larger offset stands nearer the enemy and in front of a
// smaller one.
constexpr float kWallZ = 5.5f;  // the backdrop stands behind the enemy (z 0.5 to 1.3)

// Wall and floor are named so the stage component can tint them with the picture's colour.
void Room(Scene& s, Transform* b, Color wall, Color floor) {
  // The centre lies half the thickness behind kWallZ, so the wall's face is exactly at kWallZ. The
  // floor is sunk by half its height in the same way, with its top at kStageFloorY.
  Solid(s, b, "Wall", Shape::Box, {0, 0, kWallZ + 0.1f}, {14, 14, 0.2f}, "wall", wall);
  Solid(s, b, "Floor", Shape::Box, {0, kStageFloorY - 0.1f, 1.5f}, {14, 0.2f, 9}, "floor", floor);
  Solid(s, b, "Skirting", Shape::Box, {0, kStageFloorY + 0.08f, kWallZ - 0.02f}, {14, 0.16f, 0.06f}, "trim",
        Mul(floor, 0.7f));
}

void Window(Scene& s, Transform* b, float x, float y, float w, float h, Color sky) {
  // The three layers step forward, with faces 0.055, 0.075 and 0.09 in front of the wall, so no
  // two share a plane. The frame is 0.12 larger than the pane and shows 0.06 on each side.
  Solid(s, b, "WindowFrame", Shape::Box, {x, y, kWallZ - 0.03f}, {w + 0.12f, h + 0.12f, 0.05f}, "trim", Rgb(0xf4f4f0));
  Solid(s, b, "WindowPane", Shape::Box, {x, y, kWallZ - 0.06f}, {w, h, 0.03f}, "glass", sky);
  Solid(s, b, "WindowBar", Shape::Box, {x, y, kWallZ - 0.08f}, {0.05f, h, 0.02f}, "trim", Rgb(0xf4f4f0));
}

GameObject* Backdrop(Scene& s, Transform* stage, const char* picture) {
  // The picture's name becomes part of the object's name, as in "Backdrop bg/gym", and matches a
  // sprite name in RegisterGameSprites; keep the two in step.
  GameObject* o = GameObject::Create(s, std::string("Backdrop ") + picture, stage);
  o->SetLayer(kLayer);
  o->SetActive(false);
  return o;
}

}  // namespace

GameObject* BuildStageSet(Scene& s) {
  GameObject* stage = Root(s, "Stage");
  Transform* st = &stage->transform();
  const Color sky = Rgb(0xbfe6ff);
  {  // The classroom: blackboard, clock, windows.
    Transform* b = &Backdrop(s, st, "bg/classroom")->transform();
    Room(s, b, Rgb(0xf4ead0), Rgb(0xb88a52));
    // The frame in the next line is 0.2 larger each way and its face lies 0.04 further back, which
    // leaves a border of 0.1 round the board.
    Solid(s, b, "Blackboard", Shape::Box, {0, 0.2f, kWallZ - 0.05f}, {3.6f, 1.7f, 0.06f}, "board", Rgb(0x2e5a3e));
    Solid(s, b, "BoardFrame", Shape::Box, {0, 0.2f, kWallZ - 0.02f}, {3.8f, 1.9f, 0.04f}, "trim", Rgb(0x8a5a2a));
    Solid(s, b, "ChalkTray", Shape::Box, {0, -0.68f, kWallZ - 0.12f}, {3.6f, 0.05f, 0.15f}, "trim", Rgb(0x8a5a2a));
    for (int i = 0; i < 3; ++i)
      Solid(s, b, "Chalk", Shape::Box, {-1.2f + i * 0.25f, -0.63f, kWallZ - 0.14f}, {0.14f, 0.03f, 0.03f}, "chalk",
            i == 1 ? Rgb(0xf8e060) : Rgb(0xf8f8f8));
    // A disc is thin along y, so 90 degrees about x stands it up to face the room; the gym's hoop
    // is left lying flat.
    Solid(s, b, "Clock", Shape::Disc, {0, 1.6f, kWallZ - 0.05f}, {0.5f, 0.05f, 0.5f}, "clock", Rgb(0xf8f8f8),
          {90, 0, 0});
    // The hand turns about its own middle, so it is shifted off the clock's centre to bring its
    // inner end there.
    Solid(s, b, "ClockHand", Shape::Box, {0.06f, 1.65f, kWallZ - 0.09f}, {0.14f, 0.025f, 0.01f}, "clock", Rgb(0x202020),
          {0, 0, 30});
    Window(s, b, -2.6f, 0.4f, 0.9f, 1.4f, sky);
    Window(s, b, 2.6f, 0.4f, 0.9f, 1.4f, sky);
  }
  {  // The corridor: a row of lockers under high windows.
    Transform* b = &Backdrop(s, st, "bg/corridor")->transform();
    Room(s, b, Rgb(0xe4eef4), Rgb(0x8aa89a));
    // Nine lockers 0.58 wide at a pitch of 0.62 leave gaps of 0.04. Their fronts are 0.45 from the
    // wall, which is where the back of each vent sits.
    for (int i = -4; i <= 4; ++i) {
      Solid(s, b, "Locker", Shape::Box, {i * 0.62f, kStageFloorY + 0.9f, kWallZ - 0.25f}, {0.58f, 1.8f, 0.4f}, "metal",
            Rgb(0x7a92b0));
      Solid(s, b, "LockerVent", Shape::Box, {i * 0.62f, kStageFloorY + 1.5f, kWallZ - 0.46f}, {0.3f, 0.12f, 0.02f},
            "metal", Rgb(0x4a5a70));
    }
    for (int i = -1; i <= 1; ++i) Window(s, b, i * 1.8f, 1.4f, 1.4f, 0.8f, sky);
  }
  {  // The gym: wooden panels, a basketball hoop, court lines.
    Transform* b = &Backdrop(s, st, "bg/gym")->transform();
    Room(s, b, Rgb(0xf0d8b0), Rgb(0xd8a060));
    for (int i = -3; i <= 3; ++i)
      Solid(s, b, "Panel", Shape::Box, {i * 1.0f, kStageFloorY + 0.7f, kWallZ - 0.03f}, {0.96f, 1.4f, 0.04f}, "wood",
            Rgb(0xc89050));
    Solid(s, b, "Backboard", Shape::Box, {0, 1.4f, kWallZ - 0.6f}, {1.3f, 0.85f, 0.05f}, "board", Rgb(0xf8f8f8));
    Solid(s, b, "BoardSquare", Shape::Box, {0, 1.3f, kWallZ - 0.64f}, {0.5f, 0.38f, 0.02f}, "paint", Rgb(0xe04020));
    Solid(s, b, "Hoop", Shape::Disc, {0, 1.05f, kWallZ - 0.9f}, {0.5f, 0.03f, 0.5f}, "metal", Rgb(0xe86a1a));
    // Rests on the floor with its top 0.01 above it, since two surfaces in one plane would
    // flicker.
    Solid(s, b, "CourtLine", Shape::Box, {0, kStageFloorY + 0.005f, 2.5f}, {10, 0.01f, 0.06f}, "paint", Rgb(0xf8f8f8));
  }
  {  // The schoolyard: sky, the school building, a fence and trees.
    Transform* b = &Backdrop(s, st, "bg/schoolyard")->transform();
    // Outdoors the wall itself is painted as the sky.
    Room(s, b, sky, Rgb(0xc8a878));
    Solid(s, b, "School", Shape::Box, {0, -0.2f, kWallZ - 0.2f}, {6, 3.0f, 0.3f}, "building", Rgb(0xf0ece0));
    for (int r = 0; r < 2; ++r)
      for (int i = -3; i <= 3; ++i)
        Solid(s, b, "SchoolWindow", Shape::Box, {i * 0.8f, -0.2f + r * 0.9f, kWallZ - 0.36f}, {0.5f, 0.45f, 0.02f},
              "glass", Rgb(0x6aa8d8));
    // Reaches from 1.2 to 2.2, overlapping the school's top at 1.3 so that no gap shows.
    Solid(s, b, "ClockTower", Shape::Box, {0, 1.7f, kWallZ - 0.2f}, {1, 1, 0.3f}, "building", Rgb(0xf0ece0));
    Solid(s, b, "TowerClock", Shape::Disc, {0, 1.7f, kWallZ - 0.37f}, {0.6f, 0.03f, 0.6f}, "clock", Rgb(0xf8f8f8),
          {90, 0, 0});
    // A step of 2 visits -1 and 1 and skips 0, which gives a mirrored pair.
    for (int side = -1; side <= 1; side += 2) {
      Solid(s, b, "Trunk", Shape::Cylinder, {side * 2.3f, kStageFloorY + 0.6f, kWallZ - 1}, {0.25f, 1.2f, 0.25f},
            "bark", Rgb(0x7a5030));
      Solid(s, b, "Crown", Shape::Ball, {side * 2.3f, kStageFloorY + 1.7f, kWallZ - 1}, {1.4f, 1.3f, 1.2f}, "leaf",
            Rgb(0x4aa84a));
    }
    Solid(s, b, "Fence", Shape::Box, {0, kStageFloorY + 0.4f, kWallZ - 0.6f}, {14, 0.06f, 0.04f}, "metal",
          Rgb(0x6a8a6a));
  }
  {  // The rooftop: open sky, a railing, the water tank.
    Transform* b = &Backdrop(s, st, "bg/rooftop")->transform();
    Room(s, b, sky, Rgb(0xa8a8a4));
    Solid(s, b, "Cloud", Shape::Ball, {-1.6f, 1.6f, kWallZ - 0.1f}, {1.6f, 0.6f, 0.1f}, "cloud", Rgb(0xffffff));
    Solid(s, b, "Cloud2", Shape::Ball, {1.4f, 2.1f, kWallZ - 0.1f}, {1.2f, 0.5f, 0.1f}, "cloud", Rgb(0xffffff));
    // Spans 0.5 to 1.9 above the floor, so its underside meets the top of the legs.
    Solid(s, b, "Tank", Shape::Cylinder, {2.2f, kStageFloorY + 1.2f, kWallZ - 0.8f}, {1.2f, 1.4f, 1.2f}, "metal",
          Rgb(0xd8dce0));
    Solid(s, b, "TankLegs", Shape::Box, {2.2f, kStageFloorY + 0.25f, kWallZ - 0.8f}, {1.0f, 0.5f, 1.0f}, "metal",
          Rgb(0x8a8a90));
    Solid(s, b, "Rail", Shape::Box, {0, kStageFloorY + 1.1f, kWallZ - 0.4f}, {14, 0.06f, 0.06f}, "metal",
          Rgb(0x4a8a5a));
    // Each baluster ends at the height of the rail's centre line, so its top is hidden inside the
    // rail.
    for (int i = -7; i <= 7; ++i)
      Solid(s, b, "Baluster", Shape::Box, {i * 0.5f, kStageFloorY + 0.55f, kWallZ - 0.4f}, {0.04f, 1.1f, 0.04f},
            "metal", Rgb(0x4a8a5a));
  }
  {  // The library: shelves of books.
    Transform* b = &Backdrop(s, st, "bg/library")->transform();
    Room(s, b, Rgb(0xe8d4b8), Rgb(0x9a6a40));
    const uint32_t books[] = {0xb83a3a, 0x3a6ab8, 0x3a9a5a, 0xd8a83a, 0x7a4aa8, 0xe8e0d0};
    for (int side = -1; side <= 1; side += 2) {
      float x0 = side * 1.6f;
      Solid(s, b, "Shelf", Shape::Box, {x0, kStageFloorY + 1.3f, kWallZ - 0.3f}, {2.0f, 2.6f, 0.5f}, "wood",
            Rgb(0x7a4a2a));
      // The shelf is one solid block, so the books stand against its face. Heights cycle through
      // 0.42, 0.47 and 0.52, and the colour index moves on by two per row: book 0 of row 1 takes
      // entry 2.
      for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 9; ++i)
          Solid(s, b, "Book", Shape::Box, {x0 - 0.85f + i * 0.2f, kStageFloorY + 0.45f + r * 0.6f, kWallZ - 0.58f},
                {0.16f, 0.42f + 0.05f * static_cast<float>((i * 7 + r) % 3), 0.05f}, "book",
                Rgb(books[(i + r * 2) % 6]));
    }
  }
  {  // The music room: a grand piano and a staff of notes.
    Transform* b = &Backdrop(s, st, "bg/music_room")->transform();
    Room(s, b, Rgb(0xf4dce8), Rgb(0xa87a5a));
    Solid(s, b, "Piano", Shape::Box, {-1.8f, kStageFloorY + 0.85f, kWallZ - 1.0f}, {1.6f, 0.3f, 1.2f}, "piano",
          Rgb(0x141418));
    Solid(s, b, "PianoLid", Shape::Box, {-1.8f, kStageFloorY + 1.3f, kWallZ - 1.2f}, {1.5f, 0.04f, 0.9f}, "piano",
          Rgb(0x141418), {-35, 0, 0});
    Solid(s, b, "Keys", Shape::Box, {-1.8f, kStageFloorY + 0.87f, kWallZ - 1.62f}, {1.4f, 0.05f, 0.18f}, "keys",
          Rgb(0xf8f8f8));
    // The legs are 0.7 tall and end where the piano's body begins, at 0.85 less half of 0.3.
    for (int side = -1; side <= 1; side += 2)
      Solid(s, b, "PianoLeg", Shape::Cylinder, {-1.8f + side * 0.6f, kStageFloorY + 0.35f, kWallZ - 1.3f},
            {0.1f, 0.7f, 0.1f}, "piano", Rgb(0x141418));
    for (int i = 0; i < 5; ++i)
      Solid(s, b, "StaffLine", Shape::Box, {0.8f, 0.6f + i * 0.15f, kWallZ - 0.03f}, {2.4f, 0.02f, 0.02f}, "paint",
            Rgb(0x5a3a5a));
    // Heights step through 0.62, 0.77 and 0.92, and the fourth note returns to the first.
    for (int i = 0; i < 4; ++i)
      Solid(s, b, "Note", Shape::Ball, {0.1f + i * 0.5f, 0.62f + (i % 3) * 0.15f, kWallZ - 0.05f},
            {0.14f, 0.11f, 0.04f}, "paint", Rgb(0x5a3a5a));
  }
  {  // The science lab: a chart and shelves of flasks.
    Transform* b = &Backdrop(s, st, "bg/science_lab")->transform();
    Room(s, b, Rgb(0xdcf0ec), Rgb(0x7a8a8a));
    Solid(s, b, "Chart", Shape::Box, {0, 0.9f, kWallZ - 0.03f}, {2.6f, 1.2f, 0.03f}, "paper", Rgb(0xf8f8f0));
    // The colour follows the sum of row and column, so equal colours run in diagonals.
    for (int r = 0; r < 4; ++r)
      for (int i = 0; i < 10; ++i)
        Solid(s, b, "Element", Shape::Box, {-1.1f + i * 0.245f, 1.3f - r * 0.26f, kWallZ - 0.05f}, {0.2f, 0.2f, 0.01f},
              "paper",
              Rgb((i + r) % 3 == 0   ? 0x8ad0f0
                  : (i + r) % 3 == 1 ? 0xf0c88a
                                     : 0xb8e8a8));
    for (int side = -1; side <= 1; side += 2) {
      Solid(s, b, "Bench", Shape::Box, {side * 2.0f, kStageFloorY + 0.45f, kWallZ - 0.6f}, {1.6f, 0.9f, 0.8f}, "bench",
            Rgb(0x3a3a40));
      // A flask 0.3 tall centred at 1.05 stands on the bench top at 0.9.
      for (int i = 0; i < 3; ++i)
        Solid(s, b, "Flask", Shape::Cone, {side * 2.0f - 0.5f + i * 0.5f, kStageFloorY + 1.05f, kWallZ - 0.6f},
              {0.22f, 0.3f, 0.22f}, "glass",
              Rgb(i == 0   ? 0x6ae86a
                  : i == 1 ? 0xe86ab8
                           : 0x6ab8e8));
    }
  }
  {  // The boss hall: dark stone pillars and a red carpet.
    Transform* b = &Backdrop(s, st, "bg/boss_hall")->transform();
    Room(s, b, Rgb(0x5a3a6a), Rgb(0x3a2a3a));
    // The outer pillar on each side also stands 0.6 nearer than the inner one.
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < 2; ++i)
        Solid(s, b, "Pillar", Shape::Cylinder,
              {side * (1.3f + i * 1.1f), kStageFloorY + 2.5f, kWallZ - 0.5f - i * 0.6f}, {0.5f, 5, 0.5f}, "stone",
              Rgb(0x7a6a8a));
    Solid(s, b, "Carpet", Shape::Box, {0, kStageFloorY + 0.01f, 2}, {1.6f, 0.02f, 8}, "carpet", Rgb(0xa82030));
    Solid(s, b, "Emblem", Shape::Disc, {0, 1.3f, kWallZ - 0.05f}, {1.2f, 0.04f, 1.2f}, "gold", Rgb(0xd8a830),
          {90, 0, 0});
  }
  {  // The boss stage: curtains and spotlights.
    Transform* b = &Backdrop(s, st, "bg/boss_stage")->transform();
    Room(s, b, Rgb(0x6a1a2a), Rgb(0x5a3a2a));
    // For odd negative i the remainder is -1, which still counts as true, so the two reds
    // alternate right across the middle.
    for (int i = -3; i <= 3; ++i)
      Solid(s, b, "Curtain", Shape::Cylinder, {i * 0.7f, 0.5f, kWallZ - 0.3f}, {0.6f, 7, 0.35f}, "cloth",
            Rgb(i % 2 ? 0xb01830 : 0x98142a));
    Solid(s, b, "Valance", Shape::Box, {0, 2.4f, kWallZ - 0.5f}, {8, 0.6f, 0.3f}, "cloth", Rgb(0xd8a830));
    for (int side = -1; side <= 1; side += 2)
      Solid(s, b, "Spot", Shape::Cone, {side * 1.2f, 2.0f, kWallZ - 1.5f}, {0.5f, 0.5f, 0.5f}, "metal", Rgb(0x202020),
            {0, 0, side * 20.0f});
  }
  {  // The boss night: a starry sky and the moon over the roofs.
    Transform* b = &Backdrop(s, st, "bg/boss_night")->transform();
    Room(s, b, Rgb(0x1e2a50), Rgb(0x3a3a48));
    Glow(s, b, "Moon", Shape::Disc, {1.3f, 1.8f, kWallZ - 0.05f}, {0.9f, 0.04f, 0.9f}, Rgb(0xfff6d0, 1.2f), {90, 0, 0});
    // Remainders scatter the stars without random numbers, so the sky is the same every time: star
    // 1 gets 37 and 3, hence x 1.5 and y 0.5. As 37 shares no factor with 45, no two of the 14
    // stars coincide.
    for (int i = 0; i < 14; ++i)
      Glow(s, b, "Star", Shape::Ball,
           {-2.2f + static_cast<float>((i * 37) % 45) * 0.1f, 0.2f + static_cast<float>((i * 53) % 25) * 0.1f,
            kWallZ - 0.05f},
           {0.06f, 0.06f, 0.02f}, Rgb(0xfff8e0, 1.3f));
    // Adding 3 keeps the remainder from going negative. Heights of 1.2, 1.9 and 2.6 pair with
    // centres at 0.6, 0.95 and 1.3, so each block stands on the floor.
    for (int i = -3; i <= 3; ++i)
      Solid(s, b, "Roof", Shape::Box,
            {i * 0.9f, kStageFloorY + 0.6f + static_cast<float>((i + 3) % 3) * 0.35f, kWallZ - 0.4f},
            {0.8f, 1.2f + static_cast<float>((i + 3) % 3) * 0.7f, 0.3f}, "building", Rgb(0x141a30));
  }
  // The contact shadow: rings of falling darkness, so its edge is soft.
  Transform* shadow = Node(s, st, "ContactShadow", {0, kStageFloorY + 0.012f, 0.7f});
  // The smallest ring lies highest and the discs overlap, so the middle has four layers of 0.16,
  // about 0.5 dark with ordinary blending, and the rim has one. The 0.002 steps keep them out of
  // one plane.
  for (int i = 0; i < 4; ++i) {
    float d = 0.7f + 0.22f * static_cast<float>(i);
    GameObject* ring = Solid(s, shadow, "ShadowRing", Shape::Disc, {0, 0.002f * static_cast<float>(3 - i), 0},
                             {d, 0.005f, d * 0.6f}, "shadow", {0, 0, 0, 0.16f});
    auto* mr = ring->GetComponent<MeshRenderer>();
    mr->materials.back().transparent = true;
    mr->materials.back().shading = Material::Shading::Unlit;
  }
  // The ring a boss stands on: glowing bands round its feet, shown while a boss is on stage.
  Transform* aura = Node(s, st, "BossRing", {0, kStageFloorY + 0.014f, 0.7f});
  // Diameters of 1.5, 1.8 and 2.1 go with opacities of 0.42, 0.30 and 0.18; the bands overlap as
  // the shadow's do, so the glow is strongest at the feet.
  for (int i = 0; i < 3; ++i) {
    float d = 1.5f + 0.3f * static_cast<float>(i);
    Color c = Rgb(0xffc83a, 1.4f);
    c.a = 0.42f - 0.12f * static_cast<float>(i);
    GameObject* band = Solid(s, aura, "BossRingBand", Shape::Disc, {0, 0.003f * static_cast<float>(3 - i), 0},
                             {d, 0.004f, d * 0.6f}, "aura", c);
    auto* mr = band->GetComponent<MeshRenderer>();
    mr->materials.back().transparent = true;
    mr->materials.back().shading = Material::Shading::Unlit;
  }
  // Switched off last, so the contact shadow is the one piece of the stage not hidden here.
  aura->gameObject()->SetActive(false);
  return stage;
}

}  // namespace qv
