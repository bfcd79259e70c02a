#include "presentation/stage_set.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "battle/chara.h"
#include "content/stage_set.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace qv {

namespace {

// The colour each backdrop was built with, kept on first sight so tints never accumulate.
struct BaseColours {
  std::map<const MeshRenderer*, Color> base;
};

void Tint(GameObject& backdrop, Color tint, BaseColours& cache) {
  std::vector<MeshRenderer*> rs;
  backdrop.GetComponentsInChildren<MeshRenderer>(rs, true);
  for (MeshRenderer* r : rs) {
    if (r->materials.empty()) continue;
    auto it = cache.base.emplace(r, r->materials.front().color).first;
    Color b = it->second;
    r->materials.front().color = {b.r * tint.r, b.g * tint.g, b.b * tint.b, b.a};
  }
}

}  // namespace

void StageSet::Update() {
  static BaseColours cache;  // renderers of the one stage set; entries are never looked up once gone
  // The backdrop of the picture in use, tinted as the picture is.
  if (Image* bg = _bg.get()) {
    const std::string want = "Backdrop " + bg->sprite;
    Color tint = bg->color;
    bool changed = want != m_shown;
    for (int i = 0; i < transform().ChildCount(); ++i) {
      GameObject* c = transform().GetChild(i)->gameObject();
      if (c->Name().rfind("Backdrop ", 0) != 0) continue;
      bool on = c->Name() == want;
      if (c->ActiveSelf() != on) c->SetActive(on);
      if (on && (changed || !(tint == m_tint))) Tint(*c, tint, cache);
    }
    m_shown = want;
    m_tint = tint;
  }
  // The contact shadow under the enemy: smaller and fainter the higher the figure is.
  if (Transform* shadow = transform().Find("ContactShadow")) {
    Transform* f = _follow.get();
    bool show = f && f->gameObject()->ActiveInHierarchy();
    shadow->gameObject()->SetActive(show);
    if (show) {
      Vec3 p = f->Position();
      float lift = std::max(0.0f, p.y - (kStageFloorY + 1.05f));
      float k = std::clamp(1 - lift / 2.5f, 0.0f, 1.0f);
      shadow->SetPosition({p.x, kStageFloorY + 0.012f, p.z - 0.2f});
      shadow->SetLocalScale(Vec3::One() * (0.35f + 0.65f * k));
      if (k <= 0) shadow->gameObject()->SetActive(false);
    }
  }
  // The boss's ring, under it while it stands, breathing.
  if (Transform* ring = transform().Find("BossRing")) {
    Transform* f = _follow.get();
    Chara* e = _enemy.get();
    bool show = _boss && e && !e->_isDead && f && f->gameObject()->ActiveInHierarchy();
    if (ring->gameObject()->ActiveSelf() != show) ring->gameObject()->SetActive(show);
    if (show) {
      Vec3 p = f->Position();
      ring->SetPosition({p.x, kStageFloorY + 0.014f, p.z - 0.2f});
      float t = static_cast<float>(engine().time.time);
      ring->SetLocalScale(Vec3::One() * (1 + 0.06f * std::sin(t * 5)));
    }
  }
  // The battle camera draws only between the stage title and the tab bar.
  if (Camera* cam = _camera.get()) {
    Vec2 screen = Camera::ScreenSize();
    CanvasFit fit = CanvasFit::OfScreen();
    float top = screen.y, bottom = 0;
    if (Transform* t = _clipTop.get(); t && t->IsRect()) top = fit.RectToScreen(t->WorldRect()).y;
    if (Transform* b = _clipBottom.get(); b && b->IsRect()) {
      Rect r = fit.RectToScreen(b->WorldRect());
      bottom = r.y + r.h;
    }
    if (screen.y > 0 && top > bottom) cam->viewportClip = {0, bottom / screen.y, 1, (top - bottom) / screen.y};
  }
}

}  // namespace qv
