// The opening of a gacha chest in the draw's first dialog: the chest pops in and wobbles, then
// bursts open in a light of its rarity's colour, and the item won rises in its place. Only the
// dialog's own pictures and tweens move: the dialog's timing, its GET button and what the draw
// stored are untouched, and a GET pressed before the end simply closes the dialog with its
// tweens. Draws no random numbers.
#pragma once

#include <string_view>

#include "platform/scene/transform.h"

namespace qv {

// When the chest bursts open and when the prize stands whole, in seconds from the dialog's start.
inline constexpr float kChestOpensAt = 0.62f, kPrizeShownAt = 1.1f;

// `dialog`: the message dialog just shown with picture "Img_takara" + stars; `prize`: the name
// of the picture of what was won ("Img_" + the item's key).
void PlayChestReveal(Transform* dialog, int stars, std::string_view prize);

}  // namespace qv
