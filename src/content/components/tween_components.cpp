/*
 * Keeps figures moving on their own: swings, rattles, orbits, wandering, and a show in which eight
 * small copies give way to one giant. Start reads the settings and the rest pose, then either
 * begins tweens or leaves the work to Update. A chained motion is a method that starts one tween
 * and has its completion callback call the method again, so a link that is not renewed ends the
 * motion. Callbacks hold a Ref to the component or bone and check it, because the object may be
 * gone when a tween ends. Several motions switch clip players off first, so the two do not write
 * the same bones.
 */
#include "content/components/tween_components.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/anim/animation.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/shortcuts.h"

namespace qv {

Transform* FindBelow(Transform& from, const std::string& path) { return path.empty() ? &from : from.Find(path); }

void DisableClips(Transform& t) {
  std::vector<Animation*> all;
  t.gameObject()->GetComponentsInChildren<Animation>(all, true);
  for (Animation* a : all) a->SetEnabled(false);
}

namespace {
// A copy of a template by path, as the game's toolbox makes them (named with the path, active).
GameObject* Spawn(Engine& e, Scene& scene, const std::string& path, Transform* parent) {
  GameObject* t = e.resources.Load(path);
  // An unknown path gives null, and the callers skip that copy and carry on.
  if (!t) return nullptr;
  GameObject* o = t->Clone(scene, parent);
  o->SetActive(true);
  o->SetName(path);
  return o;
}
}  // namespace

// --- Rotate_the_object, Rotate_ougi -------------------------------------------------------------
void Rotate_the_object::Update() {
  if (_isPause) return;
  float dt = engine().time.deltaTime;
  Transform& t = transform();
  // Multiplying on the right turns the object about its own, already turned axes. Scaling by the
  // frame time keeps the speed independent of the frame rate: 20 degrees per second at 0.05 s per
  // frame is 1 degree.
  t.SetLocalRotation(t.LocalRotation() * Quat::FromEuler(Vec3{Rotation_X, Rotation_Y, Rotation_Z} * dt));
}

void Rotate_ougi::Start() {
  // The rest angles are read once, and each leg is measured from them, so errors do not add up
  // over the swings.
  m_start = transform().LocalEulerAngles();
  Swing(0);
}

void Rotate_ougi::Swing(int leg) {
  Vec3 r{Rotation_X, Rotation_Y, Rotation_Z};
  // 0: to s + R in half_time; then alternately to s - R and s + R in twice that.
  Vec3 to = leg % 2 == 0 ? m_start + r : m_start - r;
  // Later legs cross twice the angle, so they get twice the time. With a rest Y of 10, amplitude
  // 30 and half_time 1.5, the object reaches 40 after 1.5 s, then -20 after 3 s more, then 40
  // again.
  float sec = leg == 0 ? half_time : 2 * half_time;
  Ref<Rotate_ougi> self(this);
  DOLocalRotate(&transform(), to, sec).SetEase(Ease::InOutQuad).OnComplete([self, leg] {
    // If the component is gone or inactive when a leg ends, the chain stops there, and nothing
    // here starts it again.
    if (Rotate_ougi* s = self.get(); s && s->IsActiveAndEnabled()) s->Swing(leg + 1);
  });
}

// --- Anime_fanneru ------------------------------------------------------------------------------
void Anime_fanneru::Start() {
  // The offsets below are laid out for at most four orbiters, so a larger count is cut: 7 becomes
  // 4. A negative count makes empty arrays and no orbiters.
  _countAutoCalc = std::min(_countAutoCalc, 4);
  int n = std::max(_countAutoCalc, 0);
  // The three arrays share one index per orbiter. A copy that could not be made leaves its slots
  // empty, which End skips.
  _ta.assign(static_cast<size_t>(n), {});
  _rigidbodyArray.assign(static_cast<size_t>(n), {});
  _tweenArray.assign(static_cast<size_t>(n), {});
  Scene& scene = *gameObject()->GetScene();
  const float dx = _distanceX, dy = _distanceY;
  for (int a = 0; a < n; ++a) {
    GameObject* copy = Spawn(engine(), scene, _path, nullptr);
    if (!copy) continue;
    copy->SetLayer(gameObject()->Layer());
    std::vector<Transform*> all;
    copy->GetComponentsInChildren<Transform>(all, true);
    for (Transform* t : all) t->gameObject()->SetLayer(gameObject()->Layer());
    Rigidbody* rb = copy->GetComponentInChildren<Rigidbody>(true);
    if (!rb) rb = copy->AddComponent<Rigidbody>();
    // While it orbits, the body is moved by its parent's tween, so gravity and physics are kept
    // off until End.
    rb->useGravity = false;
    rb->isKinematic = true;
    // Each orbiter hangs from its own pivot at this object's position. Turning the pivot about Y
    // carries the orbiter round, and End can free it without touching the others.
    GameObject* parent = GameObject::Create(scene, "rotateParent");
    parent->SetLayer(gameObject()->Layer());
    parent->transform().SetPosition(transform().Position());
    parent->transform().SetParent(&transform(), true);
    copy->transform().SetParent(&parent->transform(), false);
    copy->transform().SetLocalPosition({});
    // Offsets from the pivot, spread by count: one sits to the side, two face each other across
    // the pivot, three form a triangle and four stand a quarter turn apart. With _distanceX 0.6,
    // the three have x and z of (0, 0.6), (0.6, -0.3) and (-0.6, -0.3).
    Vec3 off{dx, dy, 0};
    if (n == 2) off = a == 0 ? Vec3{dx, dy, 0} : Vec3{-dx, dy, 0};
    if (n == 3) {
      const Vec3 o3[] = {{0, dy, dx}, {dx, dy, -0.5f * dx}, {-dx, dy, -0.5f * dx}};
      off = o3[a];
    }
    if (n == 4) {
      const Vec3 o4[] = {{dx, dy, 0}, {0, dy, dx}, {-dx, dy, 0}, {0, dy, -dx}};
      off = o4[a];
    }
    Transform& ct = copy->transform();
    // The offset is turned by the copy's own rotation, so a template that is stored rotated shifts
    // its place on the orbit too.
    ct.SetLocalPosition(ct.LocalPosition() + ct.LocalRotation().Rotate(off));
    ct.SetLocalScale(Vec3::One() * _scale);
    Transform* pt = &parent->transform();
    pt->SetLocalEulerAngles({0, 0, 0});
    Ref<Transform> copyRef(&ct);
    // Linear easing gives a steady turn: 540 degrees in the default 1.5 s is one revolution per
    // second.
    TweenRef tw = DOLocalRotate(pt, Vec3{0, 540, 0}, _time, RotateMode::FastBeyond360)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Restart)
                      .OnUpdate([copyRef] {
                        // The turning pivot would turn the orbiter with it. Resetting the world
                        // angles on each update keeps it facing one way.
                        if (Transform* c = copyRef.get()) c->SetEulerAngles({0, 180, 0});
                      });
    _ta[static_cast<size_t>(a)] = Ref<Transform>(&ct);
    _rigidbodyArray[static_cast<size_t>(a)] = Ref<Rigidbody>(rb);
    _tweenArray[static_cast<size_t>(a)] = tw;
    // These two single fields are overwritten on each pass and end up naming the last orbiter
    // made; the arrays hold them all.
    _rotateParent_t = Ref<Transform>(pt);
    _tw = tw;
  }
}

