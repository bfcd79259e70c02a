// Motion names of enemies (ordinary, boss, boss victory, sword and attack motions) and the name
// tests on them. Names only: the clips behind them are content, the motion loop is presentation.
#pragma once

#include <array>
#include <string_view>

#include "platform/time/random.h"

namespace qv {

// A name listed twice is drawn twice as often.
extern const std::array<std::string_view, 50> _zakoMotions;
extern const std::array<std::string_view, 48> _bossMotions;
extern const std::array<std::string_view, 27> _bossWinMotions;
extern const std::array<std::string_view, 8> _swordMotions;
extern const std::array<std::string_view, 22> _attackMotions;

namespace rules {
// True for kicks, punches, specials and sword motions (by name part) and the attack list.
bool IsAttackMotion(std::string_view motionName);
// True when the name is one of the boss motions.
bool IsBossMotion(std::string_view name);
// One uniform draw from the sword motions / the attack motions.
std::string_view GetRandomSwordMotion(Random& rng);
std::string_view GetRandomAttackMotion(Random& rng);
}  // namespace rules

}  // namespace qv
