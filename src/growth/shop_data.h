// ShopData: one shop item as shown in the current language — list object name, the save key it
// raises, title, amount range, amounts by rarity and the extra title text. No behaviour here;
// growth/shop_math.h builds the list from the fixed table.
#pragma once

#include <array>
#include <string>

namespace qv {

struct ShopData {
  std::string _btnName;
  std::string _key;
  std::string _title;
  std::string _range;
  std::array<int, 5> _rateArray{};  // amount by rarity, ★1 first
  std::string _sub_title;           // "" except for the two capped items
};

}  // namespace qv
