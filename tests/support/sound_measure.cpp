/*
 * Turns wave files or 16-bit samples into interleaved float frames and reduces them to single
 * figures: decibels, hertz or a correlation. LoadWav, FromPcm16 and Slice fill a Stereo; the
 * measures only read it and keep nothing between calls, so their order is free. The spectral
 * centroid and the repeat search share one in-place Fourier transform. Where silence would mean a
 * logarithm of zero or a division by zero, the measures computed here return a fixed floor or
 * neutral value.
 */
#include "support/sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>

#include "platform/audio/score.h"

namespace qv::test {

namespace {

// Copies bytes because a field may lie unaligned, and takes them in the machine's own order. A
// field past the end reads as 0, so a format chunk too short to hold the bit depth is refused once
// the data chunk comes.
template <class T>
T Read(const std::string& d, size_t at) {
  T v{};
  if (at + sizeof(T) <= d.size()) std::memcpy(&v, d.data() + at, sizeof(T));
  return v;
}

using Cx = std::complex<double>;
// Iterative radix-2 transform; the length must be a power of two. Only the inverse divides by n,
// so forward then inverse gives the input back.
void Fft(std::vector<Cx>& a, bool inverse) {
  const size_t n = a.size();
  // Reorders by reversed index bits, with j counting in reverse: for n = 8, i = 1, 2, 3 gives j =
  // 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double ang = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
    Cx wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      Cx w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        Cx u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
  if (inverse)
    for (Cx& c : a) c /= static_cast<double>(n);
}

}  // namespace

Stereo Stereo::Slice(float from, float to) const {
  Stereo o;
  o.rate = rate;
  // A negative start counts as 0, an end before the start gives an empty slice, and both are held
  // to the frame count so the iterators stay in range.
  size_t a = std::min(Frames(), static_cast<size_t>(std::max(0.0f, from) * static_cast<float>(rate)));
  size_t b = std::min(Frames(), static_cast<size_t>(std::max(from, to) * static_cast<float>(rate)));
  o.s.assign(s.begin() + static_cast<std::ptrdiff_t>(2 * a), s.begin() + static_cast<std::ptrdiff_t>(2 * b));
  return o;
}

bool LoadWav(const std::string& path, Stereo* r, std::string* why, float from, float to) {
  std::ifstream f(path, std::ios::binary);
  char head[12];
  if (!f.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return *why = "not a wave file", false;
  int channels = 0, bits = 0, format = 0;
  char chunk[8];
  while (f.read(chunk, 8)) {
    uint32_t size = 0;
    std::memcpy(&size, chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::string d(size, '\0');
      if (!f.read(d.data(), size)) break;
      format = Read<uint16_t>(d, 0);
      channels = Read<uint16_t>(d, 2);
      r->rate = static_cast<int>(Read<uint32_t>(d, 4));
      bits = Read<uint16_t>(d, 14);
      // The extensible header keeps the real format code in the first two bytes of its sub-format
      // field, at offset 24.
      if (format == 0xFFFE) format = Read<uint16_t>(d, 24);
      // Chunks are padded to even length, and the size leaves the pad byte out.
      if (size & 1) f.ignore(1);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format chunk has to come before the data; without it channels is still 0 and the file
      // is refused here.
      if (channels <= 0 || (bits != 16 && bits != 32) || r->rate <= 0) return *why = "unsupported sample format", false;
      const size_t frame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      const size_t total = size / frame;
      const size_t a = std::min(total, static_cast<size_t>(std::max(0.0f, from) * static_cast<float>(r->rate)));
      const size_t b = to < 0 ? total : std::min(total, static_cast<size_t>(to * static_cast<float>(r->rate)));
      f.seekg(static_cast<std::streamoff>(a * frame), std::ios::cur);
      std::string d(b > a ? (b - a) * frame : 0, '\0');
      f.read(d.data(), static_cast<std::streamsize>(d.size()));
      // Counts the whole frames really read, so a file cut short gives a shorter sound, not a
      // silent tail.
      const size_t n = static_cast<size_t>(f.gcount()) / frame;
      r->s.resize(2 * n);
      auto sample = [&](size_t k, int c) {
        size_t at = k * frame + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
        return bits == 16
                   ? static_cast<float>(Read<int16_t>(d, at)) / 32768.0f
                   : (format == 3 ? Read<float>(d, at) : static_cast<float>(Read<int32_t>(d, at)) / 2147483648.0f);
      };
      for (size_t k = 0; k < n; ++k) {
        r->s[2 * k] = sample(k, 0);
        // With more than two channels only the first two are kept.
        r->s[2 * k + 1] = sample(k, channels > 1 ? 1 : 0);
      }
      return true;
    } else {
      f.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return *why = "no data chunk", false;
}

Stereo FromPcm16(const std::vector<int16_t>& pcm, int rate) {
  Stereo o;
  o.rate = rate;
  o.s.resize(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) o.s[i] = static_cast<float>(pcm[i]) / 32768.0f;
  return o;
}

float PeakDb(const Stereo& x) {
  // The starting value keeps the logarithm finite: silence gives -180 dB.
  float m = 1e-9f;
  for (float v : x.s) m = std::max(m, std::fabs(v));
  return 20 * std::log10(m);
}

size_t FramesAtOrAbove(const Stereo& x, float dbfs) {
  // Decibels to amplitude: -6 gives about 0.501. A frame with both channels that loud still counts
  // once.
  const float lim = std::pow(10.0f, dbfs / 20);
  size_t n = 0;
  for (size_t i = 0; i < x.Frames(); ++i) n += std::fabs(x.s[2 * i]) >= lim || std::fabs(x.s[2 * i + 1]) >= lim;
  return n;
}

float DcDb(const Stereo& x) {
  double m = 0;
  for (float v : x.s) m += v;
  m = std::fabs(m / static_cast<double>(std::max<size_t>(1, x.s.size())));
  return m > 1e-6 ? static_cast<float>(20 * std::log10(m)) : -120.0f;
}

// 1 for identical channels, near 0 for unrelated ones, -1 for inverted ones; a silent channel also
// gives 1.
float LeftRightCorrelation(const Stereo& x) {
  double ll = 0, rr = 0, lr = 0;
  for (size_t i = 0; i < x.Frames(); ++i) {
    double l = x.s[2 * i], r = x.s[2 * i + 1];
    ll += l * l;
    rr += r * r;
    lr += l * r;
  }
  return ll > 0 && rr > 0 ? static_cast<float>(lr / std::sqrt(ll * rr)) : 1.0f;
}

float HighShareDb(const Stereo& x) {
  // Fourth-order Butterworth high-pass at 4 kHz (two biquads), per channel.
  const double w = 2 * M_PI * 4000 / x.rate, c = std::cos(w), s = std::sin(w);
  double all = 0, high = 0;
  for (int ch = 0; ch < 2; ++ch) {
    // Per stage the last two inputs, then the last two outputs; they start at zero for each
    // channel so the left does not ring into the right.
    double z[2][4] = {};
    for (size_t i = 0; i < x.Frames(); ++i) {
      double v = x.s[2 * i + static_cast<size_t>(ch)];
      all += v * v;
      for (int st = 0; st < 2; ++st) {
        double q = st == 0 ? 0.5411961 : 1.3065630, alpha = s / (2 * q);
        double b0 = (1 + c) / 2, b1 = -(1 + c), b2 = b0, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        double y = (b0 * v + b1 * z[st][0] + b2 * z[st][1] - a1 * z[st][2] - a2 * z[st][3]) / a0;
        z[st][1] = z[st][0];
        z[st][0] = v;
        z[st][3] = z[st][2];
        z[st][2] = y;
        // The first stage's output is the second's input.
        v = y;
      }
      high += v * v;
    }
  }
  // A ratio of energies, hence 10 and not 20: a tenth of the energy above the cutoff is -10 dB.
  return all > 0 && high > 0 ? static_cast<float>(10 * std::log10(high / all)) : -120.0f;
}

float CentroidHz(const Stereo& x) {
  constexpr size_t kBlock = 8192;
  std::vector<Cx> a(kBlock);
  double power = 0, moment = 0;
  // Blocks do not overlap and an incomplete last one is dropped, so fewer than 8192 frames give 0.
  for (size_t at = 0; at + kBlock <= x.Frames(); at += kBlock) {
    for (size_t i = 0; i < kBlock; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kBlock);
      a[i] = hann * (x.s[2 * (at + i)] + x.s[2 * (at + i) + 1]);
    }
    Fft(a, false);
    // Skips bin 0, the constant offset. Bin k stands for k * rate / 8192 Hz: at 48000, bin 100 is
    // about 586 Hz.
    for (size_t k = 1; k < kBlock / 2; ++k) {
      const double p = std::norm(a[k]);
      power += p;
      moment += p * static_cast<double>(k) * x.rate / kBlock;
    }
  }
  return power > 0 ? static_cast<float>(moment / power) : 0.0f;
}

double Lufs(const Stereo& x) { return IntegratedLoudness(x.s.data(), x.Frames(), x.rate); }

float RmsDb(const Stereo& x) {
  double e = 0;
  for (float v : x.s) e += static_cast<double>(v) * v;
  e /= static_cast<double>(std::max<size_t>(1, x.s.size()));
  return e > 0 ? static_cast<float>(10 * std::log10(e)) : -120.0f;
}

float RepeatWithin(const Stereo& x, float seconds, float* at, float* later) {
  // Mono at a quarter of 16 kHz or so: enough for the waveform of bass, drums and chords.
  const int step = std::max(1, x.rate / 4000);
  const double rate = static_cast<double>(x.rate) / step;
  const size_t n = std::min(x.Frames(), static_cast<size_t>(seconds * static_cast<float>(x.rate))) / step;
  std::vector<double> m(n);
  for (size_t i = 0; i < n; ++i) {
    double v = 0;
    for (int k = 0; k < step; ++k) v += x.s[2 * (i * step + k)] + x.s[2 * (i * step + k) + 1];
    m[i] = v;
  }
  const size_t win = static_cast<size_t>(10 * rate), hop = static_cast<size_t>(5 * rate);
  // Two windows that do not overlap need at least 20 s.
  if (n < 2 * win) return 0;
  // Zero padding to n + win keeps the circular correlation from wrapping the end of the sound onto
  // its start.
  size_t size = 1;
  while (size < n + win) size <<= 1;
  std::vector<Cx> fx(size);
  for (size_t i = 0; i < n; ++i) fx[i] = m[i];
  Fft(fx, false);
  std::vector<double> energy(n + 1, 0.0);  // prefix sums of squares
  for (size_t i = 0; i < n; ++i) energy[i + 1] = energy[i] + m[i] * m[i];
  float best = 0;
  for (size_t a = 0; a + 2 * win <= n; a += hop) {
    std::vector<Cx> fw(size);
    for (size_t i = 0; i < win; ++i) fw[i] = m[a + i];
    Fft(fw, false);
    // Multiplying by the conjugate spectrum correlates the window with every offset at once: after
    // the inverse, fw[b] is the sum of m[a + i] * m[b + i].
    for (size_t i = 0; i < size; ++i) fw[i] = fx[i] * std::conj(fw[i]);
    Fft(fw, true);
    const double ew = energy[a + win] - energy[a];
    for (size_t b = a + win; b + win <= n; ++b) {
      double eb = energy[b + win] - energy[b];
      if (ew <= 0 || eb <= 0) continue;
      // Dividing by both energies takes loudness out: the same passage at half the level still
      // scores 1.
      float c = static_cast<float>(fw[b].real() / std::sqrt(ew * eb));
      // Only positive matches count and the first of equals stays; with none, the two start times
      // are left untouched.
      if (c > best) {
        best = c;
        if (at) *at = static_cast<float>(a / rate);
        if (later) *later = static_cast<float>(b / rate);
      }
    }
  }
  return best;
}

}  // namespace qv::test
