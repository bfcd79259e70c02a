// The HTML pages the game shows in its web view: the ranking boards and the two policy pages,
// in English or Japanese. They talk back to the game only through "zamvi:" links:
// close_ranking, link_<type> (another board), nameSetting, close_kiyaku and close. Every
// stored text (player names above all) is HTML-escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/database.h"

namespace qv::server {

// The board a page's `type` asks for; the ranking tab's "event" and anything unknown show the
// highest stage cleared.
Board BoardOfType(std::string_view type);
std::string_view TypeOfBoard(Board board);

struct RankingPageInput {
  Board board = Board::kStage;
  bool english = false;
  bool knownPlayer = false;  // the page was asked for with a player id
  int64_t day = 0;           // YYYYMMDD of the today board
  const BoardView* view = nullptr;
};
std::string RankingPage(const RankingPageInput& in);

std::string PrivacyPolicyPage(bool english);
std::string KiyakuPage(bool english);

// Score with digit grouping: 1,234,567.
std::string GroupDigits(int64_t n);

}  // namespace qv::server
