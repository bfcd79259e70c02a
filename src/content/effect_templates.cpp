/*
 * Builds each particle effect from a small bundle of settings and registers it under its path.
 * RegisterEffectTemplates fills one Look after another, often by copying an earlier one and
 * changing a few fields, and hands it to Add, which keeps a copy inside a factory lambda. When a
 * template is built, that lambda passes the scene, the path and the stored Look to Effect, which
 * copies the settings onto a new particle system. Since each lambda holds its own copy, changing a
 * Look afterwards does not touch an effect already registered.
 */
#include "content/effect_templates.h"

#include <string>

#include "platform/render/particle_system.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace qv {

namespace {

using PS = ParticleSystem;

// Left untouched, a Look is a one-second, non-looping burst of 20 particles with no steady flow,
// so an effect that should stream has to set a rate and clear the burst itself.
struct Look {
  float duration = 1;
  bool looping = false;
  PS::Range lifetime{0.4f, 0.8f};
  PS::Range speed{1, 3};
  PS::Range size{0.1f, 0.3f};
  Color c0 = Color::White(), c1 = Color::White();
  Vec3 gravity{};
  float rate = 0;
  int burst = 20;
  PS::Shape shape = PS::Shape::Sphere;
  float angle = 25, radius = 0.2f;
  const char* sprite = "particle/soft";
  bool additive = true;
  bool fadeOut = true;
  bool shrink = false;
};

GameObject* Effect(Scene& holder, std::string_view path, const Look& l) {
  GameObject* o = GameObject::Create(holder, std::string(path));
  o->SetLayer(10);
  auto* ps = o->AddComponent<PS>();
  ps->duration = l.duration;
  ps->looping = l.looping;
  ps->startLifetime = l.lifetime;
  ps->startSpeed = l.speed;
  ps->startSize = l.size;
  ps->startColor = {l.c0, l.c1};
  ps->gravity = l.gravity;
  ps->rateOverTime = l.rate;
  if (l.burst > 0) ps->bursts = {{0, l.burst}};
  ps->shape = l.shape;
  ps->angle = l.angle;
  ps->radius = l.radius;
  ps->sprite = l.sprite;
  ps->additive = l.additive;
  ps->simulationSpace = PS::Space::World;
  // A particle that lives one second keeps full alpha until 0.7 s and is fully transparent at 1 s;
  // the keys stay white so that only alpha changes.
  if (l.fadeOut) ps->colorOverLifetime = {{0, Color::White()}, {0.7f, Color::White()}, {1, {1, 1, 1, 0}}};
  if (l.shrink) ps->sizeOverLifetime = {{0, 1}, {1, 0}};
  // A looping effect has no natural end, so its owner must destroy it; the others remove
  // themselves.
  ps->destroyWhenDone = !l.looping;
  return o;
}

// The Look is captured by value because the factory runs after the local variables of
// RegisterEffectTemplates are gone.
void Add(Resources& r, const char* path, Look l) {
  r.Register(path, [l](Scene& h, std::string_view p) { return Effect(h, p, l); });
}

}  // namespace

