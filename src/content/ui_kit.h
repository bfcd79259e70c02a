// Small builders for UI templates and scene UI: rect objects with an image, a label or a button,
// placed by anchors on the 750 x 1334 reference canvas (y up). Content code only.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv::ui {

// A rect object ("box") under parent: anchored at `anchor` (both min and max), pivot centred,
// at `pos` from the anchor, of `size`.
GameObject* Box(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
// A rect stretched over its parent, inset by `inset` canvas units on every side.
GameObject* Fill(Scene& scene, Transform* parent, std::string name, float inset = 0);
// The rounded panel sprite; images of it are nine-sliced.
inline constexpr std::string_view kRoundedSprite = "ui/rounded";
Image* AddImage(GameObject* o, Color color, std::string_view sprite = {});
Text* AddText(GameObject* o, std::string text, float fontSize, Color color = Color::White());
// An image with a Button and a child label "Text".
Button* MakeButton(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   std::string label, float fontSize = 30);
// An icon picture ("icon/<name>", a square `size` on a side) that lets clicks through to what is
// under it, e.g. the button it decorates.
Image* AddIcon(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, float size,
               std::string_view sprite);
// A button (MakeButton) with an icon at its left end and its caption "Text" in the rest.
Button* MakeIconButton(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                       std::string_view icon, std::string label, float fontSize = 30);
// A label object of its own.
Text* MakeLabel(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string text,
                float fontSize, Color color = Color::White());

}  // namespace qv::ui
