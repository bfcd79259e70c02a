// Driver commands for figures: `has PATH NAME` (an object named NAME anywhere below PATH, for
// composed pieces named with their full resource path such as "Wepon/Katana", which a "/" path
// cannot reach), the fields of the current enemy record (`field _stageData._path`, …),
// `compose-boss ROW` (the enemy composed from a row of the boss table), and
// `figure-sheet OUT COLS KIND ARGS…`, a contact sheet of figures with their names:
//   paths PATH…            templates by resource path ("Avatar/human_Satomi")
//   catalogue LIST FROM N  N names of a catalogue list (avatars, gems, heads, bodies, weapons,
//                          orbiters) from index FROM
//   bosses ROW…            boss-table rows composed as in battle (weapons, items, orbits)
//   poses AVATAR MOTION…   one avatar in the middle of each motion
//   joints AVATAR MOTION…  close-ups for the joints: one row per motion, the avatar in the
//                          motion's most bent moment seen from the front, the side and behind
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/driver.h"
#include "app/driver_commands.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "battle/stage_data.h"
#include "content/components/tween_components.h"
#include "content/figure_catalogue.h"
#include "content/motion_clips.h"
#include "content/ui_kit.h"
#include "data/boss_looks.h"
#include "platform/anim/animation.h"
#include "platform/engine.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

bool Below(const GameObject& o, const std::string& name) {
  for (auto& ch : o.Children()) {
    if (ch->IsDestroying()) continue;
    if (ch->Name() == name || Below(*ch, name)) return true;
  }
  return false;
}

std::string Bool(bool b) { return b ? "1" : "0"; }

// "_motions[0]" -> the list "_motions" and index 0; false when there is no index.
bool Indexed(const std::string& f, std::string* list, size_t* index) {
  size_t open = f.find('[');
  if (open == std::string::npos || f.back() != ']') return false;
  *list = f.substr(0, open);
  try {
    *index = static_cast<size_t>(std::stoul(f.substr(open + 1, f.size() - open - 2)));
  } catch (...) {
    return false;
  }
  return true;
}

std::shared_ptr<StageData> BossRecord(int row) {
  const BossLook& b = kBossLooks[static_cast<size_t>(std::clamp(row, 1, static_cast<int>(kBossLooks.size())) - 1)];
  auto sd = std::make_shared<StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                        b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
  sd->Init();
  return sd;
}

struct Cell {
  GameObject* figure;
  std::string label;
  float poseAt = 0.45f;           // where in its motion a posed figure stops, 0..1
  std::optional<float> yaw = {};  // the turn it is seen at, when not the default of its kind
};

// The moment of a clip where its limbs bend the most (summed joint angles of arms and legs),
// as a fraction of its length: where a gap at a knee or elbow would open widest.
float MostBent(const AnimClip& c) {
  static const char* kLimbs[] = {"UpperArm", "LowerArm", "UpperLeg", "LowerLeg", "Foot", "Hips"};
  float best = 0.45f, bestScore = -1;
  for (int i = 0; i < 60; ++i) {
    float u = static_cast<float>(i) / 60, score = 0;
    for (const BoneTrack& t : c.tracks)
      for (const char* limb : kLimbs)
        if (t.bone.find(limb) != std::string::npos) {
          Vec3 e = Animation::Sample(t.keys, u * c.length);
          score += std::fabs(e.x) + std::fabs(e.y) + std::fabs(e.z);
        }
    if (score > bestScore) bestScore = score, best = u;
  }
  return best;
}

// A caption that may wrap after each "_" (a zero-width space there), as names are mostly words
// joined by underscores.
std::string Breakable(const std::string& name) {
  std::string out;
  for (char ch : name) {
    out += ch;
    if (ch == '_') out += "\u200B";
  }
  return out;
}