void RegisterEffectTemplates(Resources& r) {
  Look hit;  // a quick sparkle where a hit lands
  hit.lifetime = {0.2f, 0.45f};
  hit.speed = {2, 5};
  hit.size = {0.08f, 0.22f};
  hit.c0 = {1, 0.95f, 0.6f, 1};
  hit.c1 = {1, 0.6f, 0.9f, 1};
  hit.burst = 14;
  hit.shrink = true;
  Add(r, "Effect/CFX4 Magic Hit", hit);

  Look spark;  // the bright burst where a tap lands: short, fast streaks
  spark.duration = 0.3f;
  spark.lifetime = {0.08f, 0.2f};
  spark.speed = {4, 9};
  spark.size = {0.06f, 0.16f};
  spark.c0 = {1, 1, 1, 1};
  spark.c1 = {1, 0.9f, 0.45f, 1};
  spark.burst = 16;
  spark.radius = 0.05f;
  spark.shrink = true;
  Add(r, "Effect/HitSpark", spark);
  Look critSpark = spark;  // a critical hit's: larger, gold, more of it
  critSpark.lifetime = {0.12f, 0.3f};
  critSpark.speed = {6, 13};
  critSpark.size = {0.1f, 0.26f};
  critSpark.c1 = {1, 0.65f, 0.1f, 1};
  critSpark.burst = 30;
  Add(r, "Effect/HitSparkCritical", critSpark);

  Look pickup = hit;  // hearts rising after a defeat
  pickup.duration = 1.5f;
  pickup.lifetime = {0.8f, 1.2f};
  pickup.speed = {0.5f, 1.2f};
  pickup.gravity = {0, 1.5f, 0};
  pickup.c0 = {1, 0.4f, 0.6f, 1};
  pickup.c1 = {1, 0.7f, 0.8f, 1};
  pickup.sprite = "particle/heart";
  pickup.additive = false;
  pickup.burst = 8;
  Add(r, "Effect/CFX2_PickupHeart", pickup);
  Add(r, "Effect/Heart", pickup);

  // Copied after every pickup field is set, so it inherits the rising hearts and changes only
  // their number and size.
  Look love = pickup;
  love.burst = 16;
  love.size = {0.2f, 0.4f};
  Add(r, "Effect/EffectLove", love);

  Look fire;  // boss decay: a flame column
  fire.duration = 2;
  fire.looping = true;  // the game shrinks and destroys it
  fire.lifetime = {0.5f, 0.9f};
  fire.speed = {1.5f, 3};
  fire.size = {0.4f, 0.9f};
  fire.c0 = {1, 0.5f, 0.1f, 1};
  fire.c1 = {1, 0.85f, 0.2f, 1};
  fire.rate = 60;
  fire.burst = 0;
  fire.shape = PS::Shape::Cone;
  fire.angle = 15;
  fire.radius = 0.5f;
  fire.shrink = true;
  Add(r, "Effect/CFX4 Fire", fire);
  Look blue = fire;
  blue.c0 = {0.2f, 0.5f, 1, 1};
  blue.c1 = {0.5f, 0.9f, 1, 1};
  Add(r, "Effect/CFX4 Fire Blue", blue);

  Look bom;  // the bomb skill's explosion; ends itself
  bom.duration = 1.2f;
  bom.lifetime = {0.5f, 1.0f};
  bom.speed = {4, 9};
  bom.size = {0.5f, 1.4f};
  bom.c0 = {1, 0.45f, 0.1f, 1};
  bom.c1 = {1, 0.9f, 0.3f, 1};
  bom.burst = 60;
  bom.radius = 0.8f;
  bom.shrink = true;
  Add(r, "Effect/EffectBom", bom);

  Look gokou;  // golden halo behind reward dialogs
  gokou.duration = 3;
  gokou.looping = true;
  gokou.lifetime = {1.5f, 2.5f};
  gokou.speed = {1, 2.5f};
  gokou.size = {0.6f, 1.6f};
  gokou.c0 = {1, 0.85f, 0.2f, 0.8f};
  gokou.c1 = {1, 1, 0.6f, 0.8f};
  gokou.rate = 30;
  gokou.burst = 0;
  gokou.radius = 1.5f;
  gokou.sprite = "particle/ray";
  Add(r, "Effect/EffectGokou", gokou);

  Look money;  // notes and coins falling over the screen
  money.duration = 4;
  money.looping = true;
  money.lifetime = {3, 4};
  money.speed = {0.5f, 2};
  money.size = {0.5f, 0.9f};
  money.gravity = {0, -4, 0};
  // With lives of 3 to 4 s, 25 a second keeps about 75 to 100 pieces in the air.
  money.rate = 25;
  money.burst = 0;
  money.shape = PS::Shape::Cone;
  money.angle = 30;
  money.radius = 8;
  money.sprite = "particle/money";
  money.additive = false;
  money.fadeOut = false;
  Add(r, "Effect/EffectMoney", money);
  // The copy carries over the loop, the fall and the lack of fading; only tint and sprite differ.
  Look paper = money;
  paper.c0 = {1, 0.6f, 0.7f, 1};
  paper.c1 = {0.6f, 0.8f, 1, 1};
  paper.sprite = "particle/paper";
  Add(r, "Effect/EffectPaper", paper);
}

}  // namespace qv
