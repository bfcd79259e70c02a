#include "content/sprites.h"

#include "platform/render/sprite_registry.h"

namespace qv {

void RegisterGameSprites(SpriteRegistry& sprites) {
  struct Bg {
    const char* name;
    Color fill;
  };
  // Ordinary stages cycle through school rooms; odd bosses past stage 300 use the dark halls.
  const Bg backgrounds[] = {
      {"bg/classroom", {0.99f, 0.93f, 0.78f, 1}},  {"bg/corridor", {0.86f, 0.93f, 0.97f, 1}},
      {"bg/gym", {0.98f, 0.86f, 0.66f, 1}},        {"bg/schoolyard", {0.78f, 0.93f, 0.76f, 1}},
      {"bg/rooftop", {0.7f, 0.86f, 0.99f, 1}},     {"bg/library", {0.93f, 0.84f, 0.74f, 1}},
      {"bg/music_room", {0.96f, 0.83f, 0.9f, 1}},  {"bg/science_lab", {0.83f, 0.95f, 0.93f, 1}},
      {"bg/boss_hall", {0.36f, 0.22f, 0.4f, 1}},   {"bg/boss_stage", {0.45f, 0.16f, 0.2f, 1}},
      {"bg/boss_night", {0.16f, 0.18f, 0.36f, 1}},
  };
  for (const Bg& b : backgrounds) {
    SpriteDef d;
    d.shape = SpriteDef::Shape::RoundedRect;
    d.fill = b.fill;
    d.pixels = 64;
    d.border = 0.25f;
    d.borderUnits = 4;
    sprites.Register(b.name, d);
  }
  // The dungeon rows' try buttons: ready (green) and out of reach (grey); nine-sliced panels
  // like "ui/rounded", in their own colours since the game swaps the sprite, not the tint.
  const SpriteDef* rounded = sprites.Find("ui/rounded");
  for (auto [name, fill] : {std::pair{"ui/rounded_green", Color{0.22f, 0.72f, 0.35f, 1}},
                            std::pair{"ui/rounded_gray", Color{0.42f, 0.44f, 0.48f, 1}}}) {
    SpriteDef d = rounded ? *rounded : SpriteDef{};
    d.fill = fill;
    sprites.Register(name, d);
  }
  // The dungeon rows' icons: white, since the game tints them per row.
  for (auto [name, icon] : {std::pair{"Img/IconRocket", "icon/rocket_white"}, std::pair{"Img/IconJump", "icon/jump"}})
    if (const SpriteDef* d = sprites.Find(icon)) sprites.Register(name, *d);
  struct Word {
    const char* name;
    const char* text;
  };
  const Word words[] = {{"logo/boss", "BOSS!"}, {"logo/defeat_jp", "撃破！"}, {"logo/defeat_en", "DEFEATED!"}};
  for (const Word& w : words) {
    SpriteDef d;
    d.kind = SpriteDef::Kind::Word;
    d.text = w.text;
    sprites.Register(w.name, d);
  }
}

}  // namespace qv
