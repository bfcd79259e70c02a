// Names of the music tracks that other code refers to (the loudness rules pick tracks by name).
#pragma once

#include <string_view>

namespace qv::sound {

// "クラフ" followed by the combining voiced mark U+3099, as the track was named.
inline constexpr std::string_view kBgmClubTeaRoom = "BGM_zako22_wav_クラフ\u3099茶室_1";
inline constexpr std::string_view kBgmPopBounce1 = "PPAP風１vol_down2";
inline constexpr std::string_view kBgmPopBounce4 = "PPAP風４_vol_down2";

}  // namespace qv::sound

namespace qv::sound {

// The factor of the music volume a track is played at, by its name: the club track 1.2 x, the
// two pop-bounce tracks 0.7 x, every other 1 x. The tracks are mastered so that they sound
// equally loud with it.
inline float PlaybackFactor(std::string_view name) {
  if (name == kBgmClubTeaRoom) return 1.2f;
  if (name == kBgmPopBounce1 || name == kBgmPopBounce4) return 0.7f;
  return 1.0f;
}

}  // namespace qv::sound
