#include "platform/engine.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/net/http_client.h"
#include "platform/render/canvas_fit.h"

namespace qv {

Engine::Engine(DeviceClock& c, uint64_t seed) : clock(c), random(seed), scenes(*this), resources(scenes.Holder()) {}

Engine::~Engine() {
  tweens.KillAll();
  scenes.UnloadAll();
}

void Engine::AddPauseListener(Object* owner, std::function<void(bool)> f) {
  m_pause.push_back({Ref<Object>(owner), std::move(f)});
}

void Engine::NotifyPause(bool paused) {
  std::erase_if(m_pause, [](const Listener& l) { return !l.owner; });
  // A callback may add a listener, which could reallocate m_pause during the loop, so a copy is
  // walked. The owner is tested again because an earlier callback may have destroyed it.
  auto copy = m_pause;
  for (auto& l : copy)
    if (l.owner && l.f) l.f(paused);
}

void Engine::AddPoller(Object* owner, std::function<void()> f) {
  m_pollers.push_back({Ref<Object>(owner), std::move(f)});
}

void Engine::RoutePointer() {
  Scene* s = scenes.Active();
  if (!s) return;
  // Screen pixels to canvas units: the reference canvas is fitted into the screen
  // (letterboxed), the same mapping the renderer uses.
  CanvasFit fit = CanvasFit::OfScreen();
  for (const Touch& t : input.Touches()) {
    if (t.fingerId != 0) continue;  // the first finger drives the UI
    Vec2 p = fit.ToCanvas(t.position);
    if (t.phase == TouchPhase::Began) {
      // A touch that began and ended within one frame has no later Ended phase, so it is sent as a
      // whole tap.
      if (t.released) events.PointerTap(*s, p);
      else events.PointerDown(*s, p);
    } else if (t.phase == TouchPhase::Moved) {
      events.PointerMove(p);
    } else if (t.phase == TouchPhase::Ended) {
      events.PointerUp(*s, p);
    }
  }
}

void Engine::EndOfFrame(const FrameReader& read) {
  // The list is taken out first, so work queued by one of these functions waits for the next call.
  auto work = std::move(m_endOfFrame);
  m_endOfFrame.clear();
  for (auto& f : work) f(read);
}

void Engine::Frame(float unscaledDt) {
  scenes.BeginFrame();
  time.Advance(unscaledDt);
  RoutePointer();
  events.DeliverText(input);
  if (Scene* s = scenes.Active()) s->UpdateComponents();
  tweens.Update(time.deltaTime, time.unscaledDeltaTime);
  if (http) http->Poll();
  std::erase_if(m_pollers, [](const Poller& p) { return !p.owner; });
  auto polls = m_pollers;
  for (auto& p : polls)
    if (p.owner && p.f) p.f();
  // The sound output follows the frame's unscaled time: the silent twin moves its positions,
  // a recording output renders that much sound.
  if (audio) audio->Update(time.unscaledDeltaTime);
  if (Scene* s = scenes.Active()) s->FlushDestroyed();
  scenes.Holder().FlushDestroyed();
}

}  // namespace qv
