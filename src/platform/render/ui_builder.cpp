/*
 * Flattens the scene's canvases into clipped, coloured quads in screen pixels. Collect must run
 * first: it walks the tree from each root, carrying camera, sort order, alpha and clip downwards,
 * and records one element per visible graphic. Emit then picks the elements of one camera, or of
 * the overlay when it is null, sorts them, and gives each a Painter that maps its local units to
 * the screen. Images and labels are split into rectangles, which all end in Painter::Quad, where
 * culling, the flat-colour choice and premultiplying happen.
 */
#include "platform/render/ui_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/text_fit.h"
#include "platform/scene/scene.h"
#include "platform/text/font_system.h"
#include "platform/ui/graphic.h"

namespace qv {
namespace {

// Rects that do not meet give a zero width or height, never a negative one, so a further
// intersection or the emptiness test in Emit still works.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// Both edges are rounded, not the width, so that clips sharing an edge meet on the same pixel. For
// x 10.4 and width 5.2 the edges become 10 and 16, a width of 6, where rounding the width alone
// would give 5.
ClipRect ToClip(Rect r) {
  int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  int x1 = static_cast<int>(std::floor(r.x + r.w + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.h + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Shrinks one side and centres the result: a 200 by 100 rect with aspect 1 becomes 100 by 100,
// moved right by 50. An aspect or size that is not positive leaves the rect as it is, which avoids
// dividing by zero.
Rect FitAspect(Rect r, float aspect) {
  if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

}  // namespace

// Screen pixels from which a one-coloured quad is drawn flat: below it the texture fetches
// cost less than the extra draw call of breaking the batch it would otherwise join.
constexpr float kFlatQuadPixels = 256 * 256;

void UiBuilder::Painter::Quad(Rect l, Rect uv, Color straight, TexRef tex, const Color* uniform) const {
  if (l.w == 0 || l.h == 0 || straight.a <= 0) return;
  auto at = [&](float x, float y) {
    Vec2 s = origin + ax * x + ay * y;
    return Vec3{s.x, s.y, 0};
  };
  const Vec3 c[4] = {at(l.x, l.y), at(l.x + l.w, l.y), at(l.x + l.w, l.y + l.h), at(l.x, l.y + l.h)};
  // The axes may be rotated, so culling uses the box around all four corners. It can keep a quad
  // that misses the clip, but never drops one that touches its inside.
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  Rect clipR{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
             static_cast<float>(clip.h)};
  if (!Overlaps({x0, y0, x1 - x0, y1 - y0}, clipR)) return;
  if (uniform && (x1 - x0) * (y1 - y0) >= kFlatQuadPixels) {
    // Multiplying by the uniform colour gives what sampling the texture would have given, so the
    // switch to no texture does not change the look.
    straight = {straight.r * uniform->r, straight.g * uniform->g, straight.b * uniform->b, straight.a * uniform->a};
    tex = {TexRef::Source::None, 0};
  }
  const Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  uint8_t rgba[4];
  PremultipliedBytes(straight, rgba);
  out->AddQuad(c, t, rgba, tex, clip);
}

void UiBuilder::Collect(const Scene& scene) {
  m_elements.clear();
  for (auto& root : scene.Roots()) Walk(*root, State{});
}

// The state is passed by value, so what a node changes reaches its own graphics and its
// descendants but not its siblings. A group alpha of zero ends the walk here, and the whole
// subtree is skipped.
void UiBuilder::Walk(const GameObject& o, State s) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  if (s.alpha <= 0) return;
  if (auto* c = o.GetComponent<Canvas>()) {
    if (!c->Enabled()) return;
    // Only the outermost canvas sets camera and reference size; a nested one can change no more
    // than the sort order.
    if (!s.inCanvas) {
      s.inCanvas = true;
      s.camera = c->renderMode == Canvas::RenderMode::ScreenSpaceCamera ? c->worldCamera.get() : nullptr;
      s.reference = c->referenceSize;
    }
    if (c->overrideSorting || !o.ParentObject()) s.sortingOrder = c->sortingOrder;
  }
  const Transform& t = o.transform();
  if (t.IsRect() && o.GetComponent<RectMask>()) {
    // The clip is set before this node's own graphics are recorded, so a mask also cuts the
    // graphic it sits on. Nested masks can only narrow the area.
    Rect r = t.WorldRect();
    s.clip = s.clipped ? Intersect(r, s.clip) : r;
    s.clipped = true;
  }
  if (s.inCanvas && t.IsRect())
    for (auto& comp : o.Components())
      if (auto* g = comp->As<Graphic>(); g && g->Enabled() && !g->IsDestroying())
        m_elements.push_back({g, s.camera, s.sortingOrder, s.reference, s.alpha, s.clipped, s.clip});
  // Children come after their parent's graphics, which puts them on top when the sort orders are
  // equal.
  for (auto& ch : o.Children()) Walk(*ch, s);
}

void UiBuilder::Emit(const Camera* camera, Vec2 screen, DrawList& out) {
  m_order.clear();
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (m_elements[i].camera == camera) m_order.push_back(i);
  // The sort has to be stable: elements with equal sort order must keep the hierarchy order in
  // which Collect recorded them.
  std::stable_sort(m_order.begin(), m_order.end(),
                   [&](size_t a, size_t b) { return m_elements[a].sortingOrder < m_elements[b].sortingOrder; });
  for (size_t i : m_order) {
    const Element& e = m_elements[i];
    CanvasFit fit = CanvasFit::Of(screen, e.reference);
    Rect area = fit.RectToScreen(Rect{0, 0, e.reference.x, e.reference.y});
    if (e.clipped) area = Intersect(area, fit.RectToScreen(e.clip));
    ClipRect clip = ToClip(area);
    if (clip.w <= 0 || clip.h <= 0) continue;

    const Transform& t = e.graphic->transform();
    Vec3 pos = t.Position(), scale = t.LossyScale();
    Quat rot = t.Rotation();
    // The local x and y axes are scaled and rotated in 3D, then only their x and y parts are kept,
    // so a graphic turned out of the plane appears foreshortened without perspective.
    Vec3 ax = rot.Rotate({scale.x, 0, 0}), ay = rot.Rotate({0, scale.y, 0});
    Painter p{fit.ToScreen({pos.x, pos.y}), Vec2{ax.x, ax.y} * fit.scale, Vec2{ay.x, ay.y} * fit.scale, clip, &out};
    // With uneven scaling the larger axis decides the glyph resolution, so text is not rasterised
    // too coarsely along it.
    float ppu = fit.scale * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (auto* img = e.graphic->As<Image>()) EmitImage(*img, e, p, ppu);
    else if (auto* txt = e.graphic->As<Text>()) EmitText(*txt, e, p, ppu);
  }
}

void UiBuilder::EmitPicture(const SpriteImage& pic, Rect l, Color color, const Painter& p, bool fitAspect) {
  // Only the white block is one colour as a whole picture; a shape is so only inside its borders.
  bool whole = pic.uniformCentre && pic.border <= 0;
  p.Quad(fitAspect ? FitAspect(l, pic.aspect) : l, pic.uv, color, pic.tex, whole ? &pic.centre : nullptr);
}

void UiBuilder::EmitImage(const Image& img, const Element& e, const Painter& p, float ppu) {
  const Transform& t = img.transform();
  // The local origin is the pivot, so the lower left corner lies at minus pivot times size: (-100,
  // -50) for a 200 by 100 rect with pivot (0.5, 0.5).
  Vec2 size = t.RectSize(), min = size * t.Rect().pivot * -1.0f;
  Rect l{min.x, min.y, size.x, size.y};
  Color c = img.color;
  c.a *= e.alpha;
  SpriteSource::Resolved r = m_sprites.Resolve(img.sprite);
  if (r.kind == SpriteSource::Kind::Nothing) return;
  if (r.kind == SpriteSource::Kind::Word) {
    EmitWord(*r.def, l, c, p, ppu);
    return;
  }
  const SpriteImage& pic = r.image;
  switch (img.type) {
    case Image::Type::Simple: EmitPicture(pic, l, c, p, img.preserveAspect); break;
    case Image::Type::Filled: {
      float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
      if (f <= 0) return;
      // The aspect is fitted before the cut. Rect and uv then shrink by the same factor, so the
      // picture is cropped, not squeezed: at 0.25 a rect 200 wide draws 50 units with the first
      // quarter of the texture.
      Rect fl = img.preserveAspect ? FitAspect(l, pic.aspect) : l;
      Rect uv = pic.uv;
      fl.w *= f;
      uv.w *= f;
      p.Quad(fl, uv, c, pic.tex, pic.uniformCentre && pic.border <= 0 ? &pic.centre : nullptr);
      break;
    }
    case Image::Type::Sliced: {
      if (pic.border <= 0 || pic.borderUnits <= 0) {
        EmitPicture(pic, l, c, p, false);
        break;
      }
      // Borders shrink together when the rect is smaller than two of them.
      float b = pic.borderUnits *
                std::min({1.0f, std::fabs(l.w) / (2 * pic.borderUnits), std::fabs(l.h) / (2 * pic.borderUnits)});
      // With borderUnits 40 and a rect 60 wide and 200 high, b is 40 * 60 / 80 = 30 on both axes.
      // The middle column then has no width, and Quad drops it.
      const float xs[4] = {l.x, l.x + b, l.x + l.w - b, l.x + l.w}, ys[4] = {l.y, l.y + b, l.y + l.h - b, l.y + l.h};
      const Rect& u = pic.uv;
      const float us[4] = {u.x, u.x + u.w * pic.border, u.x + u.w * (1 - pic.border), u.x + u.w};
      const float vs[4] = {u.y, u.y + u.h * pic.border, u.y + u.h * (1 - pic.border), u.y + u.h};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          p.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, pic.tex,
                 i == 1 && j == 1 && pic.uniformCentre ? &pic.centre : nullptr);
      break;
    }
  }
}

void UiBuilder::EmitWord(const SpriteDef& def, Rect l, Color color, const Painter& p, float ppu) {
  if (!m_fonts || def.text.empty() || l.w <= 0 || l.h <= 0) return;
  text::Style s;
  s.fontSize = l.h * 0.7f;
  s.color = {color.r * def.fill.r, color.g * def.fill.g, color.b * def.fill.b, 1};
  s.wrap = false;
  s.bold = true;
  text::Layout layout = m_fonts->LayoutText(def.text, s, {l.w, l.h}, QuantisedScale(ppu));
  // A word wider than its rect is scaled down about the rect's centre.
  float k = layout.size.x > l.w ? l.w / layout.size.x : 1;
  Vec2 c{l.w * 0.5f, l.h * 0.5f};
  float alpha = color.a * def.fill.a;
  for (const text::GlyphQuad& g : layout.glyphs) {
    // Glyph positions are scaled about the centre: in a rect 100 wide with k 0.5, a glyph at -50
    // moves to 50 + (-100) * 0.5 = 0.
    Rect d{l.x + c.x + (g.dest.x - c.x) * k, l.y + c.y + (g.dest.y - c.y) * k, g.dest.w * k, g.dest.h * k};
    Color gc = g.isColorGlyph ? Color{1, 1, 1, g.color.a} : g.color;
    gc.a *= alpha;
    p.Quad(d, g.uv, gc, {TexRef::Source::Glyph, g.page});
  }
}

void UiBuilder::EmitText(const Text& txt, const Element& e, const Painter& p, float ppu) {
  if (!m_fonts || txt.text.empty()) return;
  const Transform& t = txt.transform();
  Vec2 size = t.RectSize(), min = size * t.Rect().pivot * -1.0f;
  FittedText fit = FitText(*m_fonts, txt, ppu);
  const text::Layout& layout = fit.layout;
  const float k = fit.scale;
  // StyleOf lays the label out with alpha 1, so its own alpha has to come in here, together with
  // that of the groups above it.
  float alpha = std::clamp(txt.color.a, 0.0f, 1.0f) * e.alpha;
  if (txt.shadowColor.a > 0) {
    // A drop shadow of the text glyphs (colour emoji keep none), under the glyphs themselves.
    Vec2 o = txt.shadowOffset;
    // Shadows get a pass of their own before the glyphs, so that no shadow covers a neighbouring
    // letter.
    for (const text::GlyphQuad& g : layout.glyphs) {
      if (g.isColorGlyph) continue;
      Color sc = txt.shadowColor;
      sc.a *= alpha * g.color.a;
      p.Quad({min.x + o.x + g.dest.x * k, min.y + o.y + g.dest.y * k, g.dest.w * k, g.dest.h * k}, g.uv, sc,
             {TexRef::Source::Glyph, g.page});
    }
  }
  for (const text::GlyphQuad& g : layout.glyphs) {
    // Colour glyphs are tinted white to keep their own colours; only alpha affects them.
    Color gc = g.isColorGlyph ? Color{1, 1, 1, g.color.a} : g.color;
    gc.a *= alpha;
    p.Quad({min.x + g.dest.x * k, min.y + g.dest.y * k, g.dest.w * k, g.dest.h * k}, g.uv, gc,
           {TexRef::Source::Glyph, g.page});
  }
  for (const text::SpriteQuad& icon : layout.sprites) {
    Rect d{min.x + icon.dest.x * k, min.y + icon.dest.y * k, icon.dest.w * k, icon.dest.h * k};
    Color ic = icon.color;
    ic.a *= alpha;
    SpriteSource::Resolved r = m_sprites.Resolve(SpriteRegistry::RichTextSpriteName(icon.sprite));
    // An icon index without a name resolves to Plain and shows as a tinted rectangle, while an
    // icon that resolves to a word is not drawn.
    if (r.kind == SpriteSource::Kind::Image || r.kind == SpriteSource::Kind::Plain)
      EmitPicture(r.image, d, ic, p, true);
  }
}

}  // namespace qv
