/*
 * Maps sprite names to definitions of what to draw, without drawing anything. The constructor
 * fills m_defs with the built-in names and Register adds or replaces entries there. Find looks in
 * m_defs first, then builds definitions for the "emoji/" and "logo/" name families on demand and
 * keeps them in m_family.
 */
#include "platform/render/sprite_registry.h"

#include <cctype>

namespace qv {
namespace {

using Shape = SpriteDef::Shape;

// The default accent has zero alpha, so shapes that use an accent need one passed in, or that part
// stays invisible.
SpriteDef MakeShape(Shape s, Color fill = Color::White(), Color accent = {1, 1, 1, 0}, int pixels = 128) {
  SpriteDef d;
  d.shape = s;
  d.fill = fill;
  d.accent = accent;
  d.pixels = pixels;
  return d;
}

// The fallback shape is stored beside the text, so one definition carries both.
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
  SpriteDef rounded = MakeShape(Shape::RoundedRect, Color::White(), {1, 1, 1, 0}, 96);
  // Has to cover the corners RoundedRect draws. Their arcs end at most 0.415 of the side from an
  // edge (the shadow's top arcs, (1 - 0.17) / 2), so 0.42 of the side just holds them; rounder
  // corners there would need a larger border here.
  rounded.border = 0.42f;
  rounded.borderUnits = 20;
  // emplace keeps an existing entry, so if a name appeared twice in this constructor the first
  // definition would stay.
  m_defs.emplace("ui/rounded", rounded);
  m_defs.emplace("ui/circle", MakeShape(Shape::Circle));
  m_defs.emplace("ui/ring", MakeShape(Shape::Ring));
  m_defs.emplace("particle/soft", MakeShape(Shape::Soft, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/spark", MakeShape(Shape::Spark, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/ray", MakeShape(Shape::Ray, Color::White(), {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/paper", MakeShape(Shape::Square, Color::White(), {1, 1, 1, 0}, 32));
  m_defs.emplace("particle/heart", MakeShape(Shape::Heart, {1, 0.35f, 0.5f, 1}, {1, 1, 1, 0}, 64));
  m_defs.emplace("particle/money", MakeEmoji("💴", Shape::Square));
  m_defs.emplace("ui/dot", MakeShape(Shape::Circle, Color::White(), {1, 1, 1, 0}, 32));
  m_defs.emplace("shape/circle", MakeShape(Shape::Circle));
  m_defs.emplace("shape/star", MakeShape(Shape::Star));
  m_defs.emplace("shape/heart", MakeShape(Shape::Heart));
  m_defs.emplace("shape/triangle", MakeShape(Shape::Triangle));
  m_defs.emplace("shape/diamond", MakeShape(Shape::Diamond));

  const SpriteDef coin = MakeShape(Shape::Coin, kGold, kGoldDark);
  const SpriteDef gem = MakeShape(Shape::Gem, kGemBlue, kGemLight);
  const SpriteDef egg = MakeShape(Shape::Egg, kGold, {1, 1, 0.85f, 1});
  // Each alias gets its own copy; registering over one leaves the others as they were.
  for (const char* n : {"sprite/coin", "icon/coin", "Sprite Assets/coin"}) m_defs.emplace(n, coin);
  for (const char* n : {"sprite/gem", "icon/gem"}) m_defs.emplace(n, gem);
  for (const char* n : {"sprite/egg", "icon/egg", "icon/goldenEgg"}) m_defs.emplace(n, egg);
  m_defs.emplace("icon/heart", MakeShape(Shape::Heart, {1, 0.3f, 0.45f, 1}));
  m_defs.emplace("icon/star", MakeShape(Shape::Star, {1, 0.85f, 0.2f, 1}));

  // Some of these strings end in an invisible variation selector that asks for the colour emoji
  // form, so they should be copied whole.
  const std::pair<const char*, const char*> emoji[] = {
      {"icon/drink", "🧃"}, {"icon/gift", "🎁"},    {"icon/takara", "🎁"},    {"icon/setting", "⚙️"},
      {"icon/share", "📤"},    {"icon/lock", "🔒"},    {"icon/flag", "🚩"},      {"icon/crown", "👑"},
      {"icon/trophy", "🏆"},   {"icon/ranking", "🏆"}, {"icon/question", "❓"},  {"icon/clock", "⏰"},
      {"icon/movie", "🎬"},    {"icon/chick", "🐤"},   {"icon/fire", "🔥"},      {"icon/money", "💰"},
      {"icon/school", "🏫"},   {"icon/finger", "👆"},  {"icon/skill", "⚡"},     {"icon/team", "👥"},
      {"icon/shop", "🛒"},  {"icon/mugen", "🏃"},   {"icon/sad", "🥺"},    {"icon/status", "📊"},
      {"icon/target", "🎯"},   {"icon/note", "🎵"},    {"icon/mail", "✉️"}, {"icon/sword", "🗡️"},
  };
  for (auto& [name, text] : emoji) m_defs.emplace(name, MakeEmoji(text));
}

// Replaces a built-in of the same name. It also wins over a family name that Find has already
// cached, because m_defs is searched first.
void SpriteRegistry::Register(std::string name, SpriteDef def) {
  m_defs.insert_or_assign(std::move(name), std::move(def));
}

// Though const, this adds to m_family the first time a family name is asked for; later calls
// return that same entry. A name that is neither registered nor in a family gives null.
const SpriteDef* SpriteRegistry::Find(std::string_view name) const {
  if (auto it = m_defs.find(name); it != m_defs.end()) return &it->second;
  if (auto it = m_family.find(name); it != m_family.end()) return &it->second;
  // Gives the part after the prefix, or empty when the prefix does not match or nothing follows
  // it, so a bare "emoji/" is not found.
  auto rest = [&](std::string_view prefix) {
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size())
                                                                                  : std::string_view{};
  };
  SpriteDef d;
  if (std::string_view e = rest("emoji/"); !e.empty()) {
    d = MakeEmoji(std::string(e));
  } else if (std::string_view w = rest("logo/"); !w.empty()) {
    d.kind = SpriteDef::Kind::Word;
    // Works byte by byte: "logo/run" becomes "RUN". The cast matters because toupper is undefined
    // for negative char values.
    for (char c : w) d.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    return nullptr;
  }
  return &m_family.emplace(std::string(name), std::move(d)).first->second;
}

// Indices without a sprite, 2 among them, give an empty name.
std::string_view SpriteRegistry::RichTextSpriteName(int index) {
  switch (index) {
    case 0: return "sprite/gem";
    case 1: return "sprite/coin";
    case 3: return "sprite/egg";
    default: return {};
  }
}

}  // namespace qv
