// Names of the music tracks that other code refers to (the loudness rules pick tracks by name).
#pragma once

#include <string_view>

namespace qv::sound {

// "クラフ" followed by the combining voiced mark U+3099, as the track was named.
inline constexpr std::string_view kBgmClubTeaRoom = "BGM_zako22_wav_クラフ\u3099茶室_1";
inline constexpr std::string_view kBgmPopBounce1 = "PPAP風１vol_down2";
inline constexpr std::string_view kBgmPopBounce4 = "PPAP風４_vol_down2";

}  // namespace qv::sound
