// Fields of the controller for figures and motion: the motion library the enemy loop draws
// from, the scene's weapon and hair-colour settings for compositions. Data only; the
// operations are in presentation/figure_ops.inc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace qv {

struct AnimClip;

struct FigureState {
  std::vector<std::shared_ptr<const AnimClip>> _animeArray;      // the motion library (InitGame)
  std::vector<std::shared_ptr<const AnimClip>> _animeArray_win;  // victory dances of bosses
  std::vector<std::string> _weponArray;    // weapon names the scene supplies for an empty weapon path
  std::vector<std::string> _fanneruArray;  // the templates of the "Fanneru/" folder
  bool _isChangeEnemyHairColor = false;
  Color _enemyHairColor{1, 1, 1, 1};
  static inline const std::string _nowAnime_str = "nowAnime";
};

}  // namespace qv
