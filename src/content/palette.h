// The game's colours, one name each: every panel, row, button and veil takes its colour from
// here, so a shade is changed in one place.
#pragma once

#include "platform/math.h"

namespace qv::palette {

// Surfaces.
inline constexpr Color kPanel{0.13f, 0.16f, 0.24f, 1};       // full-screen panels
inline constexpr Color kWindow{0.13f, 0.16f, 0.24f, 0.97f};  // dialog windows
inline constexpr Color kRow{0.22f, 0.27f, 0.4f, 1};          // list rows and tiles
inline constexpr Color kBar{0.08f, 0.1f, 0.16f, 0.92f};      // header and tab bar
inline constexpr Color kTab{0.2f, 0.25f, 0.38f, 1};          // tab and round icon buttons
inline constexpr Color kFrame{0.1f, 0.12f, 0.2f, 1};         // a portrait's disc
inline constexpr Color kFrameRing{0.55f, 0.68f, 0.95f, 1};   // a portrait's ring

// Buttons.
inline constexpr Color kAction{0.95f, 0.55f, 0.16f, 1};  // buy, level up, GET
inline constexpr Color kOk{0.2f, 0.72f, 0.32f, 1};
inline constexpr Color kMovie{0.93f, 0.36f, 0.2f, 1};  // watch a video
inline constexpr Color kCancel{0.45f, 0.47f, 0.52f, 1};
inline constexpr Color kClose{0.7f, 0.2f, 0.2f, 1};
inline constexpr Color kMax{0.25f, 0.5f, 0.9f, 1};
inline constexpr Color kSetting{0.3f, 0.42f, 0.7f, 1};  // the settings panel's buttons

// Veils and accents.
inline constexpr Color kDim{0, 0, 0, 0.6f};                    // behind a dialog
inline constexpr Color kOverlay{0, 0, 0, 0.7f};                // full-screen overlays
inline constexpr Color kLockVeil{0.03f, 0.04f, 0.07f, 0.93f};  // a locked tile
inline constexpr Color kDisabled{0.15f, 0.15f, 0.15f, 0.6f};
inline constexpr Color kStar{1, 0.85f, 0.2f, 1};
inline constexpr Color kGold{1, 0.84f, 0.3f, 1};
inline constexpr Color kTrack{0.08f, 0.1f, 0.16f, 1};  // a slider's empty track
// The light a gacha chest opens in, by rarity (one to five stars).
inline constexpr Color kRarity[5] = {
    {0.85f, 0.88f, 0.95f, 1}, {0.4f, 0.9f, 0.5f, 1}, {0.4f, 0.72f, 1, 1}, {0.78f, 0.52f, 1, 1}, {1, 0.82f, 0.25f, 1}};
inline constexpr Color kErrorText{1, 0.45f, 0.45f, 1};  // a refusal's text on a panel

// The house ads: a card of their own look, so that an ad never passes for the game's screen.
inline constexpr Color kAdBackdrop{0.07f, 0.08f, 0.16f, 1};
inline constexpr Color kAdCard{0.98f, 0.95f, 0.86f, 1};
inline constexpr Color kAdInk{0.16f, 0.18f, 0.3f, 1};

}  // namespace qv::palette