void Anime_fanneru::End(Transform* t0) {
  m_ended = true;
  for (size_t a = 0; a < _ta.size(); ++a) {
    Transform* t = _ta[a].get();
    if (!t) continue;
    t->SetParent(t0, true);
    // The tween has to end here, since its update callback would keep forcing the facing and
    // cancel the tumbling that the torque gives.
    _tweenArray[a].Kill();
    if (Rigidbody* rb = _rigidbodyArray[a].get()) {
      // The body becomes dynamic before the push, as a kinematic body does not answer to forces.
      rb->useGravity = true;
      rb->isKinematic = false;
      rb->mass = 1;
      rb->drag = 0;
      rb->angularDrag = 0.05f;
      rb->AddForce({0, 300, 500}, Rigidbody::ForceMode::Acceleration);
      Random& r = engine().random;
      // Each axis draws its own whole multiple of 100, none negative, so the orbiters tumble
      // differently.
      rb->AddRelativeTorque({100.0f * static_cast<float>(r.Range(0, 180)), 100.0f * static_cast<float>(r.Range(0, 180)),
                             100.0f * static_cast<float>(r.Range(0, 180))},
                            Rigidbody::ForceMode::Acceleration);
    }
  }
}

// --- Bones swinging ----------------------------------------------------------------------------
namespace {
// One swing to a + rot (or a - rot), then the other way, for as long as the bone exists.
void SwingLeg(Ref<Transform> ref, Vec3 a, float rot, float time, bool up) {
  // The bone is looked up again for each leg, and a destroyed bone ends the chain. The component
  // is not asked, so disabling it does not stop the swing.
  Transform* b = ref.get();
  if (!b) return;
  // Both ends are measured from the rest angles `a`, not from the current pose. A bone resting at
  // X 10 with rot 90 goes to 100, then -80, then 100 again.
  DOLocalRotate(b, a + Vec3{up ? rot : -rot, 0, 0}, time).SetEase(Ease::OutQuad).OnComplete([=] {
    SwingLeg(ref, a, rot, time, !up);
  });
}
void SwingX(Transform* bone, float rot, float time) {
  if (bone) SwingLeg(Ref<Transform>(bone), bone->LocalEulerAngles(), rot, time, true);
}
}  // namespace

