// ParticleSystem: CPU particles emitted from a cone or a sphere, moved by their start speed and
// gravity, sized and coloured over their life, drawn by the renderer as camera-facing sprites
// on the object's layer. It advances by the frame's scaled delta time in the component pass;
// Simulate() advances it by any number of seconds at once (effects that must appear at full
// density). Randomness comes from its own generator (seeded per object), never from the
// game's, so effects do not change the game's random sequence.
//
// Play states: idle (never played) -> playing (emitting, time runs over `duration`, looping or
// not) -> stopped (no more emission; live particles age out) -> finished (none left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  struct Range {  // uniform in [min, max]
    float min = 0, max = 0;
  };
  struct ColorRange {  // a uniform blend between the two
    Color min = Color::White(), max = Color::White();
  };
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 10;
  };
  struct Key {  // piecewise-linear curve over the particle's life, t in 0..1
    float t = 0, value = 1;
  };
  struct ColorKey {
    float t = 0;
    Color color = Color::White();
  };
  enum class Shape {
    Cone,   // from a disc of `radius` on the local XY plane, within `angle` of local +Z
    Sphere  // from inside a ball of `radius`, outwards
  };
  enum class Space { Local, World };
  struct Particle {
    Vec3 position, velocity;  // in the simulation space
    float age = 0, lifetime = 1;
    float size = 1, rotation = 0, rotationSpeed = 0;  // world units; degrees, degrees/s
    Color color = Color::White();
  };

  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // starts playing on its first frame unless told otherwise
  Range startLifetime{2, 2};
  Range startSpeed{3, 3};
  Range startSize{0.3f, 0.3f};
  Range startRotation{0, 0};
  Range rotationSpeed{0, 0};
  ColorRange startColor;
  Vec3 gravity{};  // world units/s^2, world axes
  int maxParticles = 500;
  Space simulationSpace = Space::Local;

  float rateOverTime = 10;  // particles per second while emitting
  std::vector<Burst> bursts;

  Shape shape = Shape::Cone;
  float angle = 25;  // cone half-angle, degrees
  float radius = 0.5f;

  std::vector<Key> sizeOverLifetime;        // multiplies the start size; empty: 1
  std::vector<ColorKey> colorOverLifetime;  // multiplies the start colour; empty: white

  std::string sprite = "particle/soft";  // SpriteRegistry name
  bool additive = false;                 // glowing (fire, sparks) instead of covering
  bool destroyWhenDone = false;          // destroy the object once finished (run ended or Stop, none left)
  uint32_t randomSeed = 0;               // 0: derived from the object

  void Play();
  // Ends emission; live particles age out (or vanish at once with clear).
  void Stop(bool clear = false);
  void Clear() { m_particles.clear(); }
  // Advances by `seconds` in steps of at most 1/30 s, starting the system when it is not
  // running (idle or finished). Any length is fine: beyond a cycle plus a lifetime only the
  // last stretch is simulated, with the same result.
  void Simulate(float seconds);
  // Emits `count` particles now, whatever the play state (bounded by maxParticles).
  void Emit(int count);

  bool IsPlaying() const { return m_running; }
  bool IsEmitting() const { return m_emitting; }
  bool IsAlive() const { return m_emitting || !m_particles.empty(); }
  float Time() const { return m_time; }  // seconds into the current cycle
  int ParticleCount() const { return static_cast<int>(m_particles.size()); }
  const std::vector<Particle>& Particles() const { return m_particles; }

  // A particle's current world position, size and colour (over-life curves and the object's
  // placement applied), for drawing.
  Vec3 WorldPosition(const Particle& p) const;
  float WorldSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  void Advance(float dt);
  void Finish();
  bool EmitOne();  // false when full
  void FireBursts(float from, float to);
  float Random01();
  float RandomIn(Range r) { return r.min + (r.max - r.min) * Random01(); }

  std::vector<Particle> m_particles;
  float m_time = 0;
  float m_emitDebt = 0;    // fraction of a particle owed by rateOverTime
  bool m_touched = false;  // Play/Stop/Simulate/Emit called: Start leaves the state alone
  bool m_running = false;  // time advances (playing, or stopped with particles left)
  bool m_emitting = false;
  uint32_t m_rng = 0;
};

}  // namespace qv
