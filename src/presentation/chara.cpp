// Chara: loading a model into the view, its face, hips and renderers, named motions, expressions
// and the reset before an entrance.
#include "battle/chara.h"

#include "battle/com.h"
#include "content/components/tween_components.h"
#include "content/motion_clips.h"
#include "platform/anim/animation.h"
#include "platform/anim/blend_shapes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shortcuts.h"
#include "presentation/ragdoll.h"

namespace qv {

// Reloading drops the old model and every handle into it before the new one is made. On a false
// return the view has no model: _m, _anime and _smra stay empty, and _hp is not refilled.
bool Chara::Init(std::string_view path, Vec3 pos, Vec3 rot, bool /*isMan*/, bool /*isPlayer*/) {
  // 1.
  _path = std::string(path);
  if (GameObject* old = _fbx.get()) old->Destroy();
  _m = _fbx = {};
  _t = _fbx_t = _hip_t = {};
  _anime = {};
  _Anime_random = {};
  _smr_face = {};
  _smra.clear();
  _RagdollController = {};
  Com* com = Com::_this;
  // 3. The model hangs under this view (the stage anchor); `rot` is its world rotation.
  GameObject* m = com ? com->AddChild(path, &transform(), pos, rot) : nullptr;
  if (!m) return false;
  _m = Ref<GameObject>(m);
  _t = Ref<Transform>(&m->transform());
  _Anime_random = Ref<Anime_random>(m->GetComponentInChildren<Anime_random>(true));
  // Only x is kept, so _scale describes the whole model only while its scale is uniform.
  _scale = m->transform().LocalScale().x;
  com->SetLayer3D(&m->transform());
  _fbx = _m;
  Animation* anim = m->GetComponentInChildren<Animation>(true);
  // Must be read before a component is added below, since anim is non-null from then on. Only a
  // model that came without an Animation gets the shared clips from InitMotion.
  bool ownClips = anim != nullptr;
  if (!anim) anim = m->AddComponent<Animation>();
  _anime = Ref<Animation>(anim);
  // 4.
  _fbx_t = _t;
  m->SetLayer(10);
  // This loop goes one level deep; grandchildren are not touched here.
  for (int i = 0; i < m->transform().ChildCount(); ++i) m->transform().GetChild(i)->gameObject()->SetLayer(10);
  // 5. The face rides on the head bone in these figures, so it is looked for below the model.
  if (Transform* face = com->GetChild(&m->transform(), "Face"))
    _smr_face = Ref<BlendShapes>(face->gameObject()->GetComponent<BlendShapes>());
  // 6.
  std::vector<MeshRenderer*> renderers;
  m->GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* r : renderers) _smra.emplace_back(r);
  // 8.
  _RagdollController = Ref<RagdollController>(m->AddComponent<RagdollController>());
  // 9.
  for (const char* p : {"Root/J_Bip_C_Hips", "PelvisRoot/Hips", "Base HumanPelvis", "Armature/Hips", "Root/Hips"})
    if (Transform* h = m->transform().Find(p)) {
      // The paths are tried in order and the first hit wins. Only when none match does the search
      // by the name "Hips" run.
      _hip_t = Ref<Transform>(h);
      break;
    }
  if (!_hip_t) _hip_t = Ref<Transform>(com->GetChildTransform(&m->transform(), "Hips", true));
  // 10.
  if (!ownClips) InitMotion(false);
  // 11.
  _hp = _hp_max;
  return true;
}

void Chara::InitMotion(bool /*isMan*/) {
  if (Animation* a = _anime.get()) AddHumanClips(*a);
}

// The break leaves only the loop over materials, so the result is the first match within the last
// renderer that has one. The pointer refers into that renderer's own list, so it must not be kept
// beyond the renderer; null means no match.
Material* Chara::FaceMaterial() const {
  Material* found = nullptr;
  for (const Ref<MeshRenderer>& r : _smra)
    if (MeshRenderer* mr = r.get())
      for (Material& mat : mr->materials)
        if (mat.name.find(_face_str) != std::string::npos) {
          found = &mat;
          break;
        }
  return found;
}