void Anime_bird_guruguru::Start() {
  // Clips go off before the rest angles are read. Head and tail then swing as two separate chains,
  // and a bone that is not found is left out.
  DisableClips(transform());
  SwingX(FindBelow(transform(), _head_t), _rot, _time);
  SwingX(FindBelow(transform(), _tail_t), _rot, _time);
}

void Anime_kubihuri::Start() {
  Transform* n = FindBelow(transform(), _neck_t);
  if (!n) return;
  // The Y angle is kept as found, while X is set to 0 and the swing is about Z.
  float y = n->LocalEulerAngles().y;
  Ref<Transform> ref(n);
  float rot = _rot, time = _time;
  // The first leg runs from rest to one side, and the endless yoyo then starts from there. With
  // _rot 30 the neck goes to 30, then to -30, and back and forth between the two.
  DOLocalRotate(n, Vec3{0, y, rot}, time).SetEase(Ease::InOutFlash).OnComplete([ref, y, rot, time] {
    if (Transform* t = ref.get())
      DOLocalRotate(t, Vec3{0, y, -rot}, time).SetEase(Ease::InOutFlash).SetLoops(-1, LoopType::Yoyo);
  });
}

// --- Rattles and jitters -----------------------------------------------------------------------
void Anime_gakugaku::Update() {
  // Counts calls and acts on each _intervalFrame-th one. A setting of zero or less is taken as 1,
  // which moves the object on each frame.
  if (++m_frames < std::max(1, _intervalFrame)) return;
  m_frames = 0;
  Transform& t = transform();
  // The step is relative, so other movement of the object is kept, and an up step followed by a
  // down step cancels out.
  t.SetLocalPosition(t.LocalPosition() + Vec3{0, m_up ? _ty : -_ty, 0});
  m_up = !m_up;
}

void Anime_getan::Start() {
  Transform* t = FindBelow(transform(), _t);
  // The hip mode applies only without an explicit path: the body found below becomes the target,
  // and it is made kinematic so that physics does not move it.
  if (_isHip && _t.empty())
    if (Rigidbody* rb = gameObject()->GetComponentInChildren<Rigidbody>(true)) {
      rb->isKinematic = true;
      t = &rb->transform();
    }
  // Without a target m_target stays empty, and Update and OnDisable then do nothing.
  if (!t) return;
  m_target = Ref<Transform>(t);
  DisableClips(*t);
  t->SetLocalPosition(t->LocalPosition() + Vec3{0, _ty, 0});
  // The first child is shifted the other way, so raising the target moves the turning point but
  // not the child. With _ty 1, a child at 0.2 goes to -0.8 under a target raised by 1. This holds
  // for an unturned, unscaled target.
  if (t->ChildCount() > 0) {
    Transform* c = t->GetChild(0);
    c->SetLocalPosition(c->LocalPosition() - Vec3{0, _ty, 0});
  }
  m_raised = true;
  // This changes the rate for the whole engine. Update counts on 60 when it turns frames into
  // seconds.
  engine().time.targetFrameRate = 60;
}

