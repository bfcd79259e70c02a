// A PNG screenshot read back for window tests: mean colours, brightness and colour variety of
// regions.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/math.h"

namespace qv::test {

// Perceived brightness, 0 (black) to 1 (white).
inline float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Picture {
  int w = 0, h = 0;
  int channels = 0;  // as stored in the file; px is always RGBA
  unsigned char* px = nullptr;
  Picture() = default;
  explicit Picture(const std::string& path) { Load(path); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() { stbi_image_free(px); }
  bool Load(const std::string& path) {
    stbi_image_free(px);
    px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return px != nullptr;
  }
  bool Loaded() const { return px != nullptr; }
  // Mean colour of a rectangle given in fractions of the picture (y from the top).
  Color Mean(float x0, float y0, float x1, float y1) const {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        r += p[0], g += p[1], b += p[2], ++n;
      }
    return n ? Color(static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255))
             : Color{};
  }
  int DistinctColours(float x0, float y0, float x1, float y1) const {
    std::set<uint32_t> seen;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); y += 2)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); x += 2) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    return static_cast<int>(seen.size());
  }
};

}  // namespace qv::test
