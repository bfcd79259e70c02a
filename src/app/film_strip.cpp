/*
 * Shrinks pictures of drawn frames and joins them in one row as a PNG. BeforeFrame picks the due
 * frames and queues a read for the end of each; that read appends the shrunken picture to a shared
 * list, which Write lays out. A frame therefore counts for Write only once its queued read has
 * run.
 */
#include "app/film_strip.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "platform/share/screen_capture.h"

namespace qv {

namespace {

constexpr int kGap = 4;                  // pixels between frames
constexpr unsigned char kGapShade = 24;  // dark grey

}  // namespace

FilmStrip::FilmStrip(std::string path, int every, int scale)
    : m_path(std::move(path)), m_every(std::max(0, every)), m_scale(std::max(1, scale)) {}

void FilmStrip::BeforeFrame(Engine& engine) {
  // With m_every = 3, frames 0, 3 and 6 are due; the test for > 0 also keeps a zero out of the
  // modulo.
  const bool due = (m_every > 0 && m_frame % m_every == 0) || m_keepNext;
  ++m_frame;
  m_keepNext = false;
  if (!due || static_cast<int>(m_frames->size()) >= kMaxFrames) return;
  engine.AtEndOfFrame([frames = m_frames, unreadable = m_unreadable, k = m_scale](const Engine::FrameReader& read) {
    int w = 0, h = 0;
    std::string rgba;
    if (!read || !read(&w, &h, &rgba) || w < k || h < k) {
      *unreadable = true;
      return;
    }
    // A box filter over k x k pixels.
    Frame f{w / k, h / k, {}};
    // Division drops leftover pixels at the right and bottom: 1283 wide at k = 4 gives 320, losing
    // 3 columns.
    f.rgb.resize(static_cast<size_t>(f.w) * f.h * 3);
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x)
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx)
              sum += static_cast<unsigned char>(rgba[(static_cast<size_t>(y * k + dy) * w + x * k + dx) * 4 + c]);
          f.rgb[(static_cast<size_t>(y) * f.w + x) * 3 + c] = static_cast<char>(sum / (k * k));
        }
    frames->push_back(std::move(f));
  });
}

bool FilmStrip::Write(std::string* why) const {
  if (m_frames->empty()) {
    *why = *m_unreadable ? "film needs a window: there is no picture to read" : "film: no frame was drawn";
    return false;
  }
  const Frame& first = m_frames->front();
  const int n = static_cast<int>(m_frames->size());
  const int w = n * first.w + (n - 1) * kGap, h = first.h;
  std::string rgba(static_cast<size_t>(w) * h * 4, static_cast<char>(kGapShade));
  // The fill set alpha to the grey shade too, so every fourth byte is made opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = static_cast<char>(255);
  for (int i = 0; i < n; ++i) {
    const Frame& f = (*m_frames)[static_cast<size_t>(i)];
    const int x0 = i * (first.w + kGap);
    // The first frame sets the cell size: a larger later one is cropped, a smaller one leaves
    // grey.
    for (int y = 0; y < std::min(h, f.h); ++y)
      for (int x = 0; x < std::min(first.w, f.w); ++x)
        for (int c = 0; c < 3; ++c)
          rgba[(static_cast<size_t>(y) * w + x0 + x) * 4 + c] = f.rgb[(static_cast<size_t>(y) * f.w + x) * 3 + c];
  }
  if (!WriteRgbPng(m_path, w, h, rgba)) {
    *why = "cannot write " + m_path;
    return false;
  }
  return true;
}

}  // namespace qv