void Anime_getan::Update() {
  Transform* t = m_target.get();
  // The engine's frame count is used, so figures with the same interval change pose on the same
  // frame.
  if (!t || engine().time.frameCount % std::max(1, _intervalFrame) != 0) return;
  Random& r = engine().random;
  Vec3 rot{r.Range(-360.0f, 360.0f), r.Range(-360.0f, 360.0f), r.Range(-360.0f, 360.0f)};
  // The tween lasts twice the time between two picks: 3 frames give 0.1 s against 0.05 s. The
  // target is therefore still turning when the next random pose arrives.
  if (_isAnime) DOLocalRotate(t, rot, static_cast<float>(_intervalFrame) / 60.0f * 2);
  else t->SetLocalEulerAngles(rot);
}

void Anime_getan::OnDisable() {
  Transform* t = m_target.get();
  // m_raised lets the shift be taken back once per raise; without it a second disable would push
  // the target down again.
  if (!t || !m_raised) return;
  m_raised = false;
  t->SetLocalPosition(t->LocalPosition() - Vec3{0, _ty, 0});
  if (t->ChildCount() > 0) {
    Transform* c = t->GetChild(0);
    c->SetLocalPosition(c->LocalPosition() + Vec3{0, _ty, 0});
  }
  std::vector<Animation*> all;
  t->gameObject()->GetComponentsInChildren<Animation>(all, true);
  for (Animation* a : all) a->SetEnabled(true);
}

void Anime_hikou::Start() {
  std::vector<Rigidbody*> bodies;
  gameObject()->GetComponentsInChildren<Rigidbody>(bodies, true);
  // The bodies are held still so that physics does not pull against the shaking.
  for (Rigidbody* b : bodies) b->isKinematic = true;
  std::vector<Transform*> all;
  gameObject()->GetComponentsInChildren<Transform>(all, true);
  for (Transform* t : all)
    if (t != &transform()) m_all.emplace_back(t);
  if (m_all.empty()) return;
  // Eight chains run side by side, each shaking one random part at a time. Two may pick the same
  // part.
  for (int i = 0; i < 8; ++i) Chain(i);
}

void Anime_hikou::Chain(int i) {
  if (m_all.empty()) return;
  Transform* t = m_all[static_cast<size_t>(engine().random.Range(0, static_cast<int32_t>(m_all.size())))].get();
  Ref<Anime_hikou> self(this);
  // A pick that has been destroyed ends this chain, while the others go on.
  if (!t) return;
  DOShakeRotation(t, 0.2f, 90, 10, 90, true).OnComplete([self, i] {
    if (Anime_hikou* h = self.get(); h && h->IsActiveAndEnabled()) h->Chain(i);
  });
}

void Anime_zanzoou::Start() {
  m_startX = transform().LocalPosition().x;
  // A working copy, because Update shortens the interval and the public setting should stay as it
  // was.
  m_interval = _intervalFrame;
  engine().time.targetFrameRate = 60;
}

void Anime_zanzoou::Update() {
  if (++m_frames < m_interval) return;
  m_frames = 0;
  // The counter wraps at _zanzouCount: with 2 it runs 1, 0, 1, 0, so x jumps between one step off
  // the start and the start itself.
  m_counter = (m_counter + 1) % std::max(1, _zanzouCount);
  Vec3 p = transform().LocalPosition();
  transform().SetLocalPosition({m_startX + _interval_x * static_cast<float>(m_counter), p.y, p.z});
  if (m_interval >= 3) --m_interval;  // the steps quicken to every 2 frames
}

// --- Movers --------------------------------------------------------------------------------------
void Anime_move_heri::Start() {
  // Each target is picked around this fixed point, so the wandering stays within _tx and _ty of
  // it.
  m_start = transform().LocalPosition();
  Next();
}

