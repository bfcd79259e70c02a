#include "content/sound/mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/audio/score.h"

namespace qv::sound {

namespace {
constexpr double kPi = 3.14159265358979;

// Sliding minimum over [i - w, i + w].
std::vector<float> WindowMin(const std::vector<float>& v, size_t w) {
  std::vector<float> out(v.size());
  std::deque<size_t> q;
  size_t n = v.size();
  for (size_t j = 0; j < n + w; ++j) {
    if (j < n) {
      while (!q.empty() && v[q.back()] >= v[j]) q.pop_back();
      q.push_back(j);
    }
    if (j >= w) {
      size_t i = j - w;
      while (q.front() + w < i) q.pop_front();
      out[i] = v[q.front()];
    }
  }
  return out;
}
}  // namespace

void LimitPeaks(std::vector<float>& stereo, int rate, float ceiling) {
  const size_t frames = stereo.size() / 2;
  std::vector<float> need(frames);
  bool any = false;
  for (size_t i = 0; i < frames; ++i) {
    float p = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
    need[i] = p > ceiling ? ceiling / p : 1.0f;
    any = any || need[i] < 1;
  }
  if (!any) return;
  const size_t w = static_cast<size_t>(0.002 * rate) + 1;
  // The mean of window minima around a frame is never above what that frame needs (each
  // window holds it), and it moves smoothly.
  std::vector<float> m = WindowMin(need, w);
  std::vector<double> sum(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) sum[i + 1] = sum[i] + m[i];
  for (size_t i = 0; i < frames; ++i) {
    size_t a = i >= w ? i - w : 0, b = std::min(frames, i + w + 1);
    float g = static_cast<float>((sum[b] - sum[a]) / static_cast<double>(b - a));
    g = std::min(g, need[i]);  // the window is cut short at the ends
    stereo[2 * i] *= g;
    stereo[2 * i + 1] *= g;
  }
}

std::vector<int16_t> MasterLoop(std::vector<float> stereo, size_t loopFrames, int rate, double targetLufs) {
  const size_t total = stereo.size() / 2;
  loopFrames = std::min(loopFrames, total);
  if (loopFrames == 0) return {};
  // The tail onto the start (wrapping again should it be longer than the loop).
  for (size_t i = loopFrames; i < total; ++i) {
    size_t to = i % loopFrames;
    stereo[2 * to] += stereo[2 * i];
    stereo[2 * to + 1] += stereo[2 * i + 1];
  }
  stereo.resize(2 * loopFrames);
  // High-pass, its state warmed on the loop's last two seconds so the join has no step.
  const double r = 1 - 2 * kPi * 20.0 / rate;
  for (int ch = 0; ch < 2; ++ch) {
    double x1 = 0, y1 = 0;
    size_t warm = std::min(loopFrames, static_cast<size_t>(2 * rate));
    for (size_t i = loopFrames - warm; i < loopFrames; ++i) {
      double x = stereo[2 * i + static_cast<size_t>(ch)];
      y1 = x - x1 + r * y1;
      x1 = x;
    }
    for (size_t i = 0; i < loopFrames; ++i) {
      float& s = stereo[2 * i + static_cast<size_t>(ch)];
      double y = s - x1 + r * y1;
      x1 = s;
      y1 = y;
      s = static_cast<float>(y);
    }
  }
  // Loudness to the target; limiting takes a little off, so the gain is set twice.
  std::vector<float> out;
  double gainDb = targetLufs - IntegratedLoudness(stereo.data(), loopFrames, rate);
  for (int pass = 0; pass < 2; ++pass) {
    out = stereo;
    float g = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& s : out) s *= g;
    LimitPeaks(out, rate, kTrackCeiling);
    gainDb += targetLufs - IntegratedLoudness(out.data(), loopFrames, rate);
  }
  std::vector<int16_t> pcm(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(out[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace qv::sound
