// IconRaster: draws the game's icons. Every icon is one glyph of an icon font (vector outlines,
// Debian's Material Design Icons webfont) rendered at the raster size asked for, in the one
// house style: the glyph filled with a light-to-dark vertical gradient of its colour, a rounded
// dark outline around it and a soft drop shadow below, so that an icon reads on any panel or
// button colour. Output as the sprite rasteriser's: square RGBA8, premultiplied, rows bottom-up.
// It does not cache (the sprite atlas keeps each result) and knows no icon names (the sprite
// registry maps names to glyphs).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite_registry.h"

namespace qv {

class IconRaster {
 public:
  // Null with the reason when no icon font can be loaded (the caller draws stand-in shapes).
  // Candidates are tried in order; the default is the Debian package's font file.
  static std::unique_ptr<IconRaster> Open(std::string* why);
  static std::unique_ptr<IconRaster> Open(const std::vector<std::string>& files, std::string* why);
  ~IconRaster();
  IconRaster(const IconRaster&) = delete;
  IconRaster& operator=(const IconRaster&) = delete;

  // def.codepoint at size x size pixels (clamped to 16..1024) into *rgba. False (and *rgba
  // untouched) when the font has no such glyph or FreeType fails.
  bool Rasterize(const SpriteDef& def, int size, std::vector<uint8_t>* rgba) const;

 private:
  struct Impl;
  explicit IconRaster(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace qv