void Anime_move_heri::Next() {
  Random& r = engine().random;
  Vec3 to = m_start + Vec3{r.Range(-_tx, _tx), r.Range(-_ty, _ty), 0};
  float d = (to - transform().LocalPosition()).Length();
  Ref<Anime_move_heri> self(this);
  // The time grows with the distance, which keeps the average speed even: 0.5 units at rate 1 take
  // 1 s. The floor of 0.05 s covers a target that lies almost at the current place.
  DOLocalMove(&transform(), to, std::max(0.05f, 2 * d * _timeRate)).SetEase(Ease::InOutFlash).OnComplete([self] {
    if (Anime_move_heri* h = self.get(); h && h->IsActiveAndEnabled()) h->Next();
  });
}

void Anime_muscle::Start() { DOScaleX(&transform(), _n, _time).SetLoops(-1, LoopType::Yoyo); }

void Anime_noParentScale::Start() {
  m_world = transform().LossyScale();
  m_started = true;
}

void Anime_noParentScale::Update() {
  // Before Start, m_world still holds its default of 1 and would overwrite the object's real
  // scale.
  if (!m_started) return;
  Transform& t = transform();
  Vec3 parent = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
  // Dividing by the parent's scale cancels it: a world scale of 2 under a parent scaled to 4 needs
  // a local 0.5. A parent axis of zero cannot be cancelled, so the value is used as it is.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  t.SetLocalScale({div(m_world.x, parent.x), div(m_world.y, parent.y), div(m_world.z, parent.z)});
}

void Anime_ouhukuY::Start() {
  DisableClips(transform());
  Leg(true);
}

void Anime_ouhukuY::Leg(bool up) {
  Transform* t = FindBelow(transform(), _t);
  if (!t) return;
  Ref<Anime_ouhukuY> self(this);
  // The ends are absolute local heights, not offsets from the start: with _dy 3, a target at 5
  // first goes to 3, then to -3.
  DOLocalMoveY(t, up ? _dy : -_dy, _time).SetEase(Ease::InOutFlash).OnComplete([self, up] {
    if (Anime_ouhukuY* o = self.get(); o && o->IsActiveAndEnabled()) o->Leg(!up);
  });
}

void Anime_taiatari::Start() { Round(); }

void Anime_taiatari::Round() {
  Transform* t = FindBelow(transform(), _t);
  if (!t) return;
  Ref<Anime_taiatari> self(this);
  // The settings are copied for the callback, so a change made during a round takes effect in the
  // next one. With the defaults a round lasts 1.5 + 2 + 0.8 + 0.6 = 4.9 s.
  float attackSec = _attack_sec, frontZ = _frontZ, attackDelay = _attack_delay;
  Ref<Transform> tr(t);
  DOLocalMoveZ(t, _backZ, _hiki_sec).SetDelay(_hiki_delay).SetEase(Ease::OutBack).OnComplete([=] {
    Transform* tt = tr.get();
    if (!tt) return;
    DOLocalMoveZ(tt, frontZ, attackSec).SetDelay(attackDelay).SetEase(Ease::OutBounce).OnComplete([self] {
      if (Anime_taiatari* a = self.get(); a && a->IsActiveAndEnabled()) a->Round();
    });
  });
}

void Anime_random::Start() {
  Ref<Anime_random> self(this);
  engine().tweens.DelayedCall(
      _startSec,
      [self] {
        if (Anime_random* a = self.get()) a->Next();
      },
      false);
}

void Anime_random::Next() {
  // Any of these early exits ends the chain, since the next call is booked only at the bottom.
  if (!IsActiveAndEnabled() || _states.empty()) return;
  Animation* anim = gameObject()->GetComponentInChildren<Animation>(true);
  if (!anim || !anim->IsActiveAndEnabled()) return;
  const std::string& s = _states[static_cast<size_t>(engine().random.Range(0, static_cast<int32_t>(_states.size())))];
  anim->CrossFade(s, _fadeSec);
  Ref<Anime_random> self(this);
  // The next pick waits for the state's length. The floor of 0.1 s keeps a very short or zero
  // length from changing state on nearly every frame.
  engine().tweens.DelayedCall(
      std::max(0.1f, anim->StateLength(s)),
      [self] {
        if (Anime_random* a = self.get()) a->Next();
      },
      false);
}

