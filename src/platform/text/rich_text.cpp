/*
 * Turns a tagged string into a list of spans, each with text or a sprite index and the style in
 * force there. Run scans for '<' and hands each possible tag to Apply; what Apply rejects is kept
 * as visible text. Text gathers in m_pending until a tag is accepted or the input ends, then Flush
 * stores it with the current style. Size, colour, alignment and line height each have their own
 * stack, so tags of different kinds may overlap without being nested.
 */
#include "platform/text/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace qv::text {
namespace {

// Longest text between '<' and '>' that can be a tag; anything longer is plain text.
constexpr size_t kMaxTagLength = 64;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Strips one pair of matching quotes, single or double; a lone or mismatched quote stays and makes
// the value fail to parse later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A finite, positive decimal number making up the whole of v.
std::optional<float> ParsePositive(std::string_view v) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f, std::chars_format::fixed);
  // The end check rejects trailing characters: "12px" stops at 'p'. In fixed format "1e3" stops at
  // 'e' and fails too. The finite check is needed because from_chars also reads "inf" and "nan".
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0) return std::nullopt;
  return f;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    std::string_view hex = v.substr(1);
    int d[8];
    // Stops after eight digits so d cannot overflow; longer strings then fall to the default case
    // below.
    for (size_t i = 0; i < hex.size() && i < 8; ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    auto channels = [](float r, float g, float b, float a) { return Color{r, g, b, a}; };
    switch (hex.size()) {
      // One digit over 15 equals that digit doubled over 255: '8' gives 8/15, the same as "88",
      // 136/255.
      case 3: return channels(d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, 1);
      case 4: return channels(d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, d[3] / 15.f);
      case 6: return channels((d[0] * 16 + d[1]) / 255.f, (d[2] * 16 + d[3]) / 255.f, (d[4] * 16 + d[5]) / 255.f, 1);
      case 8:
        return channels((d[0] * 16 + d[1]) / 255.f, (d[2] * 16 + d[3]) / 255.f, (d[4] * 16 + d[5]) / 255.f,
                        (d[6] * 16 + d[7]) / 255.f);
      default: return std::nullopt;
    }
  }
  static constexpr struct {
    std::string_view name;
    Color color;
  } kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  for (const auto& n : kNames)
    if (EqualsNoCase(v, n.name)) return n.color;
  return std::nullopt;
}

