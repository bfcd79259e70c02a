// StageData: the look record of one enemy (avatar, motions, weapons, items, colours, orbiters)
// and its treasure/gem flags. Plain data with its constructor and debug text; it neither draws
// looks (battle/stage_enemy.h) nor builds figures (presentation).
//
// Absent values: an absent text is the empty string and an absent list is the empty vector, so
// "no weapon" is an empty _hand_r_wepons and "no victory dance" an empty _win_motions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class StageData {
 public:
  static inline const std::string _COMMA = ",";
  static constexpr char _COMMA_char = ',';

  std::string _path;                      // avatar name; "gem_" names are gem statues
  std::vector<std::string> _motions{""};  // motion names; one empty entry means "any"
  std::vector<std::string> _win_motions;  // boss victory dances
  std::string _head_path;
  std::string _body_path;
  std::vector<std::string> _hand_r_wepons;
  std::vector<std::string> _hand_l_wepons;
  std::string _hairCol;       // six hex digits, with or without "#"
  std::string _siruetoCol;    // "#" + six hex digits: drawn as a silhouette
  int32_t _fanneruCount = 0;  // orbiting objects
  std::string _fanneruPath;
  bool _isTakara = false;      // carries a treasure chest
  bool _isJuel = false;        // gem enemy; set by Init
  bool _isPanzyan = false;     // set by Init
  bool _isDmgYureOff = false;  // no shake on hit
  float _weponLenRate = 1;
  // Motion playback and spin state, written by the figure and motion code while it stands.
  int32_t _motion_i = 0;
  int32_t _motion_win_i = 0;
  bool _isRenban = false;
  bool _isRenbanWin = false;
  int32_t _rotYSpeed = 0;

  StageData() = default;
  // A motion_path with commas becomes several motions (empty parts kept); an empty head, body,
  // hair or hand argument means none.
  StageData(std::string_view path, std::string_view motion_path, std::string_view head_path,
            std::string_view hand_r_wepons, std::string_view hand_l_wepons, std::string_view body_path,
            std::string_view hairCol, int32_t fanneruCount, std::string_view fanneruPath, std::string_view siruetoCol);

  // Derives _isJuel and _isPanzyan from a non-empty _path.
  void Init();
  // One-line debug text of the path, motions and hand weapons.
  std::string ToString() const;
};

}  // namespace qv
