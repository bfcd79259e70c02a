// Draws a SpriteDef shape into pixels: square RGBA8, premultiplied alpha, rows bottom-up (row 0
// is the bottom, as GL textures count), anti-aliased edges from signed distances.
// Shapes only; emoji and words come from the text module.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/sprite_registry.h"

namespace qv {

// size x size pixels (size clamped to 4..1024) into *rgba.
void RasterizeShape(const SpriteDef& def, int size, std::vector<uint8_t>* rgba);

}  // namespace qv