bool Sheet(DriverLine& l) {
  Com* c = l.app.Controller();
  if (!c || !c->_camera3D || !c->_nowEnemy) {
    *l.why = "figure-sheet needs the battle";
    return false;
  }
  if (l.w.size() < 5) {
    *l.why = "figure-sheet needs OUT COLS KIND ARGS";
    return false;
  }
  const std::string& out = l.w[1];
  int cols = std::max(1, std::atoi(l.w[2].c_str()));
  const std::string& kind = l.w[3];
  Scene& scene = *c->gameObject()->GetScene();
  GameObject* sheet = GameObject::Create(scene, "FigureSheet");
  sheet->SetLayer(10);
  std::vector<Cell> cells;
  auto place = [&](GameObject* fig, std::string label) -> Cell* {
    if (!fig) return nullptr;
    fig->transform().SetParent(&sheet->transform(), false);
    cells.push_back({fig, std::move(label)});
    return &cells.back();
  };
  std::vector<std::string> args(l.w.begin() + 4, l.w.end());
  if (kind == "catalogue") {
    const FigureCatalogue& f = Figures();
    const std::string& list = args[0];
    const std::vector<std::string>* names = list == "avatars"    ? &f.avatars
                                            : list == "gems"     ? &f.gems
                                            : list == "heads"    ? &f.heads
                                            : list == "bodies"   ? &f.bodies
                                            : list == "weapons"  ? &f.weapons
                                            : list == "orbiters" ? &f.orbiters
                                                                 : nullptr;
    const char* folder = list == "avatars"   ? "Avatar/"
                         : list == "gems"    ? "Gem/"
                         : list == "heads"   ? "Head/"
                         : list == "bodies"  ? "Body/"
                         : list == "weapons" ? "Wepon/"
                                             : "Fanneru/";
    if (!names || args.size() < 3) {
      *l.why = "catalogue needs LIST FROM N";
      sheet->Destroy();
      return false;
    }
    size_t from = static_cast<size_t>(std::atoi(args[1].c_str())), n = static_cast<size_t>(std::atoi(args[2].c_str()));
    args.clear();
    for (size_t i = from; i < names->size() && i < from + n; ++i) {
      std::string p = folder + (*names)[i];
      std::replace(p.begin(), p.end(), ' ', '+');
      args.push_back(p);
    }
  }
  if (kind == "paths" || kind == "catalogue") {
    for (const std::string& p : args) {
      std::string path = p;
      std::replace(path.begin(), path.end(), '+', ' ');  // "Wepon/Bow+002": a name with a space
      GameObject* o = c->AddChild(path, nullptr);
      if (!o) {
        *l.why = "no template " + path;
        sheet->Destroy();
        return false;
      }
      place(o, path.substr(path.find('/') + 1));
    }
  } else if (kind == "bosses") {
    Chara* e = c->_nowEnemy.get();
    for (const std::string& a : args) {
      int row = std::atoi(a.c_str());
      c->ComposeEnemyAvatar(BossRecord(row), 500);
      GameObject* m = e->_m.get();
      if (!m) continue;
      e->_m = e->_fbx = {};  // the sheet keeps this one; the next composition makes its own
      e->_t = e->_fbx_t = {};
      place(m, "#" + std::to_string(row) + " " + BossRecord(row)->_path);
    }
  } else if (kind == "poses") {
    std::string avatar = args.front();
    for (size_t i = 1; i < args.size(); ++i) {
      GameObject* o = c->AddChild("Avatar/" + avatar, nullptr);
      if (!o) continue;
      if (Animation* a = o->GetComponentInChildren<Animation>(true)) {
        a->AddClip(MotionClip(args[i]));
        a->Play(args[i]);
        a->SetSpeed(args[i], 0);
      }
      place(o, args[i]);
    }
  } else if (kind == "joints") {
    const std::string& avatar = args.front();
    static const std::pair<float, const char*> kViews[] = {{180, "front"}, {90, "side"}, {325, "behind"}};
    for (size_t i = 1; i < args.size(); ++i) {
      auto clip = MotionClip(args[i]);
      for (auto [yaw, view] : kViews) {
        GameObject* o = c->AddChild("Avatar/" + avatar, nullptr);
        if (!o) continue;
        if (Animation* a = o->GetComponentInChildren<Animation>(true)) {
          a->AddClip(clip);
          a->Play(args[i]);
          a->SetSpeed(args[i], 0);
        }
        if (Cell* cell = place(o, args[i] + " " + view)) cell->poseAt = MostBent(*clip), cell->yaw = yaw;
      }
    }
  } else {
    *l.why = "unknown sheet kind " + kind;
    sheet->Destroy();
    return false;
  }
  if (cells.empty()) {  // past the end of a list: no sheet
    sheet->Destroy();
    return true;
  }
  // Everything of the battle out of sight while the sheet is up.
  std::vector<GameObject*> hidden;
  for (auto& r : scene.Roots())
    if (r.get() != sheet && r->ActiveSelf() && (r->Layer() == 10 || r->GetComponent<Canvas>()) &&
        !r->GetComponent<Camera>())
      hidden.push_back(r.get());
  for (GameObject* h : hidden) h->SetActive(false);
  Camera* cam = c->_camera3D.get();
  Rect clip = cam->viewportClip;  // the sheet uses the whole screen
  cam->viewportClip = {0, 0, 1, 1};
  // Let the clips take their first pose and the components start (orbits spawn their copies).
  for (int i = 0; i < 3; ++i) l.driver.Step();
  for (Cell& cell : cells)
    if (Animation* a = cell.figure->GetComponentInChildren<Animation>(true))
      if (a->IsPlaying() && a->Speed(a->CurrentState()) == 0) {  // a pose: its moment of the motion
        a->SetSpeed(a->CurrentState(), 1);
        float len = a->StateLength(a->CurrentState());
        for (int k = 0; k < static_cast<int>(len * cell.poseAt * 60); ++k) a->Update();
        a->SetSpeed(a->CurrentState(), 0);
      }
  // Lay the cells out on a plane facing the battle camera, each scaled to fit its cell.
  int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
  Vec2 screen = Camera::ScreenSize();
  CanvasFit fit = CanvasFit::OfScreen();
  const float depth = 14, top = 0.05f, labelH = 0.035f;
  float cellW = screen.x / static_cast<float>(cols);
  float cellH = screen.y * (1 - top) / static_cast<float>(std::max(rows, 1));
  Vec3 a0 = cam->ScreenToWorldPoint({0, 0, depth}), a1 = cam->ScreenToWorldPoint({cellW, 0, depth}),
       a2 = cam->ScreenToWorldPoint({0, cellH, depth});
  float worldW = (a1 - a0).Length(), worldH = (a2 - a0).Length() * (1 - labelH * rows * 1.4f);
  GameObject* labels = GameObject::Create(scene, "FigureSheetLabels");
  labels->AddComponent<Canvas>()->sortingOrder = 50;
  labels->transform().MakeRect();
  labels->transform().Rect().sizeDelta = kReferenceCanvas;
  labels->transform().SetLocalPosition({kReferenceCanvas.x / 2, kReferenceCanvas.y / 2, 0});
  for (size_t i = 0; i < cells.size(); ++i) {
    int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    float sx = cellW * (static_cast<float>(col) + 0.5f), syTop = screen.y * (1 - top) - cellH * static_cast<float>(row);
    Transform& t = cells[i].figure->transform();
    t.SetPosition({});
    // Figures face the camera; held things stand their grip axis (+Z) upright, flat side to us.
    const std::string& nm = cells[i].figure->Name();
    bool furniture = nm.find("Chair") != std::string::npos || nm.find("Desk") != std::string::npos;
    bool held = !furniture && (nm.rfind("Wepon/", 0) == 0 || nm.rfind("Fanneru/", 0) == 0);
    // Animals and vehicles in three-quarter view, so their length reads.
    bool beast = nm.rfind("Body/", 0) == 0 || nm.rfind("Gem/", 0) == 0 || nm.find("animal_") != std::string::npos;
    t.SetEulerAngles(cells[i].yaw ? Vec3{0, *cells[i].yaw, 0}
                     : held       ? Vec3{-90, 90, 0}
                     : furniture  ? Vec3{0, 200, 0}
                     : beast      ? Vec3{0, 145, 0}
                                  : Vec3{0, 180, 0});
    std::vector<Anime_noParentScale*> keepers;
    cells[i].figure->GetComponentsInChildren<Anime_noParentScale>(keepers, true);
    for (auto* k : keepers) k->SetEnabled(false);
    t.SetLocalScale(Vec3::One());
    Box3 box;
    if (!RenderedBounds(*cells[i].figure, &box)) continue;
    Vec3 size = box.Size();
    float s = std::min({worldW * 0.85f / std::max(size.x, 0.01f), worldH * 0.82f / std::max(size.y, 0.01f), 2.5f});
    Vec3 centre = cam->ScreenToWorldPoint({sx, syTop - cellH * 0.45f, depth});
    t.SetLocalScale(Vec3::One() * s);
    t.SetPosition(centre - box.Centre() * s);
    // The caption stays in its cell, in the band under the figure (the lowest sixth): two lines
    // of it fit there, wrapped after underscores; a caption that needs more, or a word wider than
    // the cell, shrinks.
    Vec2 lc = fit.ToCanvas({sx, syTop - cellH * 0.92f});
    const float bandH = cellH * 0.16f / fit.scale;
    const float fontSize = std::min(cols > 5 ? 15.0f : 19.0f, bandH / 2.6f);
    Text* caption = ui::MakeLabel(scene, &labels->transform(), "Label", {0, 0}, {lc.x, lc.y},
                                  {kReferenceCanvas.x / static_cast<float>(cols) - 6, std::min(bandH, fontSize * 2.6f)},
                                  Breakable(cells[i].label), fontSize, {0.1f, 0.1f, 0.15f, 1});
    caption->bestFit = true;
  }
  l.driver.Step();
  bool ok = l.driver.Exec("screenshot " + out, l.out, l.value, l.why);
  sheet->Destroy();
  labels->Destroy();
  for (GameObject* h : hidden) h->SetActive(true);
  cam->viewportClip = clip;
  l.driver.Step();
  return ok;
}

}  // namespace

