/*
 * Builds UI objects in layers. Box and Fill create a named rect object under a parent, AddImage
 * and AddText attach one graphic to it, and the button, icon and label builders combine those
 * steps. Each builder returns the object or component it made, so the caller can go on adjusting
 * it. MakeIconButton depends on MakeButton naming its caption child "Text", because it looks the
 * caption up by that name to move it.
 */
#include "content/ui_kit.h"

namespace qv::ui {

GameObject* Box(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::Create(scene, std::move(name), parent);
  Transform& t = o->transform();
  t.MakeRect();
  t.Rect().anchorMin = t.Rect().anchorMax = anchor;
  t.Rect().anchoredPosition = pos;
  t.Rect().sizeDelta = size;
  return o;
}

GameObject* Fill(Scene& scene, Transform* parent, std::string name, float inset) {
  GameObject* o = GameObject::Create(scene, std::move(name), parent);
  o->transform().StretchToParent();
  // On a stretched rect sizeDelta is relative to the parent's size: an inset of 6 gives -12 on
  // each axis, which leaves 6 units free on every side.
  o->transform().Rect().sizeDelta = {-2 * inset, -2 * inset};
  return o;
}

Image* AddImage(GameObject* o, Color color, std::string_view sprite) {
  auto* img = o->AddComponent<Image>();
  img->color = color;
  // The sprite name is copied, so the view passed in need not outlive the call.
  img->sprite = std::string(sprite);
  // Rounded panels keep fixed corners at any size; stretched whole they turn into ovals.
  if (img->sprite == kRoundedSprite) img->type = Image::Type::Sliced;
  return img;
}

Text* AddText(GameObject* o, std::string text, float fontSize, Color color) {
  auto* t = o->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Button* MakeButton(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   std::string label, float fontSize) {
  GameObject* o = Box(scene, parent, std::move(name), anchor, pos, size);
  AddImage(o, color, kRoundedSprite);
  auto* b = o->AddComponent<Button>();
  GameObject* l = Fill(scene, &o->transform(), "Text", 6);
  // A caption never leaves its button: a long one (a price, "Not Enough") shrinks to fit.
  AddText(l, std::move(label), fontSize)->bestFit = true;
  return b;
}

Image* AddIcon(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, float size,
               std::string_view sprite) {
  Image* img = AddImage(Box(scene, parent, std::move(name), anchor, pos, {size, size}), Color::White(), sprite);
  img->raycastTarget = false;
  return img;
}

Button* MakeIconButton(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                       std::string_view icon, std::string label, float fontSize) {
  Button* b = MakeButton(scene, parent, std::move(name), anchor, pos, size, color, std::move(label), fontSize);
  // For a button 100 high the icon is 72 on a side with a margin of 14, so its centre lies 50
  // units from the left edge and it spans 14 to 86.
  const float side = size.y * 0.72f, inset = (size.y - side) / 2;
  AddIcon(scene, &b->transform(), "Icon", {0, 0.5f}, {inset + side / 2, 0}, side, icon);
  if (Transform* caption = b->transform().Find("Text")) {
    // The caption takes the width right of the icon.
    const float left = inset + side + 4, right = inset;
    // The caption still stretches with the button, so its width is set as a reduction and its
    // centre shifts by half the difference of the two margins. With the 100-high button, left is
    // 90 and right is 14: on a width of 300 the caption is 196 wide, centred 38 right of the
    // middle, and spans 90 to 286. Only x changes; the vertical inset from MakeButton stays.
    RectData& r = caption->Rect();
    r.anchoredPosition.x = (left - right) / 2;
    r.sizeDelta.x = -(left + right);
  }
  return b;
}

Text* MakeLabel(Scene& scene, Transform* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string text,
                float fontSize, Color color) {
  GameObject* o = Box(scene, parent, std::move(name), anchor, pos, size);
  return AddText(o, std::move(text), fontSize, color);
}

}  // namespace qv::ui