// --- The step sequencer --------------------------------------------------------------------------
void Anime_move_ouhuku::Start() {
  Transform* r = FindBelow(transform(), _bone_rot_t);
  if (!r) return;
  DisableClips(transform());
  m_startPos = r->LocalPosition();
  m_startRot = r->LocalRotation();
  // Starting at the limit makes the first Step move on in _times at once: with the defaults it
  // goes from entry 0 to entry 1 and begins with 0.5 s.
  _count = _count_interval;
  m_x = _min_x, m_rotX = _min_rotX, m_rotY = _min_rotY;
  Step();
}

void Anime_move_ouhuku::Step() {
  Transform* r = FindBelow(transform(), _bone_rot_t);
  Transform* mx = FindBelow(transform(), _bone_moveX_t);
  if (!r || !IsActiveAndEnabled() || _times.empty()) return;
  // Each entry of _times serves _count_interval + 1 steps, so five with the default 4, unless a
  // return to rest resets the count.
  if (++_count > _count_interval) {
    _count = 0;
    _times_i = (_times_i + 1) % static_cast<int>(_times.size());
  }
  float d = _times[static_cast<size_t>(_times_i)];
  // The three values flip on each step, whichever of them is in use. Exact comparison works
  // because they are only ever assigned from these same fields.
  m_x = m_x == _min_x ? _max_x : _min_x;
  m_rotX = m_rotX == _min_rotX ? _max_rotX : _min_rotX;
  m_rotY = m_rotY == _min_rotY ? _max_rotY : _min_rotY;
  ++_countState;
  Vec3 start = m_startRot.ToEuler(), now = r->LocalEulerAngles();
  // A round has 24 steps: 1 to 7 swing about X, 8 returns to rest, 9 to 15 swing about Y, 16
  // returns to rest, 17 to 23 slide along X, and 24 slides once more and resets the counter.
  if (_countState >= 1 && _countState <= 7) {
    DOLocalRotate(r, Vec3{m_rotX, start.y, now.z}, d);
  } else if (_countState == 8 || _countState == 16) {
    DOLocalRotate(r, m_startRot, 0.2f);
    _count = _times_i = 0;
  } else if (_countState >= 9 && _countState <= 15) {
    DOLocalRotate(r, Vec3{start.x, m_rotY, now.z}, d);
  } else if (_countState >= 17 && _countState <= 23) {
    if (mx) DOMoveX(mx, m_x, d);
  } else {
    if (mx) DOMoveX(mx, m_startPos.x, d);
    _countState = 0;
  }
  Ref<Anime_move_ouhuku> self(this);
  engine().tweens.DelayedCall(
      d,
      [self] {
        if (Anime_move_ouhuku* o = self.get()) o->Step();
      },
      true);
}

