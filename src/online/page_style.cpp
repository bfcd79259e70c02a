/*
 * Joins a block of CSS colour variables, made from the game's palette, with a fixed text of rules
 * that refer to those variables by name. Hex turns each palette colour into CSS notation,
 * PageStyleSheet builds the joined text on its first call and keeps it, and PageStyleElement wraps
 * that text for a page's head. Many rules find their target by a piece of the markup's inline
 * style or by an attribute, so the page builders and these selectors have to change together.
 */
#include "online/page_style.h"

#include <cmath>
#include <cstdio>

#include "content/palette.h"

namespace qv {

namespace {

// Writes a colour as # and six lowercase hex digits. Just r, g and b are read, so a translucent
// colour comes out opaque.
std::string Hex(Color c) {
  // Clamping comes before scaling because a component above 1 would need three hex digits: 1.2
  // would give 306, which is 132 in hex. Within range the result is rounded to the nearest step,
  // so 0.5 becomes 127.5 and then 128, written 80. A NaN becomes 0, since fmax returns its other
  // argument.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
  // Exactly the #, six digits and the terminating zero; this fits because byte keeps each
  // component within two digits.
  char buf[8];
  // The zero padding keeps every component two digits wide: 5 must be written 05, or the following
  // digits would shift into the wrong component.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

// Lengths are CSS pixels of a page laid out 320 wide (the pages' viewport), so a 14 px text is
// about 24 px high on a 540 px wide screen. The game's markup is reached by what it carries: the
// next-goal row by its blue, a table's heading row by its white, today's date by its yellow,
// the loading page by its body's font size.
constexpr const char* kRules = R"css(
html { background: var(--panel); }
body {
  margin: 0 !important; padding: 10px 12px 24px !important;
  background: linear-gradient(180deg, var(--tab) 0, var(--panel) 180px) no-repeat, var(--panel) !important;
  color: var(--ink) !important;
  font-family: "Noto Sans CJK JP", "M PLUS 1", sans-serif !important;
  font-size: 15px; line-height: 1.5 !important; letter-spacing: 0.02em !important;
  text-align: center; -webkit-text-size-adjust: none; overflow-wrap: break-word; line-break: strict;
}
h2, h3 { color: var(--gold); font-weight: 700; line-height: 1.3; margin: 6px 0 10px !important; }
h2 { font-size: 24px; }
h3 { font-size: 19px; }
br + br { line-height: 0.8; }

/* Buttons: every link back to the game. */
a[href^="zamvi:"] {
  display: inline-block; box-sizing: border-box; min-width: 120px; min-height: 40px;
  padding: 8px 18px; border-radius: 12px;
  background: var(--setting); color: var(--ink) !important;
  font-size: 15px !important; font-weight: 700; line-height: 24px; text-decoration: none; text-align: center;
  box-shadow: 0 3px 0 var(--bar), inset 0 1px 0 rgba(255, 255, 255, 0.18);
}
a[href^="zamvi:close"] { background: var(--close); }
a[href^="zamvi:"]:active { transform: translateY(2px); box-shadow: 0 1px 0 var(--bar); }
div[align="right"] { text-align: right; margin: 0 0 8px !important; }
div[align="right"] + div[align="center"] { margin-top: 4px; }
div[align="right"]:last-of-type { margin-top: 14px !important; }

/* Tables: rows as tiles. */
table {
  width: 100% !important; border: none !important; border-collapse: separate !important;
  border-spacing: 0 6px !important; background: transparent !important; color: var(--ink) !important;
  table-layout: fixed;
}
td {
  border: none !important; background: var(--row); padding: 8px 8px !important;
  font-size: 14px !important; line-height: 1.4; text-align: left; vertical-align: middle; word-break: keep-all;
}
td[align="center"] { text-align: center; }
td:first-child {
  border-radius: 10px 0 0 10px; color: var(--ring); width: 48px; padding: 8px 2px !important; text-align: center;
  white-space: nowrap;
}
td:nth-child(2) { width: 40%; }
td:last-child { border-radius: 0 10px 10px 0; }
td span { color: inherit !important; }
tr[style*="0088FF"] td { background: var(--gold) !important; color: var(--panel) !important; }
tr.head td, tr[style*="background-color:#FFFFFF"] td {
  background: var(--bar) !important; color: var(--ring) !important; font-size: 12px !important; padding: 5px 8px !important;
}
td span[style*="FFFF00"] { color: var(--gold) !important; }

/* The loading page. */
body[style*="font-size:16px"] { padding-top: 45vh !important; color: var(--ring) !important; }
body[style*="font-size:16px"]::before {
  content: ""; display: block; width: 34px; height: 34px; margin: -56px auto 18px;
  border: 4px solid var(--row); border-top-color: var(--gold); border-radius: 50%;
  animation: qv-turn 0.9s linear infinite;
}
@keyframes qv-turn { to { transform: rotate(360deg); } }

/* The name page: a card with the field and its OK picture. */
body > table[align="center"] {
  margin: 28px auto 0 !important; width: 296px; box-sizing: border-box; padding: 18px 14px;
  background: var(--row); border: 2px solid var(--tab); border-radius: 18px; box-shadow: 0 4px 0 var(--bar);
}
body > table[align="center"] td { background: transparent; padding: 0 !important; text-align: center; }
#msg span[style*="45px"] { font-size: 26px !important; line-height: 40px !important; color: var(--gold) !important; }
#msg span, #msg b { color: var(--ink) !important; font-size: 18px !important; }
#msg b { color: var(--gold) !important; font-size: 22px !important; }
#err { margin: 6px 0 !important; min-height: 0 !important; }
#err span { color: var(--error) !important; font-size: 15px !important; }
#nextName {
  box-sizing: border-box; width: 100%; padding: 10px 12px; margin-top: 6px;
  border: 2px solid var(--ring); border-radius: 12px; background: var(--ink); color: var(--panel);
  font: inherit; font-size: 20px !important; font-weight: 700;
}
#ok { margin-top: 4px; border-radius: 14px; box-shadow: 0 3px 0 var(--bar); }

/* The server's pages. */
.boards { display: flex; gap: 4px; margin: 0 0 10px; }
.boards > * {
  flex: 1; display: flex !important; align-items: center; justify-content: center;
  min-width: 0 !important; padding: 6px 4px !important; border-radius: 10px;
  font-size: 12px !important; line-height: 17px !important; font-weight: 700; word-break: keep-all;
}
.boards > a[href^="zamvi:"] {
  font-size: 12px !important; background: var(--tab); box-shadow: 0 3px 0 var(--bar);
}
.boards > b { background: var(--gold); color: var(--panel); box-shadow: 0 3px 0 var(--bar); }
.standing { margin: 0 0 6px; font-size: 15px; }
.standing b { color: var(--gold); font-size: 19px; }
tr.me td { background: var(--max) !important; color: var(--ink) !important; }
tr.me td:last-child { color: var(--gold); }
table.board td:nth-child(2) { width: auto; word-break: normal; overflow-wrap: anywhere; }
table.board td.score { width: 36%; padding-left: 2px !important; text-align: right; font-size: 13px !important; }
.more { margin-top: 12px; }
.doc { text-align: left; font-size: 14px; line-height: 1.6; }
.doc h2 { text-align: center; }
.doc li { margin-bottom: 6px; }
)css";

}  // namespace

