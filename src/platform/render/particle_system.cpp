/*
 * Emits, moves and retires particles, and works out how each one looks for drawing. Update and
 * Simulate both go through Advance, which spends the step on bursts and rate emission first, then
 * ages and moves the particles, then drops the dead. EmitOne is the single place where particles
 * are born and where the maxParticles cap is applied. m_emitting says whether new particles come,
 * m_running whether time passes; a stopped system keeps running until its last particle dies and
 * Finish is called.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace qv {
namespace {

// Simulate cuts its time into steps of this length; Update hands Advance the whole frame delta
// uncut.
constexpr float kMaxStep = 1.0f / 30;

// Keys must be in ascending t. Outside their range the end values hold, and an empty list gives 1
// so that it changes nothing. With keys (0, 1) and (1, 0), t = 0.25 gives 1 + (0 - 1) * 0.25 =
// 0.75.
float Curve(const std::vector<ParticleSystem::Key>& keys, float t) {
  if (keys.empty()) return 1;
  if (t <= keys.front().t) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      const auto &a = keys[i - 1], &b = keys[i];
      return b.t > a.t ? a.value + (b.value - a.value) * (t - a.t) / (b.t - a.t) : b.value;
    }
  return keys.back().value;
}

Color Gradient(const std::vector<ParticleSystem::ColorKey>& keys, float t) {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().t) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      const auto &a = keys[i - 1], &b = keys[i];
      return b.t > a.t ? Color::Lerp(a.color, b.color, (t - a.t) / (b.t - a.t)) : b.color;
    }
  return keys.back().color;
}

float MeanScale(Vec3 s) { return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3; }

}  // namespace

// While emitting, this keeps the place in the cycle. After a stop the cycle restarts at 0, and
// particles still alive stay.
void ParticleSystem::Play() {
  m_touched = true;
  if (!m_emitting) {
    m_time = 0;
    m_emitDebt = 0;
    m_emitting = true;
  }
  m_running = true;
}

void ParticleSystem::Stop(bool clear) {
  m_touched = true;
  m_emitting = false;
  if (clear) Clear();
  // A system that is not running gets no Advance from Update, so with nothing left alive it has to
  // finish here for destroyWhenDone to take effect.
  if (m_particles.empty()) Finish();
}

void ParticleSystem::Finish() {
  m_running = false;
  if (destroyWhenDone && gameObject()) gameObject()->Destroy();
}

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN returns too.
  if (!(seconds > 0)) return;
  if (!m_running) Play();
  // Past one cycle plus a lifetime nothing that lives at the end depends on what came before:
  // a long jump (up to infinity) moves the cycle on and simulates only that much.
  const float cycle = std::max(duration, 1e-3f);
  // With duration 5 and lifetime 2 this is about 7.03. A looping Simulate(20) from time 0 moves
  // the cycle on by 12.97, to 2.97, then steps through the last 7.03 and ends at a cycle boundary,
  // as 20 seconds should.
  const float settle = cycle + std::max({startLifetime.min, startLifetime.max, 0.0f}) + kMaxStep;
  if (seconds > settle) {
    Clear();
    // Infinity has no remainder to move the cycle by, so the clock stays where it is and only the
    // settling stretch runs.
    if (m_emitting && std::isfinite(seconds)) {
      float skip = seconds - settle;
      if (looping) m_time = std::fmod(m_time + skip, cycle);
      else if (m_time + skip >= cycle) m_emitting = false;
      else m_time += skip;
    }
    seconds = settle;
  }
  while (seconds > 0) {
    float step = std::min(seconds, kMaxStep);
    Advance(step);
    seconds -= step;
  }
}

void ParticleSystem::Emit(int count) {
  m_touched = true;
  for (int i = 0; i < count && EmitOne(); ++i) {}
  // Lets Update age these particles without turning on emission; once they die, Advance finishes
  // the system.
  if (!m_particles.empty()) m_running = true;
}

void ParticleSystem::Start() {
  if (playOnAwake && !m_touched) Play();
}

void ParticleSystem::Update() {
  if (m_running) Advance(engine().time.deltaTime);
}

float ParticleSystem::Random01() {
  // Zero is a state xorshift can never leave, so it marks "not seeded yet" and is replaced before
  // use.
  if (m_rng == 0) {
    m_rng = randomSeed ? randomSeed : (Slot() * 2654435761u) ^ 0x9E3779B9u;
    if (m_rng == 0) m_rng = 1;
  }
  // xorshift32: small, fast, and plenty for looks.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the result reaches 0 but never 1.
  return static_cast<float>(m_rng >> 8) / static_cast<float>(1u << 24);
}

bool ParticleSystem::EmitOne() {
  if (static_cast<int>(m_particles.size()) >= maxParticles) return false;
  Particle p;
  Vec3 dir;
  if (shape == Shape::Cone) {
    // The square root spreads points evenly over the disc's area; a plain random radius would
    // crowd the centre.
    float r = radius * std::sqrt(Random01()), a = 2 * kPi * Random01();
    p.position = {r * std::cos(a), r * std::sin(a), 0};
    // Directions spread evenly over the cone's cap of the unit sphere.
    float cosMax = std::cos(std::clamp(angle, 0.0f, 180.0f) * kDeg2Rad);
    float c = 1 - Random01() * (1 - cosMax), s = std::sqrt(std::max(0.0f, 1 - c * c)), b = 2 * kPi * Random01();
    dir = {s * std::cos(b), s * std::sin(b), c};
  } else {
    float z = 2 * Random01() - 1, a = 2 * kPi * Random01(), s = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = {s * std::cos(a), s * std::sin(a), z};
    // The cube root does the same for the ball's volume.
    p.position = dir * (radius * std::cbrt(Random01()));
  }
  p.velocity = dir * RandomIn(startSpeed);
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-3f, RandomIn(startLifetime));
  p.size = RandomIn(startSize);
  p.rotation = RandomIn(startRotation);
  p.rotationSpeed = RandomIn(rotationSpeed);
  p.color = Color::Lerp(startColor.min, startColor.max, Random01());
  // World particles take the object's placement once, at birth, so moving the object later leaves
  // them behind. Local ones take it at drawing time, in WorldPosition and WorldSize.
  if (simulationSpace == Space::World && gameObject()) {
    const Transform& t = transform();
    float k = MeanScale(t.LossyScale());
    p.position = t.TransformPoint(p.position);
    p.velocity = t.TransformDirection(p.velocity) * k;
    p.size *= k;
  }
  m_particles.push_back(p);
  return true;
}

// The window includes `from` but not `to`, so a burst on the boundary between two steps fires
// once, in the later one.
void ParticleSystem::FireBursts(float from, float to) {
  for (const Burst& b : bursts)
    if (b.time >= from && b.time < to)
      for (int i = 0; i < b.count && EmitOne(); ++i) {}
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0) return;
  if (m_emitting) {
    float from = m_time, to = m_time + dt;
    float cycle = std::max(duration, 1e-3f);
    if (to >= cycle) {
      FireBursts(from, cycle);
      // From 4.9 with dt 0.2 and a cycle of 5, bursts in [4.9, 5) fire above, then those in [0,
      // 0.1), and the clock ends at 0.1.
      if (looping) {
        to -= cycle;
        FireBursts(0, to);
      } else {
        m_emitting = false;
        to = cycle;
      }
    } else {
      FireBursts(from, to);
    }
    m_time = to;
    // What the cap refuses is not owed later (and a huge rate cannot overflow the count).
    m_emitDebt =
        std::min(m_emitDebt + std::max(0.0f, rateOverTime) * dt, static_cast<float>(std::max(maxParticles, 0)) + 1);
    // Whole particles are emitted and the fraction carried over: at 10 per second and 60 frames
    // per second each frame adds 0.167, about one particle every sixth frame.
    int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    for (int i = 0; i < n && EmitOne(); ++i) {}
  }
  Vec3 g = gravity;
  // Local velocities live on the object's axes, so world gravity is turned into them to keep
  // pulling the same way when the object is rotated.
  if (simulationSpace == Space::Local && gameObject()) g = transform().Rotation().Inverse().Rotate(g);
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!m_emitting && m_particles.empty()) Finish();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == Space::World || !gameObject()) return p.position;
  return transform().TransformPoint(p.position);
}

float ParticleSystem::WorldSize(const Particle& p) const {
  float s = p.size * Curve(sizeOverLifetime, p.age / p.lifetime);
  if (simulationSpace == Space::Local && gameObject()) s *= MeanScale(transform().LossyScale());
  return s;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color k = Gradient(colorOverLifetime, p.age / p.lifetime);
  return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

}  // namespace qv
