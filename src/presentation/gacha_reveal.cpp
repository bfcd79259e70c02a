/*
 * Schedules the tweens of a chest opening: the chest shakes and vanishes, light bursts where the
 * pictures stand, and the prize grows out of it. Everything is set up in one call that does not
 * wait; the order on screen comes from the delays alone, largely counted from kChestOpensAt.
 */
#include "presentation/gacha_reveal.h"

#include <algorithm>
#include <string>

#include "content/palette.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/graphic.h"

namespace qv {

namespace {

// Activates `o` when `tween` starts (after its delay).
void ShowAtStart(TweenRef tween, Transform* o) {
  // The object may be gone before the delay ends, so the callback goes through a Ref and checks
  // it.
  Ref<GameObject> ref(o->gameObject());
  tween.OnStart([ref] {
    if (GameObject* g = ref.get()) g->SetActive(true);
  });
}

Graphic* GraphicOf(Transform* t) { return t ? t->gameObject()->GetComponent<Graphic>() : nullptr; }

}  // namespace

void PlayChestReveal(Transform* dialog, int stars, std::string_view prize) {
  if (!dialog) return;
  Transform* imgs = dialog->Find("Imgs");
  Transform* reveal = dialog->Find("Reveal");
  Transform* chest = imgs ? imgs->Find("Img_takara" + std::to_string(stars)) : nullptr;
  Transform* won = imgs ? imgs->Find(std::string(prize)) : nullptr;
  // Checked before anything is changed, so an unknown star count or prize name leaves the dialog
  // as it was.
  if (!imgs || !reveal || !chest || !won) return;
  const Color light = palette::kRarity[std::clamp(stars, 1, 5) - 1];

  // The chest (popped in by the dialog over 0.3 s) wobbles, swells and bursts.
  DOPunchRotation(chest, {0, 0, 16}, 0.3f, 9, 0.5f).SetDelay(0.3f);
  DOScale(chest, 0.95f, 0.12f).SetDelay(0.5f).SetEase(Ease::OutQuad);
  // InBack first overshoots the other way, so the chest swells briefly before it shrinks to
  // nothing.
  DOScale(chest, 0.0f, 0.1f).SetDelay(kChestOpensAt).SetEase(Ease::InBack);

  // The light, where the pictures stand.
  reveal->SetAnchoredPosition(imgs->AnchoredPosition());
  reveal->SetLocalScale({1, 1, 1});
  // Scaling from 1 to 1 moves nothing; this tween serves as the timer that activates the light.
  ShowAtStart(DOScale(reveal, 1.0f, 0.01f).SetDelay(kChestOpensAt), reveal);
  if (Transform* glow = reveal->Find("Glow")) {
    if (Graphic* g = GraphicOf(glow)) g->color = {light.r, light.g, light.b, 0.85f};
    glow->SetLocalScale({});
    DOScale(glow, 1.0f, 0.35f).SetDelay(kChestOpensAt).SetEase(Ease::OutBack);
    if (Graphic* g = GraphicOf(glow)) DOFade(g, 0.45f, 0.4f).SetDelay(kChestOpensAt + 0.3f);
  }
  if (Transform* ring = reveal->Find("Ring")) {
    if (Graphic* g = GraphicOf(ring)) {
      g->color = {1, 1, 1, 0.8f};
      DOFade(g, 0.0f, 0.3f).SetDelay(kChestOpensAt).SetEase(Ease::OutQuad);
    }
    ring->SetLocalScale({0.5f, 0.5f, 1});
    DOScale(ring, 1.5f, 0.3f).SetDelay(kChestOpensAt).SetEase(Ease::OutQuad);
  }
  if (Transform* rays = reveal->Find("Rays")) {
    for (int i = 0; i < rays->ChildCount(); ++i)
      if (Graphic* g = GraphicOf(rays->GetChild(i))) g->color = {light.r, light.g, light.b, 0.55f};
    rays->SetLocalScale({});
    DOScale(rays, 1.0f, 0.3f).SetDelay(kChestOpensAt + 0.05f).SetEase(Ease::OutBack);
    // FastBeyond360 keeps the full turn, which would otherwise equal no rotation; linear easing
    // hides the seam between the endless loops.
    DOLocalRotate(rays, {0, 0, -360}, 8.0f, RotateMode::FastBeyond360)
        .SetDelay(kChestOpensAt)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
  }

  // What was won rises out of the light.
  won->SetLocalScale({});
  won->SetLocalPosition({0, -40, 0});
  // The prize starts 0.1 s after the opening and must arrive at kPrizeShownAt, so that has to lie
  // more than 0.1 s after kChestOpensAt.
  const float rise = kPrizeShownAt - kChestOpensAt - 0.1f;
  ShowAtStart(DOScale(won, 0.8f, rise).SetDelay(kChestOpensAt + 0.1f).SetEase(Ease::OutBack), won);
  DOLocalMoveY(won, 0, rise).SetDelay(kChestOpensAt + 0.1f).SetEase(Ease::OutQuad);
}

}  // namespace qv
