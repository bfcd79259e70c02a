// Coin and gem balances and their displays.
#include "battle/com.h"

namespace qv {

void Com::UpdateCoinTxt() {}
void Com::UpdateTakaraBtn() {}

}  // namespace qv