// --- The combination show ------------------------------------------------------------------------
void Anime_gatai::Start() {
  Scene& scene = *gameObject()->GetScene();
  // The pile and the giant live under this object, so they go with the figure.
  std::vector<Ref<GameObject>> before;
  // Listed before the pile is created, so it holds just the figure's own children, which are
  // hidden once the giant is out.
  for (int i = 0; i < transform().ChildCount(); ++i) before.emplace_back(transform().GetChild(i)->gameObject());
  GameObject* parent = GameObject::Create(scene, "GataiParent", &transform());
  parent->SetLayer(gameObject()->Layer());
  _parent = Ref<GameObject>(parent);
  constexpr float kMove = 0.2f, kHop = 0.1f, kUnit = 0.3f;
  struct Walk {
    float x, delay, x2, hop;
  };
  // One row per copy: first slide, delay in units of kUnit, second slide during the hop, and
  // landing height in levels. The delays start in the middle of the row and end with copy 0, at 13
  // * 0.3 = 3.9 s.
  const Walk walks[8] = {{-4.05f, 13, 0.5f, 3}, {-2.8f, 9, 0.5f, 2}, {-1.1f, 5, 0, 1}, {-1.9f, 3, 1, 1},
                         {-0.3f, 1, 0, 0},      {1.2f, 2, 0, 0},     {1.1f, 7, 0, 1},  {1.8f, 11, 0.5f, 2}};
  float scale = _beforeScale, afterScale = _afterScale;
  std::string after = _after_path;
  Ref<GameObject> parentRef(parent);
  Ref<Anime_gatai> self(this);
  for (int a = 0; a < 8; ++a) {
    GameObject* c = Spawn(engine(), scene, _before_path, &parent->transform());
    if (!c) continue;
    std::vector<Transform*> all;
    c->GetComponentsInChildren<Transform>(all, true);
    for (Transform* t : all) t->gameObject()->SetLayer(gameObject()->Layer());
    Transform& t = c->transform();
    t.SetLocalEulerAngles({0, 180, 0});
    t.SetLocalScale(Vec3::One() * scale * 0.1f);  // the templates are life size; the row fits the stage
    t.SetLocalPosition({(0.9f * static_cast<float>(a) - 3.5f) * 0.25f, -1 * 0.25f + 1, 0});
    const Walk& w = walks[a];
    Ref<Transform> tr(&t);
    if (a == 4 || a == 5) {  // the two in the middle only slide
      DOLocalMoveX(&t, t.LocalPosition().x + w.x * 0.25f, kMove).SetDelay(w.delay * kUnit);
      continue;
    }
    float baseY = t.LocalPosition().y;
    DOLocalMoveX(&t, t.LocalPosition().x + w.x * 0.25f, kMove).SetDelay(kUnit * w.delay).OnComplete([=] {
      Transform* tt = tr.get();
      if (!tt) return;
      // Heights are measured from the row. For hop 3 the copy rises to 0.85 above it and lands at
      // 0.6.
      float landY = baseY + 0.8f * w.hop * 0.25f;
      // Takes as long as the rise and fall together, so the sideways slide ends with the landing.
      DOLocalMoveX(tt, tt->LocalPosition().x + w.x2 * 0.25f, kHop * 2);
      DOLocalMoveY(tt, baseY + (1 + 0.8f * w.hop) * 0.25f, kHop).OnComplete([=] {
        Transform* t3 = tr.get();
        if (!t3) return;
        DOScaleX(t3, t3->LocalScale().x * 0.5f, kHop).SetLoops(2, LoopType::Yoyo);
        DOLocalMoveY(t3, landY, kHop).OnComplete([=] {
          if (a != 0) return;  // the top one landed: squash, stretch, and the giant comes out
          GameObject* p = parentRef.get();
          if (!p) return;
          Transform* pt = &p->transform();
          // Two tweens on the same scale are kept apart by their delays: the squash runs from 0.1
          // to 0.2 s, the stretch from 0.4 to 0.5 s.
          DOScaleY(pt, 0.5f, 0.1f).SetDelay(0.1f).SetEase(Ease::InBack);
          DOScaleY(pt, 1, 0.1f).SetDelay(0.4f).SetEase(Ease::OutBack).OnComplete([=] {
            Anime_gatai* g = self.get();
            GameObject* pp = parentRef.get();
            if (!g || !pp) return;
            pp->SetActive(false);
            GameObject* giant = Spawn(g->engine(), *pp->GetScene(), after, nullptr);
            if (!giant) return;
            std::vector<Transform*> parts;
            giant->GetComponentsInChildren<Transform>(parts, true);
            for (Transform* x : parts) x->gameObject()->SetLayer(g->gameObject()->Layer());
            Transform& gt = giant->transform();
            gt.SetParent(&g->transform(), false);
            gt.SetLocalPosition({});
            gt.SetLocalEulerAngles({});
            gt.SetLocalScale(Vec3::One() * 0.001f);
            DOScale(&gt, afterScale, 0.5f).SetEase(Ease::OutElastic);
            g->_after = Ref<GameObject>(giant);
            // Reached only when the giant exists; if its template is missing, the figure's own
            // children stay visible.
            for (const Ref<GameObject>& b : before) SetActive(b, false);
          });
        });
      });
    });
  }
}

}  // namespace qv
