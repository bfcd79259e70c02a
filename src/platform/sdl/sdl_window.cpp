#include "platform/sdl/sdl_window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <deque>
#include <string_view>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"

namespace qv {

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::unique_ptr<Renderer> renderer;
  int w = 0, h = 0;
  bool mouseDown = false;
  bool minimized = false;
  // SDL's offscreen driver swaps a pbuffer, which submits nothing: without a flush the GL
  // driver queues every frame's commands and memory grows by the frame.
  bool flushAfterSwap = false;
  // Frames the GL driver may still be working on. Without a bound, a driver that falls behind
  // (a software rasteriser on a busy machine, no vsync to hold the loop back) keeps queueing
  // frames, and every queued frame keeps its buffers: memory grows while the picture lags.
  std::deque<GLsync> inFlight;
};

namespace {
constexpr size_t kFramesInFlight = 2;
constexpr GLuint64 kFrameWaitNs = 250'000'000;  // a hung driver does not stop the loop for good
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Leak checking runs after SDL has unloaded the GL driver, and what the driver still held then
// reads as leaked from unknown code. Keeping its libraries loaded keeps that memory reachable,
// so only the game's own leaks are reported. Sanitizer builds only.
static void PinGlDriverForLeakCheck() {
  for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}
#else
static void PinGlDriverForLeakCheck() {}
#endif

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height, std::string* why) {
  PinGlDriverForLeakCheck();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // From here on the destructor undoes whatever was set up (and quits the subsystems once).
  std::unique_ptr<SdlWindow> win(new SdlWindow());
  win->m = std::make_unique<Impl>();
  win->m->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (win->m->window) win->m->gl = SDL_GL_CreateContext(win->m->window);
  if (!win->m->gl) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  win->m->renderer = Renderer::Create(why);
  if (!win->m->renderer) return nullptr;
  SDL_GL_SetSwapInterval(1);
  const char* driver = SDL_GetCurrentVideoDriver();
  win->m->flushAfterSwap = driver && std::string_view(driver) == "offscreen";
  SDL_GL_GetDrawableSize(win->m->window, &win->m->w, &win->m->h);
  Camera::SetScreenSize(win->m->w, win->m->h);
  SDL_StartTextInput();
  return win;
}

SdlWindow::~SdlWindow() {
  if (!m) return;
  m->renderer.reset();  // its GL objects go while the context is still current
  for (GLsync f : m->inFlight) glDeleteSync(f);
  if (m->gl) SDL_GL_DeleteContext(m->gl);
  if (m->window) SDL_DestroyWindow(m->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::Width() const { return m->w; }
int SdlWindow::Height() const { return m->h; }

void SdlWindow::PumpEvents(Engine& engine) {
  SDL_Event ev;
  auto toScreen = [this](float x, float y) { return Vec2{x, static_cast<float>(m->h) - y}; };
  // Mouse positions are window points; the drawable may have more pixels (high DPI).
  auto mouse = [this, &toScreen](int x, int y) {
    int ww, wh;
    SDL_GetWindowSize(m->window, &ww, &wh);
    float sx = ww ? static_cast<float>(m->w) / ww : 1, sy = wh ? static_cast<float>(m->h) / wh : 1;
    return toScreen(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
  };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: engine.quitRequested = true; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(m->window, &m->w, &m->h);
          Camera::SetScreenSize(m->w, m->h);
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !m->minimized) {
          m->minimized = true;
          engine.NotifyPause(true);
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED && m->minimized) {
          m->minimized = false;
          engine.NotifyPause(false);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          engine.input.TouchDown(0, mouse(ev.button.x, ev.button.y));
          m->mouseDown = true;
        }
        break;
      case SDL_MOUSEMOTION:
        if (m->mouseDown && ev.motion.which != SDL_TOUCH_MOUSEID)
          engine.input.TouchMove(0, mouse(ev.motion.x, ev.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          engine.input.TouchUp(0, mouse(ev.button.x, ev.button.y));
          m->mouseDown = false;
        }
        break;
      case SDL_FINGERDOWN:
        engine.input.TouchDown(static_cast<int>(ev.tfinger.fingerId) + 1,
                               toScreen(ev.tfinger.x * m->w, ev.tfinger.y * m->h));
        break;
      case SDL_FINGERMOTION:
        engine.input.TouchMove(static_cast<int>(ev.tfinger.fingerId) + 1,
                               toScreen(ev.tfinger.x * m->w, ev.tfinger.y * m->h));
        break;
      case SDL_FINGERUP:
        engine.input.TouchUp(static_cast<int>(ev.tfinger.fingerId) + 1,
                             toScreen(ev.tfinger.x * m->w, ev.tfinger.y * m->h));
        break;
      case SDL_TEXTINPUT: engine.input.AddText(ev.text.text); break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_BACKSPACE) engine.input.AddBackspace();
        if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) engine.input.AddSubmit();
        break;
      default: break;
    }
  }
}

Renderer& SdlWindow::GetRenderer() { return *m->renderer; }

void SdlWindow::Draw(const Scene* scene) { m->renderer->Draw(scene, m->w, m->h); }

void SdlWindow::Present(const Scene* scene) {
  Draw(scene);
  SDL_GL_SwapWindow(m->window);
  if (m->flushAfterSwap) glFlush();
  if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) m->inFlight.push_back(f);
  while (m->inFlight.size() > kFramesInFlight) {
    glClientWaitSync(m->inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    glDeleteSync(m->inFlight.front());
    m->inFlight.pop_front();
  }
}

bool SdlWindow::ReadPixels(int* w, int* h, std::string* rgba) {
  *w = m->w;
  *h = m->h;
  rgba->resize(static_cast<size_t>(m->w) * m->h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m->w, m->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  // The picture is opaque whatever alpha blending left in the framebuffer.
  for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = static_cast<char>(255);
  // GL rows are bottom-up; flip to top row first.
  size_t row = static_cast<size_t>(m->w) * 4;
  std::string tmp(row, '\0');
  for (int y = 0; y < m->h / 2; ++y) {
    char* a = rgba->data() + y * row;
    char* b = rgba->data() + (m->h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return glGetError() == GL_NO_ERROR;
}

bool SdlWindow::PushMouseClick(float x, float y) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m->window, &ww, &wh);
  // Drawable pixels to window points (the inverse of PumpEvents' mapping).
  float sx = m->w ? static_cast<float>(ww) / static_cast<float>(m->w) : 1;
  float sy = m->h ? static_cast<float>(wh) / static_cast<float>(m->h) : 1;
  for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(m->window);
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<Sint32>(x * sx);
    ev.button.y = static_cast<Sint32>(y * sy);
    if (SDL_PushEvent(&ev) < 0) return false;
  }
  return true;
}

}  // namespace qv
