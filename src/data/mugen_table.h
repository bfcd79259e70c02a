// Fixed table of the endless dungeon ("skipping class"): the stage jump of each of the six panel
// rows, the stage that opens the feature, stages per gem and the row icon colours. Data only;
// see growth/mugen_math.h.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math.h"

namespace qv {

inline constexpr int kMugenRowLen = 6;

// Stages jumped by row id 1..6 (entry id − 1). Row 1 is the gem row: any number of stages.
inline constexpr std::array<int, kMugenRowLen> _mugenStages = {-1, 300, 200, 100, 50, 20};

// Clearing this stage opens the feature (one gem opens it earlier).
inline constexpr int _mugenOpenStage = 110;

// Stages one gem buys in the gem row.
inline constexpr int64_t _MAX_SKIP_STAGE = 3000;

// Row icon colour by row id 1..6 (entry id − 1).
inline constexpr std::array<Color, kMugenRowLen> kMugenIconColors = {{
    Color::White(),
    {0xEF / 255.0f, 0x8A / 255.0f, 0xFF / 255.0f, 1.0f},
    {0xFF / 255.0f, 0x89 / 255.0f, 0x55 / 255.0f, 1.0f},
    {0xFF / 255.0f, 0xF3 / 255.0f, 0x4C / 255.0f, 1.0f},
    {0x63 / 255.0f, 0xF1 / 255.0f, 0x72 / 255.0f, 1.0f},
    Color::White(),
}};

}  // namespace qv
