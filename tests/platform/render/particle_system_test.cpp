// CPU particles: lifetimes, emission by rate and bursts, looping and the end of a run, the cap,
// Simulate as a jump in time, the frame's scaled time, and where particles start.
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_scene.h"

namespace qv {
namespace {

// Prepares a silent particle system: nothing starts by itself, nothing is emitted by rate, and
// particles live exactly one second, so a test adds just the emission it wants to count. Tests
// then drive it by Simulate, by Emit, or by running engine frames, and read back the particles and
// the playing state. Those that need the owning object, or the automatic start, build their system
// directly. The scene holds the objects, so it has to outlive the returned pointer.
ParticleSystem* MakeSystem(testing::RenderScene& s) {
  auto* ps = s.Make("Effect")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  ps->startLifetime = {1, 1};
  return ps;
}

TEST(ParticleSystem, ParticlesLiveTheirLifetimeThenGo) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->bursts = {{0, 20}};
  ps->looping = false;
  ps->duration = 0.5f;
  ps->Play();
  // Past the end of the run but short of the one-second lifetime: emission is over while all 20
  // particles remain.
  ps->Simulate(0.9f);
  EXPECT_EQ(ps->ParticleCount(), 20);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_FALSE(ps->IsEmitting());  // a run of 0.5 s
  // Simulate goes on from where it stood: 0.9 + 0.2 = 1.1 s, beyond the lifetime. With the run
  // over and no particle left, the system stops playing by itself.
  ps->Simulate(0.2f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystem, RateAndBurstsEmitWhatTheyShouldPerCycle) {
  struct Case {
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    // Length of one cycle, and how long the case simulates.
    float duration, seconds;
    bool looping;
    int expected;
  };
  const Case cases[] = {
      {10, {}, 5, 0.5f, true, 5},  // rate alone
      {0, {{0, 7}, {0.25f, 3}}, 1, 0.5f, true, 10},
      {0, {{0, 7}}, 0.4f, 0.9f, true, 21},  // a burst per cycle: at 0, 0.4 and 0.8
      {0, {{0, 7}}, 0.4f, 0.9f, false, 7},  // one cycle only
      {20, {}, 0.25f, 0.9f, false, 5},      // rate stops with the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    testing::RenderScene s;
    ParticleSystem* ps = MakeSystem(s);
    // Longer than any case runs, so no particle dies and the count equals what was emitted.
    ps->startLifetime = {10, 10};
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->duration = c.duration;
    ps->looping = c.looping;
    // No Play() beforehand: Simulate starts a system that is not playing.
    ps->Simulate(c.seconds);
    // One particle of slack for rounding at the edges of the rate; a missed or doubled burst of 7
    // would still show.
    EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
  }
}

TEST(ParticleSystem, SimulateShowsAnEffectAtFullDensityAtOnce) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->rateOverTime = 40;
  ps->startLifetime = {1, 1};
  // 1.5 s at 40 a second emits 60, of which the 20 older than a second are gone.
  ps->Simulate(1.5f);  // a second of particles alive, the oldest about to go
  EXPECT_NEAR(ps->ParticleCount(), 40, 2);
  EXPECT_TRUE(ps->IsPlaying());
  float oldest = 0;
  for (auto& p : ps->Particles()) oldest = std::max(oldest, p.age);
  EXPECT_GT(oldest, 0.9f);
  EXPECT_LT(oldest, 1.0f);
}

TEST(ParticleSystem, SimulateOfAnyLengthSettlesWhereALongRunWould) {
  struct Case {
    float seconds;
    bool looping;
    int expected;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Rate times lifetime, 40 * 1, is the steady count however long a looping run lasts. A run that
  // ends has none left, and a NaN or negative time emits nothing.
  const Case cases[] = {{1e9f, true, 40}, {inf, true, 40}, {1e6f, false, 0}, {nan, true, 0}, {-1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    testing::RenderScene s;
    ParticleSystem* ps = MakeSystem(s);
    ps->rateOverTime = 40;
    ps->duration = 3;
    ps->looping = c.looping;
    ps->Simulate(c.seconds);  // returns at once
    EXPECT_NEAR(ps->ParticleCount(), c.expected, 2);
    // Comparisons with NaN are false, so these bounds also fail if NaN or infinity reached the
    // clock.
    EXPECT_GE(ps->Time(), 0);
    EXPECT_LE(ps->Time(), 3);
  }
}

TEST(ParticleSystem, NeverHoldsMoreThanMaxParticles) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->maxParticles = 50;
  // Two seconds of this rate ask for 2e12 particles, more than a 32-bit int can count, so the cap
  // must hold before any conversion to a count.
  ps->rateOverTime = 1e12f;
  ps->bursts = {{0, 500}};
  // Outlives the 2 s simulated, so the later Emit finds no room freed by dying particles.
  ps->startLifetime = {5, 5};
  ps->Simulate(2);
  EXPECT_EQ(ps->ParticleCount(), 50);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 50);
}

TEST(ParticleSystem, AdvancesWithTheFramesScaledTime) {
  testing::RenderScene s;
  GameObject* o = s.Make("Effect");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on its first frame
  ps->rateOverTime = 30;
  ps->startLifetime = {10, 10};
  // Paused time: the system starts playing on its first frame, but thirty frames add no particles.
  s.engine.time.timeScale = 0;
  for (int i = 0; i < 30; ++i) s.engine.Frame(1.0f / 60);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  s.engine.time.timeScale = 1;
  for (int i = 0; i < 60; ++i) s.engine.Frame(1.0f / 60);
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  // Had it kept running, another second would have brought the count to about 60.
  o->SetActive(false);  // an inactive effect stands still
  for (int i = 0; i < 60; ++i) s.engine.Frame(1.0f / 60);
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
}

TEST(ParticleSystem, StopLetsParticlesAgeOutAndFinishedEffectsCanDestroyThemselves) {
  testing::RenderScene s;
  GameObject* o = s.Make("Bom");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->rateOverTime = 50;
  ps->startLifetime = {0.5f, 0.5f};
  ps->looping = false;
  ps->duration = 0.5f;
  ps->destroyWhenDone = true;
  Ref<GameObject> ref(o);
  // A third of a second: still inside the run, and too early for any particle to have reached its
  // 0.5 s.
  for (int i = 0; i < 20; ++i) s.engine.Frame(1.0f / 60);
  ASSERT_GT(ps->ParticleCount(), 0);
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  int before = ps->ParticleCount();
  s.engine.Frame(1.0f / 60);
  EXPECT_LE(ps->ParticleCount(), before);
  // Forty frames are 0.67 s, enough for the youngest particle to age out. The loop ends as soon as
  // the reference empties, and ps must not be used after that, since it goes with its object.
  for (int i = 0; i < 40 && ref; ++i) s.engine.Frame(1.0f / 60);
  EXPECT_FALSE(ref) << "the finished effect destroyed its object";
}

TEST(ParticleSystem, StopWithClearEmptiesAndPlayRestartsTheRun) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->rateOverTime = 10;
  ps->startLifetime = {5, 5};
  ps->Simulate(1);
  EXPECT_NEAR(ps->Time(), 1, 1e-4f);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  // Compared exactly: Play begins the run again from zero rather than going on from 1 s.
  EXPECT_EQ(ps->Time(), 0);
  EXPECT_TRUE(ps->IsEmitting());
}