void Chara::SetMotion(std::string_view key, bool isSetLabel, bool isOnce, float fadeSec,
                      std::function<void()> callBack) {
  // 1.
  _stateName = std::string(key);
  std::string state(key);
  // A set label overrides later keys: after SetMotion("A", true, ...), a call with "B" and
  // isSetLabel false plays "A" until the label is cleared.
  if (isSetLabel) _anime_label = state;
  else if (!_anime_label.empty()) state = _anime_label;
  // 2.
  Animation* a = _anime.get();
  // The label and _stateName have already changed here, even if nothing can be played. callBack is
  // not run in that case.
  if (!a || !a->HasState(state)) return;
  a->CrossFade(state, fadeSec);
  // 3.
  if (!isOnce) return;
  _nowState = state;
  // Each one-shot takes a new number. A delayed call whose number is no longer the latest neither
  // runs its callback nor returns to idle.
  int serial = ++m_onceSerial;
  Ref<Chara> self(this);
  engine()
      .tweens
      .DelayedCall(
          a->StateLength(state),
          [self, serial, callBack] {
            Chara* c = self.get();
            if (!c || c->_isDead) return;
            // Has to be worked out before the clears below, because it tests _nowState.
            bool same = c->_m && c->m_onceSerial == serial && !c->_nowState.empty();
            // With the label left in place, the idle request below would play the label's state
            // instead. A label set by callBack still takes precedence over idle.
            c->_anime_label.clear();
            c->_nowState.clear();
            if (!same) return;
            if (callBack) callBack();
            c->SetMotion(_idle_str, false, false, 0.3f);
          },
          false)
      .SetTarget(gameObject());
}

void Chara::SetFace(std::string_view type) {
  BlendShapes* face = _smr_face.get();
  if (!face) return;
  // 1.
  face->SetBlendShapeWeight(_faceIndex, 0);
  face->SetBlendShapeWeight(20, 0);
  face->SetBlendShapeWeight(40, 0);
  // A tween left running would go on raising the old shape over the new face.
  _faceTween.Kill();
  // 2.
  if (type == "並") {
    _faceIndex = 0;
    return;
  }
  if (type == "><") {
    face->SetBlendShapeWeight(20, 100);
    face->SetBlendShapeWeight(40, 100);
    return;
  }
  // 3.
  int index = type == "喜" ? 2 : type == "哀" ? 3 : type == "楽" ? 1 : type == "驚" ? 4 : 0;
  _faceIndex = index;
  Ref<BlendShapes> ref(face);
  // The getter and setter share this running value, so it lives on the heap for as long as the
  // tween's closures do.
  auto w = std::make_shared<float>(0.0f);
  _faceTween = engine()
                   .tweens
                   .To([w] { return *w; },
                       [w, ref, index](float v) {
                         *w = v;
                         // Weights are cut to whole numbers, so 38.9 is written as 38. The handle
                         // is checked because the face may be destroyed mid-tween.
                         if (BlendShapes* f = ref.get())
                           f->SetBlendShapeWeight(index, static_cast<float>(static_cast<int>(v)));
                       },
                       77, 0.5f)
                   .SetEase(Ease::OutQuad)
                   .SetTarget(face->gameObject());
}

void Chara::Reset() {
  if (RagdollController* r = _RagdollController.get()) r->SetRagdoll(false, false);
  // Also lets one-shot motions finish normally again, since their delayed call gives up on a dead
  // character.
  _isDead = false;
  _hp = _hp_max;
  if (Transform* t = _t.get()) {
    // The turn is the game panel's, which is the world here: the anchor above the model carries
    // the camera-facing turn and whatever tilt the last hit left, and neither may add to it.
    t->SetEulerAngles({0, 180, 0});
    // Unlike the turn, the position is local, so the model still follows its anchor.
    t->SetLocalPosition({0, -1.05f, 0.2f});
  }
}

// Switches the renderers collected by Init and leaves the game object active; renderers added
// later are not covered.
void Chara::Visible(bool isVisible) {
  for (const Ref<MeshRenderer>& r : _smra)
    if (MeshRenderer* mr = r.get()) mr->SetEnabled(isVisible);
}

}  // namespace qv
