// The GL driver's memory against what a frame draws and how often a frame flushes, with none
// of the game: a bare SDL window (SDL's offscreen driver without DISPLAY) draws textured,
// blended quads the way the renderer does (one stream buffer re-specified a frame, a static
// quad index buffer, batches of glDrawElements with scissor changes; swap, a flush under
// offscreen, at most two frames in flight behind fences). It draws a constant load, then 5 s
// of five times the quads, then the constant load again, and prints RSS after each phase.
// FLUSHES_A_FRAME adds glFlush calls between the batches of a frame; FRAMES_IN_FLIGHT bounds
// the frames queued behind fences.
// Measured with llvmpipe (600 quads, 20-30 s phases): the constant load stays flat (0.0-0.9 %)
// in every variant. On a lightly loaded machine the burst's +10 MB goes again afterwards
// without flushes inside the frame and stays (+24 MB) with 6 of them; on a machine loaded
// past its cores the burst leaves +21 to +35 MB behind whatever the flushes and frames in
// flight: the driver keeps memory for the busiest frames it has drawn.
//   bench_gl_content_memory [PHASE_SECONDS=60] [QUADS=600] [FLUSHES_A_FRAME=0] [FRAMES_IN_FLIGHT=2]
#include <GLES3/gl3.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

double RssMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Vertex {
  float x, y, u, v;
  unsigned char rgba[4];
};

GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

constexpr const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
constexpr const char* kFs = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; })";

}  // namespace

int main(int argc, char** argv) {
  const double phase = argc > 1 ? std::atof(argv[1]) : 60;
  const int quads = argc > 2 ? std::atoi(argv[2]) : 600;
  const int flushes = argc > 3 ? std::atoi(argv[3]) : 0;  // glFlush calls inside a frame
  const size_t framesInFlight = argc > 4 ? static_cast<size_t>(std::atoi(argv[4])) : 2;
  const int w = 540, h = 960;
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::printf("gl_content_memory: %s\n", SDL_GetError()), 0;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* win = SDL_CreateWindow("gl", 0, 0, w, h, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!gl) return std::printf("gl_content_memory: %s\n", SDL_GetError()), 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool flush = driver && std::string_view(driver) == "offscreen";

  GLuint prog = glCreateProgram();
  glAttachShader(prog, Compile(GL_VERTEX_SHADER, kVs));
  glAttachShader(prog, Compile(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(prog);
  glUseProgram(prog);
  glUniform2f(glGetUniformLocation(prog, "uScreen"), w, h);

  // A 1024 x 1024 page, as the sprite and glyph atlases are.
  std::vector<unsigned char> page(1024 * 1024 * 4);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<unsigned char>(i * 7 % 251);
  GLuint tex;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.data());

  const int maxQuads = quads * 5;
  GLuint vao, vbo, ibo;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  std::vector<uint32_t> idx;
  for (uint32_t q = 0; q < static_cast<uint32_t>(maxQuads); ++q)
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  std::deque<GLsync> inFlight;
  std::vector<Vertex> verts;
  long frame = 0;
  auto run = [&](double seconds, int n) {
    auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() < seconds) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {}
      ++frame;
      glClearColor(0.1f, 0.1f, 0.2f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      // Quads of a few sizes drifting over the screen, a frame's worth of text and pictures.
      verts.clear();
      for (int q = 0; q < n; ++q) {
        float s = 12.0f + static_cast<float>(q % 5) * 30, x = static_cast<float>((q * 37 + frame * 3) % (w - 60)),
              y = static_cast<float>((q * 53 + frame) % (h - 60));
        float u = static_cast<float>(q % 16) / 16;
        unsigned char a = static_cast<unsigned char>(128 + q % 128);
        verts.push_back({x, y, u, 0, {a, a, a, a}});
        verts.push_back({x + s, y, u + 1.0f / 16, 0, {a, a, a, a}});
        verts.push_back({x + s, y + s, u + 1.0f / 16, 1.0f / 16, {a, a, a, a}});
        verts.push_back({x, y + s, u, 1.0f / 16, {a, a, a, a}});
      }
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                   GL_STREAM_DRAW);
      glEnable(GL_SCISSOR_TEST);
      for (int first = 0, b = 0; first < n; first += 50, ++b) {
        glScissor(0, b % 2 ? 80 : 0, w, h - 80);
        glDrawElements(GL_TRIANGLES, std::min(50, n - first) * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * 4));
        if (flushes > 0 && b % std::max(1, (n / 50) / flushes) == 0) glFlush();
      }
      glDisable(GL_SCISSOR_TEST);
      SDL_GL_SwapWindow(win);
      if (flush) glFlush();
      if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) inFlight.push_back(f);
      while (inFlight.size() > framesInFlight) {
        glClientWaitSync(inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 250'000'000);
        glDeleteSync(inFlight.front());
        inFlight.pop_front();
      }
      SDL_Delay(5);
    }
  };
  run(5, quads);  // start-up: the driver compiles its shader variants
  double r0 = RssMb();
  run(phase, quads);
  double r1 = RssMb();
  run(5, quads * 5);
  double r2 = RssMb();
  run(phase, quads);
  double r3 = RssMb();
  std::printf(
      "gl_content_memory (%s): %d quads a frame for %.0f s: RSS %.1f -> %.1f MB; %d quads for 5 s: %.1f MB; "
      "%d quads again for %.0f s: %.1f MB (%ld frames)\n",
      driver ? driver : "?", quads, phase, r0, r1, quads * 5, r2, quads, phase, r3, frame);
  std::printf("RESULT constant_drift_pct %.2f burst_step_mb %.1f after_burst_mb %.1f\n", (r1 - r0) / r0 * 100, r2 - r1,
              r3 - r1);
  for (GLsync f : inFlight) glDeleteSync(f);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
