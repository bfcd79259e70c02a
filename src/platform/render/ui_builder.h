// UiBuilder: the scene's canvases as quads for the GL side to draw.
//
// Which canvas is drawn where: the first enabled Canvas on the way down from a root decides —
// ScreenSpaceCamera with a camera is drawn after that camera's 3D (only when the camera
// draws); every other canvas is a screen overlay (WorldSpace included). Order: sort order
// (set by a root canvas or a nested one with overrideSorting), then hierarchy order — the
// order hit testing uses, so the topmost drawn graphic is the one a tap reaches. A canvas's
// reference size is fitted to the screen (CanvasFit) and clips its content to that area;
// RectMasks clip their descendants (axis-aligned, as scissor rectangles); CanvasGroup alphas
// multiply down the tree; a disabled Canvas hides its subtree.
//
// Images: Simple (preserveAspect fits the picture), Sliced (nine-slice with the sprite's
// border, scaled down when the rect is smaller than two borders), Filled (from the left,
// fillAmount of the width). Large areas of one colour (plain rectangles, the inside of a
// nine-slice panel) become flat quads that sample no texture. Labels are laid out by the font system; Text::lineSpacing
// is the rich-text component's additive adjustment in hundredths of the font size (0 = natural).
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_source.h"

namespace qv {

class Camera;
class GameObject;
class Graphic;
class Image;
class Scene;
class Text;

class UiBuilder {
 public:
  UiBuilder(SpriteSource& sprites, text::FontSystem* fonts) : m_sprites(sprites), m_fonts(fonts) {}

  // Gathers this frame's visible graphics; the pointers are used until the next Collect.
  void Collect(const Scene& scene);
  // Appends the canvases drawn by `camera` (null: the overlay canvases) for a screen of
  // `screen` pixels.
  void Emit(const Camera* camera, Vec2 screen, DrawList& out);

 private:
  struct Element {
    const Graphic* graphic;
    const Camera* camera;  // null: overlay
    int sortingOrder;
    Vec2 reference;
    float alpha;
    bool clipped;
    Rect clip;  // canvas units
  };
  struct State {
    bool inCanvas = false;
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    Vec2 reference{750, 1334};
    float alpha = 1;
    bool clipped = false;
    Rect clip;
  };
  // Maps an element's local rect units to screen pixels and writes quads.
  struct Painter {
    Vec2 origin, ax, ay;  // screen(local) = origin + ax * x + ay * y
    ClipRect clip;
    DrawList* out;
    // `uniform`: the texture is this one colour everywhere under uv (a plain rectangle, the
    // centre of a nine-slice), so a large quad is drawn flat instead of sampling it.
    void Quad(Rect local, Rect uv, Color straight, TexRef tex, const Color* uniform = nullptr) const;
    Rect Bounds(Rect local) const;
  };

  void Walk(const GameObject& o, State s);
  void EmitImage(const Image& img, const Element& e, const Painter& p, float ppu);
  void EmitText(const Text& txt, const Element& e, const Painter& p, float ppu);
  void EmitPicture(const SpriteImage& pic, Rect local, Color color, const Painter& p, bool fitAspect);
  void EmitWord(const SpriteDef& def, Rect local, Color color, const Painter& p, float ppu);

  SpriteSource& m_sprites;
  text::FontSystem* m_fonts;
  std::vector<Element> m_elements;
  std::vector<size_t> m_order;
};

}  // namespace qv