TEST(ParticleSystem, ConesAndSpheresEmitWhereTheySay) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->startSpeed = {2, 2};
  ps->radius = 0.5f;
  ps->angle = 20;
  // Emit places particles without advancing time, so the positions and velocities below are those
  // at birth.
  ps->Emit(200);
  const float cosMax = std::cos(20 * kDeg2Rad);
  for (auto& p : ps->Particles()) {
    EXPECT_NEAR(p.position.z, 0, 1e-6f);
    EXPECT_LE(std::hypot(p.position.x, p.position.y), 0.5f + 1e-5f);
    EXPECT_NEAR(p.velocity.Length(), 2, 1e-4f);
    // Dividing by the speed of 2 leaves the cosine of the angle to the z axis, which may not fall
    // below cos 20, about 0.94.
    EXPECT_GE(p.velocity.z / 2, cosMax - 1e-4f);
  }
  // Particles from the cone would otherwise be judged by the sphere's rules.
  ps->Clear();
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->Emit(200);
  for (auto& p : ps->Particles()) {
    EXPECT_LE(p.position.Length(), 0.5f + 1e-5f);
    // Close to the centre the outward direction is too poorly defined to compare.
    if (p.position.Length() > 1e-3f) {
      EXPECT_GT(Vec3::Dot(p.position.Normalized(), p.velocity.Normalized()), 0.999f);
    }
  }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesFollow) {
  testing::RenderScene s;
  for (auto space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
    GameObject* o = s.Make("Effect");
    o->transform().SetPosition({10, 0, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = space;
    // With no speed and no radius the particle starts exactly at the object, which is why the
    // positions can be compared for equality.
    ps->startSpeed = {0, 0};
    ps->radius = 0;
    ps->startLifetime = {5, 5};
    ps->Emit(1);
    o->transform().SetPosition({0, 3, 0});
    Vec3 w = ps->WorldPosition(ps->Particles()[0]);
    if (space == ParticleSystem::Space::World) EXPECT_EQ(w, (Vec3{10, 0, 0}));
    else EXPECT_EQ(w, (Vec3{0, 3, 0}));
  }
}

TEST(ParticleSystem, GravityPullsAndCurvesShapeTheLook) {
  testing::RenderScene s;
  ParticleSystem* ps = MakeSystem(s);
  ps->startSpeed = {0, 0};
  ps->radius = 0;
  ps->gravity = {0, -10, 0};
  ps->startSize = {2, 2};
  ps->startLifetime = {2, 2};
  // Keys pair a fraction of the lifetime with a factor. One second into a life of two is 0.5, so
  // the size is 2 * 0.5 = 1 and the alpha 0.5.
  ps->sizeOverLifetime = {{0, 1}, {1, 0}};
  ps->colorOverLifetime = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}};
  ps->Emit(1);
  ps->Simulate(1);
  const auto& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -10, 1e-3f);
  EXPECT_LT(p.position.y, -4.5f);  // about -5 (g t^2 / 2), stepwise integration
  EXPECT_GT(p.position.y, -5.5f);
  EXPECT_NEAR(ps->WorldSize(p), 1, 1e-3f);  // half-way through its life
  EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-3f);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
  testing::RenderScene s;
  ParticleSystem* a = MakeSystem(s);
  ParticleSystem* b = MakeSystem(s);
  for (auto* ps : {a, b}) {
    ps->randomSeed = 1234;
    // A range rather than a fixed speed, so that equal velocities depend on both systems drawing
    // the same random numbers in the same order.
    ps->startSpeed = {1, 5};
    ps->Emit(10);
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
}

}  // namespace
}  // namespace qv