// The returned reference stays valid until the program's static objects are destroyed, so callers
// need no copy for ordinary use.
const std::string& PageStyleSheet() {
  // The lambda runs once, on the first call, and the language makes concurrent first calls wait
  // for it. Later calls return the same text without formatting the colours again.
  static const std::string sheet = [] {
    namespace P = palette;
    struct Named {
      const char* name;
      Color color;
    };
    // Each name becomes a variable that kRules uses as var(--name). The rules give no fallback
    // values, so renaming or removing an entry leaves the declarations that use it without effect,
    // and a new colour needs its entry here before a rule can use it. Some names differ from their
    // constants: ring is kFrameRing and error is kErrorText, while ink is plain white.
    const Named colours[] = {{"panel", P::kPanel},    {"row", P::kRow},        {"bar", P::kBar},
                             {"tab", P::kTab},        {"ring", P::kFrameRing}, {"gold", P::kGold},
                             {"close", P::kClose},    {"max", P::kMax},        {"setting", P::kSetting},
                             {"ink", Color::White()}, {"error", P::kErrorText}};
    // Variables set on :root are inherited by every element of the page, so the rule for html as
    // well as those for nested cells can read them.
    std::string s = ":root {";
    // A pure red named gold would add " --gold: #ff0000;". The first literal is wrapped in
    // std::string because + cannot join two character pointers.
    for (const Named& n : colours) s += std::string(" --") + n.name + ": " + Hex(n.color) + ";";
    // The brace closes :root before the rules begin; without it they would be parsed inside that
    // block.
    return s + " }" + kRules;
  }();
  return sheet;
}

// The text goes in without HTML escaping, because a style element does not decode entities and an
// escaped > would spoil the child selectors. For the same reason the sheet must not contain a
// closing style tag, which would end the element early. Each call builds a new string holding the
// whole sheet.
std::string PageStyleElement() { return "<style>" + PageStyleSheet() + "</style>"; }

}  // namespace qv
