// A film strip of the running game: every Nth drawn frame, scaled down by a whole factor, side
// by side in one PNG (a thin dark gap between frames), to judge motion by eye a frame at a time.
// It only collects what the window backend draws; headless there is no picture and Write fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qv {

class Engine;

class FilmStrip {
 public:
  static constexpr int kMaxFrames = 40;  // a row longer than this no longer reads as one strip

  // `every` 0: no frame is kept unless asked for with KeepNext.
  FilmStrip(std::string path, int every, int scale);
  // Before each frame: when this frame is due, asks the engine for its picture once drawn.
  void BeforeFrame(Engine& engine);
  // The next frame is kept whether it is due or not.
  void KeepNext() { m_keepNext = true; }
  // Joins what was collected and writes it; false with the reason when nothing could be read
  // (no window) or the file cannot be written.
  bool Write(std::string* why) const;
  const std::string& Path() const { return m_path; }

 private:
  struct Frame {
    int w = 0, h = 0;
    std::string rgb;  // scaled down, top row first
  };
  std::string m_path;
  int m_every, m_scale;
  long m_frame = 0;
  bool m_keepNext = false;
  // Shared with the pending reads, which may outlive a strip ended before its last frame is drawn.
  std::shared_ptr<std::vector<Frame>> m_frames = std::make_shared<std::vector<Frame>>();
  std::shared_ptr<bool> m_unreadable = std::make_shared<bool>(false);
};

}  // namespace qv
