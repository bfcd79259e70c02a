/*
 * Collects the figure names of the game's data tables into one list per resource folder, and
 * registers the builders for those folders. The two jobs are independent: a folder builder works
 * from the requested path and never consults the lists, so a name missing from them can still be
 * built.
 */
#include "content/figure_catalogue.h"

#include <algorithm>
#include <string_view>

#include "content/figure_creatures.h"
#include "content/figure_kit.h"
#include "content/figure_props.h"
#include "content/figures.h"
#include "data/boss_looks.h"
#include "data/enemy_names.h"
#include "data/team_table.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"

namespace qv {

namespace {

// The orbiting objects of the boss table: a weapon or an animal of the name before "_fanneru".
constexpr std::string_view kOrbiters[] = {"Chicken_fanneru", "BretonShield_fanneru", "Axe1H_Basic_fanneru",
                                          "animal_rabbit_gray_fanneru", "Mace1H_Basic_fanneru"};

// Keeps the order of first appearance, and skips empty names so that a table row may leave a field
// blank.
void AddOnce(std::vector<std::string>& v, std::string_view name) {
  if (name.empty()) return;
  if (std::find(v.begin(), v.end(), name) == v.end()) v.emplace_back(name);
}

// Comma lists of the boss table ("Katana,Negi").
void AddList(std::vector<std::string>& v, std::string_view list) {
  // For "Katana,Negi" the first pass adds "Katana" and cuts seven characters, the second finds no
  // comma and adds the rest. The break is needed: npos + 1 wraps to 0, so nothing would be cut and
  // the loop would never end.
  while (!list.empty()) {
    size_t c = list.find(',');
    AddOnce(v, list.substr(0, c));
    if (c == std::string_view::npos) break;
    list.remove_prefix(c + 1);
  }
}

// Drops as many characters as the prefix has without comparing them, so the path must already be
// known to start with it. The result is a view into the path.
std::string_view After(std::string_view path, std::string_view prefix) { return path.substr(prefix.size()); }

// Creature names are tested first, because whatever is left over is decoded as a human.
GameObject* BuildAvatar(Scene& s, std::string_view path) {
  std::string_view name = path.substr(path.find('/') + 1);
  if (fig::IsCreatureName(name)) return fig::BuildCreature(s, path, name);
  return fig::BuildHumanAvatar(s, path, fig::DecodeHumanName(name));
}

}  // namespace

const FigureCatalogue& Figures() {
  static const FigureCatalogue c = [] {
    FigureCatalogue f;
    for (auto n : _zakoPathArray) AddOnce(f.avatars, n);
    for (auto n : _zakoPath10000Array) AddOnce(f.avatars, n);
    for (auto n : _bossPathArray) AddOnce(f.avatars, n);
    for (int counter = 1; counter <= 7; ++counter)
      for (auto n : ZakoPathsForBossCounter(counter)) AddOnce(f.avatars, n);
    for (auto n : _gemAvatarArray) AddOnce(f.gems, n);
    for (auto n : _headItems) AddOnce(f.heads, n);
    for (auto n : _bodyItems) AddOnce(f.bodies, n);
    for (auto n : _weponZakoArray) AddOnce(f.weapons, n);
    for (auto n : _weponBossArray) AddOnce(f.weapons, n);
    for (auto n : kOrbiters) AddOnce(f.orbiters, n);
    for (const BossLook& b : kBossLooks) {
      AddOnce(b.path.find("gem_") != std::string_view::npos ? f.gems : f.avatars, b.path);
      AddOnce(f.heads, b.head_path);
      AddOnce(f.bodies, b.body_path);
      AddList(f.weapons, b.hand_r_wepons);
      AddList(f.weapons, b.hand_l_wepons);
      AddOnce(f.orbiters, b.fanneruPath);
    }
    // Team rows hold whole paths, so the folder decides the list; rows under other folders are
    // passed over.
    for (const auto& m : kCharaMasterRows) {
      std::string_view p = m.path3d;
      if (p.rfind("Avatar/", 0) == 0) AddOnce(f.avatars, After(p, "Avatar/"));
      if (p.rfind("Body/", 0) == 0) AddOnce(f.bodies, After(p, "Body/"));
    }
    return f;
  }();
  return c;
}

void RegisterFigureTemplates(Resources& r) {
  // The folders whose templates are built from the name after the folder.
  struct Folder {
    std::string_view prefix;
    GameObject* (*build)(Scene&, std::string_view path, std::string_view name);
  };
  // Gem statues and body items share BuildCreature, which tells them apart by the name itself.
  static constexpr Folder kFolders[] = {{"Gem/", fig::BuildCreature},
                                        {"Body/", fig::BuildCreature},
                                        {"Head/", fig::BuildHeadItem},
                                        {"Wepon/", fig::BuildWeapon},
                                        {"Fanneru/", fig::BuildOrbiter}};
  r.RegisterFolder("Avatar/", BuildAvatar);
  for (const Folder& f : kFolders)
    r.RegisterFolder(std::string(f.prefix),
                     [f](Scene& s, std::string_view path) { return f.build(s, path, After(path, f.prefix)); });
  r.Register("Takara/Chest_0003", [](Scene& s, std::string_view path) { return fig::BuildChest(s, path); });
  r.Register("Prefab/CutterKnife", [](Scene& s, std::string_view path) { return fig::BuildWeapon(s, path, "Dagger"); });
}

}  // namespace qv
