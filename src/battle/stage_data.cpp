/*
 * Turns the flat text arguments of an enemy look into lists and flags, and prints them for
 * debugging. The constructor splits the motions and fills the weapon lists but leaves the
 * path-based flags alone. Init derives those from _path, so it has to be called separately once
 * the path is set.
 */
#include "battle/stage_data.h"

namespace qv {

StageData::StageData(std::string_view path, std::string_view motion_path, std::string_view head_path,
                     std::string_view hand_r_wepons, std::string_view hand_l_wepons, std::string_view body_path,
                     std::string_view hairCol, int32_t fanneruCount, std::string_view fanneruPath,
                     std::string_view siruetoCol)
    : _path(path),
      _head_path(head_path),
      _body_path(body_path),
      _hairCol(hairCol),
      _siruetoCol(siruetoCol),
      _fanneruCount(fanneruCount),
      _fanneruPath(fanneruPath) {
  // Without a comma the text replaces the single default entry, so an empty motion_path still
  // leaves one empty entry.
  if (motion_path.find(_COMMA_char) == std::string_view::npos) {
    _motions[0] = std::string(motion_path);
  } else {
    // The default empty entry must go first, or it would remain as an extra motion before the
    // parsed ones.
    _motions.clear();
    size_t start = 0;
    for (size_t comma; (comma = motion_path.find(_COMMA_char, start)) != std::string_view::npos; start = comma + 1) {
      _motions.emplace_back(motion_path.substr(start, comma - start));
    }
    // Adds the part after the last comma, even when empty: "a,,b" gives "a", "" and "b".
    _motions.emplace_back(motion_path.substr(start));
  }
  if (!hand_r_wepons.empty()) _hand_r_wepons.emplace_back(hand_r_wepons);
  if (!hand_l_wepons.empty()) _hand_l_wepons.emplace_back(hand_l_wepons);
}

void StageData::Init() {
  // An empty path leaves both flags as they were.
  if (_path.empty()) return;
  _isJuel = _path.find("gem_") != std::string::npos;
  _isPanzyan = _path.find("PanzyanTamanori") != std::string::npos;
}

std::string StageData::ToString() const {
  std::string s = "_path=" + _path + "/";
  if (!_motions.empty()) {
    s += "_motions.len=" + std::to_string(_motions.size()) + "/";
    for (const std::string& m : _motions) s += m + ", ";
    s += "/";
  }
  if (!_hand_r_wepons.empty()) {
    s += "_hand_r_wepons.len=" + std::to_string(_hand_r_wepons.size()) + "/";
  } else {
    // An empty list is printed as null, which also keeps the [0] access for the left hand to
    // non-empty lists.
    s += "_hand_r_wepons=null/";
  }
  if (!_hand_l_wepons.empty()) {
    s += "_hand_l_wepons.len=" + std::to_string(_hand_l_wepons.size()) + "[0]=" + _hand_l_wepons[0] + "/";
  } else {
    s += "_hand_l_wepons=null/";
  }
  return s;
}

}  // namespace qv