bool StageDataField(const StageData* sd, const std::string& f, std::string* value, std::string* why) {
  if (!sd) {
    *why = "there is no enemy record yet";
    return false;
  }
  std::string list;
  size_t i = 0;
  if (Indexed(f, &list, &i)) {
    const std::vector<std::string>* v = list == "_motions"         ? &sd->_motions
                                        : list == "_win_motions"   ? &sd->_win_motions
                                        : list == "_hand_r_wepons" ? &sd->_hand_r_wepons
                                        : list == "_hand_l_wepons" ? &sd->_hand_l_wepons
                                                                   : nullptr;
    if (!v) {
      *why = "unknown list " + list;
      return false;
    }
    *value = i < v->size() ? (*v)[i] : "";
    return true;
  }
  if (f == "_path") *value = sd->_path;
  else if (f == "_head_path") *value = sd->_head_path;
  else if (f == "_body_path") *value = sd->_body_path;
  else if (f == "_hairCol") *value = sd->_hairCol;
  else if (f == "_siruetoCol") *value = sd->_siruetoCol;
  else if (f == "_fanneruPath") *value = sd->_fanneruPath;
  else if (f == "_fanneruCount") *value = std::to_string(sd->_fanneruCount);
  else if (f == "_rotYSpeed") *value = std::to_string(sd->_rotYSpeed);
  else if (f == "_isDmgYureOff") *value = Bool(sd->_isDmgYureOff);
  else if (f == "_isTakara") *value = Bool(sd->_isTakara);
  else if (f == "_isJuel") *value = Bool(sd->_isJuel);
  else if (f == "_isPanzyan") *value = Bool(sd->_isPanzyan);
  else {
    *why = "unknown enemy record field " + f;
    return false;
  }
  return true;
}

