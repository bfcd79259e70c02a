// Driver commands for figures: `has PATH NAME` (an object named NAME anywhere below PATH, for
// composed pieces named with their full resource path such as "Wepon/Katana", which a "/" path
// cannot reach) and the fields of the current enemy record (`field _stageData._path`, …).
#include <string>

#include "app/app.h"
#include "app/driver.h"
#include "app/driver_commands.h"
#include "battle/com.h"
#include "battle/stage_data.h"
#include "platform/scene/game_object.h"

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

}  // namespace

bool StageDataField(const StageData* sd, const std::string& f, std::string* value, std::string* why) {
  if (!sd) {
    *why = "there is no enemy record yet";
    return false;
  }
  std::string list;
  size_t i = 0;
  if (Indexed(f, &list, &i)) {
    const std::vector<std::string>* v = list == "_motions" ? &sd->_motions
                                        : list == "_win_motions" ? &sd->_win_motions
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
