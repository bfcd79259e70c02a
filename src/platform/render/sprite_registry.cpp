/*
 * Keeps the table that says how each sprite name is drawn, as plain data without pixels. The
 * constructor fills m_defs with shapes and icons made by the small builders, and Register adds or
 * replaces entries afterwards. Find looks in m_defs, then in m_family, and as a last step derives
 * a definition from the name's prefix and stores it in m_family, so a lookup can write although it
 * is const. Both maps hand out pointers to their own entries, so entries may be replaced in place
 * but must not be erased.
 */
#include "platform/render/sprite_registry.h"

#include <cctype>

namespace qv {
namespace {

using Shape = SpriteDef::Shape;

// Kind stays Shape and border stays 0, so the result stretches whole unless the caller sets a
// nine-slice afterwards. The default accent has alpha 0.
SpriteDef MakeShape(Shape s, Color fill = Color::White(), Color accent = {1, 1, 1, 0}, int pixels = 128) {
  SpriteDef d;
  d.shape = s;
  d.fill = fill;
  d.accent = accent;
  d.pixels = pixels;
  return d;
}

// An icon in the house style: a glyph of the icon font (its code point) in `fill`, at a raster
// size that stays sharp on the largest buttons of a 1080 x 1920 window.
SpriteDef MakeIcon(char32_t codepoint, Color fill, int turns = 0) {
  // Accent keeps its default alpha of 0, which asks for an outline in a dark shade of `fill`.
  SpriteDef d;
  d.kind = SpriteDef::Kind::Icon;
  d.codepoint = codepoint;
  d.fill = fill;
  d.turns = turns;
  d.shape = Shape::Circle;
  d.pixels = 192;
  return d;
}

SpriteDef MakeEmoji(std::string text, Shape fallback = Shape::Circle) {
  SpriteDef d;
  d.kind = SpriteDef::Kind::Emoji;
  d.text = std::move(text);
  d.shape = fallback;
  return d;
}

constexpr Color kGold{1.0f, 0.8f, 0.16f, 1}, kGoldDark{0.82f, 0.5f, 0.04f, 1};
constexpr Color kGemBlue{0.2f, 0.62f, 1.0f, 1}, kGemLight{0.62f, 0.93f, 1.0f, 1};

}  // namespace

SpriteRegistry::SpriteRegistry() {
  // The one built-in panel with a nine-slice. A border of 0.42 on 96 pixels is 40.32 pixels a
  // side, leaving a middle of about 15 pixels to stretch, while each border is drawn 20 canvas
  // units wide whatever the raster size. The fraction must stay below 0.5 or no middle is left.
  SpriteDef rounded = MakeShape(Shape::RoundedRect, Color::White(), {1, 1, 1, 0}, 96);
  rounded.border = 0.42f;
  rounded.borderUnits = 20;
  m_defs.emplace("ui/rounded", rounded);
  m_defs.emplace("ui/circle", MakeShape(Shape::Circle));
  m_defs.emplace("ui/ring", MakeShape(Shape::Ring));
  m_defs.emplace("particle/soft", MakeShape(Shape::Soft, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/spark", MakeShape(Shape::Spark, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/ray", MakeShape(Shape::Ray, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/paper", MakeShape(Shape::Square, Color::White(), {1, 1, 1, 0}, 32));
  m_defs.emplace("particle/heart", MakeShape(Shape::Heart, {1, 0.35f, 0.5f, 1}, {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/money", MakeIcon(0xF114, {0.36f, 0.84f, 0.42f, 1}));
  m_defs.emplace("ui/dot", MakeShape(Shape::Circle, Color::White(), {1, 1, 1, 0}, 32));
  m_defs.emplace("shape/circle", MakeShape(Shape::Circle));
  m_defs.emplace("shape/star", MakeShape(Shape::Star));
  m_defs.emplace("shape/heart", MakeShape(Shape::Heart));
  m_defs.emplace("shape/triangle", MakeShape(Shape::Triangle));
  m_defs.emplace("shape/diamond", MakeShape(Shape::Diamond));

  const SpriteDef coin = MakeShape(Shape::Coin, kGold, kGoldDark);
  const SpriteDef gem = MakeShape(Shape::Gem, kGemBlue, kGemLight);
  const SpriteDef egg = MakeShape(Shape::Egg, kGold, {1, 1, 0.85f, 1});
  // Each name gets its own copy of the definition, so registering a new "icon/coin" later leaves
  // "sprite/coin" as it was. The copies are also rasterised separately, because the sprite source
  // caches by name.
  for (const char* n : {"sprite/coin", "icon/coin", "Sprite Assets/coin"}) m_defs.emplace(n, coin);
  for (const char* n : {"sprite/gem", "icon/gem"}) m_defs.emplace(n, gem);
  for (const char* n : {"sprite/egg", "icon/egg", "icon/goldenEgg"}) m_defs.emplace(n, egg);
  // These two are shapes rather than font glyphs, so they look the same with or without the icon
  // font.
  m_defs.emplace("icon/heart", MakeShape(Shape::Heart, {1, 0.3f, 0.45f, 1}));
  m_defs.emplace("icon/star", MakeShape(Shape::Star, {1, 0.85f, 0.2f, 1}));

  // The game's icons: one glyph each, coloured by what it stands for. Colours repeat on
  // purpose: money is green, time blue, danger red, the game's own tabs take the tab palette.
  constexpr Color kWhite{0.98f, 0.98f, 1, 1}, kRed{0.95f, 0.3f, 0.3f, 1}, kOrange{1, 0.58f, 0.2f, 1};
  constexpr Color kYellow{1, 0.84f, 0.22f, 1}, kGreen{0.36f, 0.84f, 0.42f, 1}, kBlue{0.36f, 0.7f, 1, 1};
  constexpr Color kPurple{0.72f, 0.5f, 1, 1}, kPink{1, 0.5f, 0.72f, 1}, kTeal{0.3f, 0.85f, 0.8f, 1};
  constexpr Color kGrey{0.78f, 0.8f, 0.86f, 1}, kBrown{0.8f, 0.56f, 0.34f, 1};
  // `turns` comes last and has a default, so a row can leave it out. "icon/finger_down" gives 2,
  // two quarter turns, which draws the glyph of "icon/finger" upside down.
  struct IconRow {
    const char* name;
    char32_t glyph;
    Color fill;
    int turns = 0;
  };
  const IconRow icons[] = {
      {"icon/home", 0xF2DC, kWhite},
      {"icon/team", 0xF00E, kTeal},
      {"icon/skill", 0xF241, kYellow},
      {"icon/shop", 0xF4DC, kOrange},
      {"icon/ranking", 0xF538, kGold},
      {"icon/trophy", 0xF538, kGold},
      {"icon/setting", 0xF493, kGrey},
      {"icon/share", 0xF497, kWhite},
      {"icon/gift", 0xF2A1, kPink},
      {"icon/takara", 0xF2A1, kPink},
      {"icon/drink", 0xF093, kPurple},
      {"icon/lock", 0xF33E, kGrey},
      {"icon/flag", 0xF23B, kRed},
      {"icon/crown", 0xF1A5, kGold},
      {"icon/question", 0xF2D6, kWhite},
      {"icon/clock", 0xF020, kBlue},
      {"icon/movie", 0xF40C, kWhite},
      {"icon/chick", 0xF1E5, kYellow},
      {"icon/fire", 0xF238, kOrange},
      {"icon/money", 0xF116, kGreen},
      {"icon/cash", 0xF114, kGreen},
      {"icon/school", 0xF474, kBlue},
      {"icon/finger", 0xF1B7, kWhite},
      {"icon/finger_down", 0xF1B7, kWhite, 2},
      {"icon/mugen", 0xF46E, kPurple},
      {"icon/sad", 0xF1F8, kYellow},
      {"icon/status", 0xF128, kTeal},
      {"icon/target", 0xF5DD, kRed},
      {"icon/note", 0xF387, kPink},
      {"icon/sound", 0xF57E, kBlue},
      {"icon/mail", 0xF1EE, kWhite},
      {"icon/sword", 0xF4E5, kGrey},
      {"icon/close", 0xF156, kWhite},
      {"icon/bulb", 0xF335, kYellow},
      {"icon/calendar", 0xF0F6, kBlue},
      {"icon/you", 0xF009, kGreen},
      {"icon/fist", 0xF1B7, kRed},
      {"icon/pointer", 0xF2C7, kWhite},
      {"icon/dumbbell", 0xF1E6, kOrange},
      {"icon/wind", 0xF59D, kTeal},
      {"icon/team_girl", 0xF649, kPink},
      {"icon/team_boy", 0xF64D, kBlue},
      {"icon/team_girl2", 0xF649, kOrange},
      {"icon/team_girl3", 0xF649, kYellow},
      {"icon/team_pet", 0xF3E9, kBrown},
      {"icon/team_car", 0xF10B, kRed},
      {"icon/ribbon", 0xF460, kGold},
      {"icon/flash", 0xF241, kYellow},
      {"icon/devil", 0xF1F4, kRed},
      {"icon/rocket", 0xF463, kBlue},
      {"icon/rise", 0xF535, kGreen},
      {"icon/hourglass", 0xF51F, kBlue},
      {"icon/fall", 0xF533, kPurple},
      {"icon/store", 0xF4DC, kOrange},
      {"icon/bird", 0xF544, kBlue},
      {"icon/photo", 0xF2FE, kPink},
      {"icon/chat", 0xF369, kGreen},
      {"icon/jump", 0xF05E, kWhite},
      {"icon/rocket_white", 0xF463, kWhite},
      {"icon/happy", 0xF1F5, kYellow},
      {"icon/cool", 0xF1F3, kYellow},
      {"icon/star_badge", 0xF4CF, kGold},
      // White glyphs for coloured buttons and for pictures the game tints.
      {"icon/bird_white", 0xF544, kWhite},
      {"icon/photo_white", 0xF2FE, kWhite},
      {"icon/chat_white", 0xF369, kWhite},
      // The treasure chests of the gacha, one colour per rarity (1 to 5).
      {"icon/takara1", 0xF2A1, kGrey},
      {"icon/takara2", 0xF2A1, kGreen},
      {"icon/takara3", 0xF2A1, kBlue},
      {"icon/takara4", 0xF2A1, kPurple},
      {"icon/takara5", 0xF2A1, kGold},
  };
  // emplace keeps an entry that already exists, so a row reusing a name from above, such as
  // "icon/coin", would be dropped silently. The same holds for a name listed twice in the table:
  // the first row wins.
  for (const IconRow& i : icons) m_defs.emplace(i.name, MakeIcon(i.glyph, i.fill, i.turns));
}

// insert_or_assign overwrites the value inside the existing map node, so pointers from earlier
// Find calls on a registered name stay valid and see the new definition. A picture the sprite
// source has already cached under that name does not change.
void SpriteRegistry::Register(std::string name, SpriteDef def) {
  m_defs.insert_or_assign(std::move(name), std::move(def));
}

// Lookups take a string_view without building a std::string, which the maps' transparent
// std::less<> allows. m_defs comes first, so a registered "emoji/..." or "logo/..." name wins over
// the family rule, even after that rule's result was stored.
const SpriteDef* SpriteRegistry::Find(std::string_view name) const {
  if (auto it = m_defs.find(name); it != m_defs.end()) return &it->second;
  if (auto it = m_family.find(name); it != m_family.end()) return &it->second;
  // Returns what follows the prefix, or an empty view when the prefix does not match or nothing
  // follows it. A bare "emoji/" therefore matches no family and ends in null.
  auto rest = [&](std::string_view prefix) {
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size())
                                                                                  : std::string_view{};
  };
  SpriteDef d;
  if (std::string_view e = rest("emoji/"); !e.empty()) {
    d = MakeEmoji(std::string(e));
  } else if (std::string_view w = rest("logo/"); !w.empty()) {
    d.kind = SpriteDef::Kind::Word;
    // Works byte by byte: "logo/abc" gives "ABC". The cast to unsigned char is needed because
    // std::toupper is undefined for negative values, which bytes above 127 become where char is
    // signed.
    for (char c : w) d.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    return nullptr;
  }
  // The name is copied into the key because the caller's view may not outlive this call. std::map
  // never moves its nodes, so the returned pointer survives later insertions.
  return &m_family.emplace(std::string(name), std::move(d)).first->second;
}

std::string_view SpriteRegistry::RichTextSpriteName(int index) {
  // The views refer to string literals, so they stay valid for the whole program. Index 2 is
  // unassigned and takes the default branch.
  switch (index) {
    case 0: return "sprite/gem";
    case 1: return "sprite/coin";
    case 3: return "sprite/egg";
    default: return {};
  }
}

}  // namespace qv
