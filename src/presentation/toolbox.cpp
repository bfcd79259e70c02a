// The resource toolbox of the controller: objects from templates by path, finding named objects
// inside them, the battle layer, and textures shown in UI images.
#include <vector>

#include "battle/com.h"
#include "platform/resources/resources.h"

namespace qv {

// Creates objects from templates by path, searches below a transform and puts textures into
// images. AddChild and SetTexture remember what a path gave in _resourcesMap and _imgMap, so later
// calls skip the load. AddImg builds an image object and fills it through SetTexture, except for
// the coin, which is a clone of its own prefab. GetChild wants the exact name, while
// GetChildTransform can settle for a partial one.
static constexpr int kBattleLayer = 10;

GameObject* Com::AddChild(std::string_view path, Transform* p, Vec3 pos, Vec3 rot, Vec3 /*sc*/) {
  auto it = _resourcesMap.find(path);
  // A failed load is stored as null too, so later calls for that path log and return null without
  // loading again.
  if (it == _resourcesMap.end()) it = _resourcesMap.emplace(std::string(path), engine().resources.Load(path)).first;
  GameObject* tmpl = it->second;
  if (!tmpl) {
    Log("L63 AddChildがnullぽい path=" + std::string(path));
    return nullptr;
  }
  Scene& scene = *gameObject()->GetScene();
  GameObject* o = tmpl->Clone(scene, nullptr);
  o->SetActive(true);
  if (p) o->transform().SetParent(p, true);
  o->SetName(std::string(path));
  // Set after the parent, so that pos is measured from p.
  o->transform().SetLocalPosition(pos);
  o->transform().SetEulerAngles(rot);
  return o;
}

Transform* Com::GetChild(Transform* pt, std::string_view searchName) {
  if (!pt) return nullptr;
  std::vector<Transform*> all;
  pt->gameObject()->GetComponentsInChildren<Transform>(all, false);
  for (Transform* t : all)
    if (t->gameObject()->Name() == searchName) return t;
  return nullptr;
}

namespace {
// Walks the tree depth first. An exact name ends the search, and a partial match is only held in
// fallback while the walk goes on elsewhere.
struct ChildSearch {
  std::string_view name, name2;
  bool isContain;
  Transform* fallback = nullptr;

  // True when the exact match was found (the search stops).
  bool Visit(Transform* t, Transform** exact) {
    const std::string& n = t->gameObject()->Name();
    if (n == name) {
      *exact = t;
      return true;
    }
    // The children of a partial match are not visited. Looking for "Btn" below "BtnRow" yields
    // "BtnRow", even if it holds an exact "Btn".
    if (isContain && n.find(name) != std::string::npos) {
      fallback = t;  // a later such object replaces an earlier one
      return false;
    }
    if (!name2.empty() && n.find(name2) != std::string::npos) {
      // The first name2 match is kept, but a later partial match of name replaces it. With name
      // "Hp" and name2 "Bar", the siblings BarA, BarB, HpX give HpX if isContain is set, otherwise
      // BarA.
      if (!fallback) fallback = t;
      return false;
    }
    for (int i = 0; i < t->ChildCount(); ++i)
      if (Visit(t->GetChild(i), exact)) return true;
    return false;
  }
};
}  // namespace

Transform* Com::GetChildTransform(Transform* p, std::string_view name, bool isContain, std::string_view name2) {
  if (!p) return nullptr;
  ChildSearch s{name, name2, isContain};
  Transform* exact = nullptr;
  // The walk starts at p itself, so p can be the result, and a partial match on p ends the search
  // there.
  if (s.Visit(p, &exact)) return exact;
  return s.fallback;
}

void Com::SetLayer3D(Transform* t) {
  if (!t) return;
  t->gameObject()->SetLayer(kBattleLayer);
  // Only t and its direct children change layer; deeper objects keep theirs.
  for (int i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->gameObject()->SetLayer(kBattleLayer);
}

Image* Com::SetTexture(GameObject* m, std::string_view path, Image* img0, const std::string* sp0) {
  std::string texture;
  if (auto it = _imgMap.find(path); it != _imgMap.end()) {
    texture = it->second;
  } else if (const TextureInfo* info = engine().resources.LoadTexture(path)) {
    texture = info->path;
    // Only found textures are stored, so a missing path is tried and logged again on each call.
    _imgMap.emplace(std::string(path), texture);
  } else {
    Log("SetTexture: no texture at path=" + std::string(path));
  }
  Image* img = img0;
  if (!img && m) {
    img = m->GetComponent<Image>();
    if (!img) img = m->AddComponent<Image>();
  }
  // sp0 wins over the texture of path. With neither, the image keeps its sprite and is still
  // returned.
  if (img && (!texture.empty() || sp0)) img->sprite = sp0 ? *sp0 : texture;
  return img;
}

GameObject* Com::AddImg(std::string_view path, Transform* t0) {
  if (path == "Sprite Assets/coin") {
    GameObject* tmpl = _coin2D_prefab.get();
    if (!tmpl) return nullptr;
    GameObject* o = tmpl->Clone(*gameObject()->GetScene(), t0);
    o->SetActive(true);
    return o;
  }
  GameObject* o = GameObject::Create(*gameObject()->GetScene(), "AddImg", t0);
  o->transform().MakeRect();
  o->AddComponent<Image>();
  SetTexture(o, path);
  return o;
}

std::string Com::GetPath(GameObject* m) {
  if (!m) return {};
  std::vector<const std::string*> names{&m->Name()};
  // Stops at 11 names, the object and ten ancestors, so a deeper path loses its topmost part. The
  // names run from the object upwards and are joined in reverse, giving "root/panel/button".
  for (GameObject* a = m->ParentObject(); a && names.size() < 11; a = a->ParentObject()) names.push_back(&a->Name());
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

void Com::SetHighestDepth(Transform* rect) {
  if (rect) rect->SetAsLastSibling();
}

}  // namespace qv