std::optional<Style::Align> ParseAlign(std::string_view v) {
  if (EqualsNoCase(v, "left")) return Style::Align::Left;
  if (EqualsNoCase(v, "center")) return Style::Align::Center;
  if (EqualsNoCase(v, "right")) return Style::Align::Right;
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(const Style& base) : m_base(base) {
    // std::clamp would let a NaN through, so a size that is not finite is replaced before
    // clamping.
    float size = std::isfinite(base.fontSize) ? base.fontSize : Style{}.fontSize;
    m_size.push_back(std::clamp(size, kMinSize, kMaxSize));
    m_color.push_back(base.color);
    m_align.push_back(base.align);
    m_lineHeight.push_back(0);
  }

  void Run(std::string_view rich) {
    size_t pos = 0;
    while (pos < rich.size()) {
      if (rich[pos] == '<') {
        // One character more than the longest tag, so the '>' closing a tag of exactly 64
        // characters is still found. If another '<' comes first, this one is plain text.
        std::string_view window = rich.substr(pos + 1, kMaxTagLength + 1);
        size_t end = window.find_first_of("<>");
        if (end != std::string_view::npos && window[end] == '>' && Apply(window.substr(0, end))) {
          // Skips the tag and both brackets: for "<b>" end is 1 and pos moves by 3.
          pos += end + 2;
          continue;
        }
      }
      // Searching from pos + 1 takes a rejected '<' along as text, which also guarantees that the
      // loop advances.
      size_t next = rich.find('<', pos + 1);
      if (next == std::string_view::npos) next = rich.size();
      m_pending.append(rich.substr(pos, next - pos));
      pos = next;
    }
    Flush();
  }

  std::vector<Span> Take() { return std::move(m_spans); }

 private:
  // Applies a recognised tag and returns true; returns false for text that must stay visible.
  bool Apply(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
      std::string_view name = tag.substr(1);
      if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
          }))
        return false;
      // Pending text belongs to the style before the tag, so each accepted tag flushes before it
      // changes any state. Rejected tags return before flushing and leave the text run whole.
      Flush();
      if (EqualsNoCase(name, "size")) Pop(m_size);
      else if (EqualsNoCase(name, "color")) Pop(m_color);
      else if (EqualsNoCase(name, "align")) Pop(m_align);
      else if (EqualsNoCase(name, "line-height")) Pop(m_lineHeight);
      else if (EqualsNoCase(name, "b")) m_bold = std::max(0, m_bold - 1);
      return true;  // unknown closers (</font>) are dropped silently
    }
    if (EqualsNoCase(tag, "b")) {
      Flush();
      ++m_bold;
      return true;
    }
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq), value = Unquote(tag.substr(eq + 1));
    if (EqualsNoCase(name, "size")) {
      auto v = ParsePositive(value);
      if (!v) return false;
      Flush();
      m_size.push_back(std::clamp(*v, kMinSize, kMaxSize));
      return true;
    }
    if (EqualsNoCase(name, "color")) {
      auto c = ParseColor(value);
      if (!c) return false;
      Flush();
      // Alpha is scaled by the base style's, not by an enclosing colour tag's: 0.5 inside a base
      // of 0.5 gives 0.25, however deep the nesting.
      m_color.push_back({c->r, c->g, c->b, c->a * m_base.color.a});
      return true;
    }
    if (EqualsNoCase(name, "align")) {
      auto a = ParseAlign(value);
      if (!a) return false;
      Flush();
      m_align.push_back(*a);
      return true;
    }
    if (EqualsNoCase(name, "line-height")) {
      if (value.empty() || value.back() != '%') return false;
      auto v = ParsePositive(value.substr(0, value.size() - 1));
      if (!v) return false;
      Flush();
      // Stored as a factor: "150%" becomes 1.5, and anything above 1000% becomes 10.
      m_lineHeight.push_back(std::min(*v, 1000.f) / 100);
      return true;
    }
    if (EqualsNoCase(name, "sprite")) {
      int index = -1;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
      // from_chars accepts a minus sign for an int, hence the separate check for negative values.
      if (ec != std::errc() || end != value.data() + value.size() || index < 0) return false;
      Flush();
      m_spans.push_back(Current());
      m_spans.back().sprite = index;
      return true;
    }
    return false;
  }

  template <class T>
  static void Pop(std::vector<T>& stack) {
    // The bottom entry holds the base style and stays, so surplus closers do nothing and back() is
    // valid at all times.
    if (stack.size() > 1) stack.pop_back();
  }

  Span Current() const {
    Span s;
    s.size = m_size.back();
    s.color = m_color.back();
    // Bold from the base style cannot be switched off by a closing tag.
    s.bold = m_base.bold || m_bold > 0;
    s.align = m_align.back();
    s.lineHeight = m_lineHeight.back();
    return s;
  }

  void Flush() {
    if (m_pending.empty()) return;
    Span s = Current();
    if (!m_spans.empty()) {
      Span& last = m_spans.back();
      // Text whose style matches the previous text span is joined to it, so "a<b></b>b" yields one
      // span, "ab". Sprite spans are never extended; text after an icon starts a new span.
      if (last.sprite < 0 && last.size == s.size && last.color == s.color && last.bold == s.bold &&
          last.align == s.align && last.lineHeight == s.lineHeight) {
        last.utf8 += m_pending;
        m_pending.clear();
        return;
      }
    }
    s.utf8 = std::move(m_pending);
    // A moved-from string has unspecified contents, so it is cleared before being used again.
    m_pending.clear();
    m_spans.push_back(std::move(s));
  }

  // Held by reference: the base style must outlive the parser, as it does in ParseRichText.
  const Style& m_base;
  std::vector<float> m_size;
  std::vector<Color> m_color;
  std::vector<Style::Align> m_align;
  std::vector<float> m_lineHeight;
  int m_bold = 0;
  std::string m_pending;
  std::vector<Span> m_spans;
};

}  // namespace

std::vector<Span> ParseRichText(std::string_view rich, const Style& base) {
  Parser p(base);
  p.Run(rich);
  return p.Take();
}

}  // namespace qv::text