DriverResult DriverFiguresCommands(DriverLine& l) {
  if (l.w[0] == "figure-sheet") return Sheet(l) ? DriverResult::Ok : DriverResult::Failed;
  if (l.w[0] == "compose-boss") {
    Com* c = l.app.Controller();
    if (!c || l.w.size() < 2) {
      *l.why = "compose-boss needs the battle and a ROW";
      return DriverResult::Failed;
    }
    c->ComposeEnemyAvatar(BossRecord(std::atoi(l.w[1].c_str())), 500);
    c->CharaReset(c->_nowEnemy.get());
    c->ResetRandomMotion(true, true);
    return DriverResult::Ok;
  }
  if (l.w[0] != "has") return DriverResult::NotMine;
  if (l.w.size() < 3) {
    *l.why = "has needs PATH NAME";
    return DriverResult::Failed;
  }
  GameObject* o = l.driver.Resolve(l.w[1]);
  if (!o) {
    *l.why = "no object at " + l.w[1];
    return DriverResult::Failed;
  }
  // The name may hold spaces ("Wepon/Bow 002"): it is the rest of the line.
  size_t at = l.line.find(l.w[2], l.line.find(l.w[1]) + l.w[1].size());
  std::string name = at == std::string::npos ? l.w[2] : l.line.substr(at);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  DriverPrint(l, Bool(Below(*o, name)));
  return DriverResult::Ok;
}

}  // namespace qv
