// UI model, no drawing: the drawable UI components (Image, Text) share Graphic — a colour, an
// enabled flag and whether they catch pointer hits. Canvas marks the root of a UI tree (screen
// overlay or camera space, sort order). Drawing comes from the renderer, which reads these.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Camera;

class Graphic : public Component {
  QV_COMPONENT_TAG(Graphic, Component)

 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Objects whose rect should ignore clicks keep raycastTarget false (labels on buttons).
};

class Image final : public ComponentOf<Image, Graphic> {
 public:
  std::string sprite;  // sprite or texture name; empty draws a plain rectangle
  enum class Type { Simple, Sliced, Filled } type = Type::Simple;
  float fillAmount = 1;  // Filled images: 0..1 of the width from the left
  bool preserveAspect = false;
};

class Text final : public ComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  std::string text;  // rich text
  float fontSize = 36;
  float lineSpacing = 0;  // added to the normal line spacing, in hundredths of the font size
  enum class Align { Left, Center, Right } align = Align::Center;
  enum class VAlign { Top, Middle, Bottom } valign = VAlign::Middle;
  bool wrap = true;
  bool bestFit = false;           // shrink the whole text when it would overflow its rect
  Color shadowColor{0, 0, 0, 0};  // drawn under the glyphs when not transparent (legibility)
  Vec2 shadowOffset{2, -2};       // in the text's units
};

// A mask clips the drawing (and hit testing) of its descendants to its own rect.
class RectMask final : public ComponentOf<RectMask> {};

class Canvas final : public ComponentOf<Canvas> {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // ScreenSpaceCamera: the camera that draws it
  float planeDistance = 100;
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: sort on their own
  Vec2 referenceSize{750, 1334};
};

// Groups fade and block hits of a subtree.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace qv
