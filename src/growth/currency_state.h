// Fields of the controller that belong to coins, gems and boost items.
#pragma once

namespace qv {

struct CurrencyState {};

}  // namespace qv
