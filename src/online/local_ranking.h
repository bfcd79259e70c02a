// The local day-by-day record of today's progress ("stageRanking": lines of a date text, a tab
// and that day's progress in decimal) and its ranking page. Pure functions on the stored text;
// the controller reads and writes the save key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The record after today's progress `progress` on `nowDate`: today's line keeps the higher of
// stored and given progress, in place; other lines are copied. Only the first 100 pieces (text
// between line feeds) are walked and pieces without a tab are dropped, so a record of 100 lines
// keeps them and the current day's line. Every line ends with a line feed.
std::string UpdateLocalRecord(std::string_view stored, std::string_view nowDate, int64_t progress);

// The record's ranking page: rows by progress from highest, equal progresses with their own
// dates in record order, `today`'s row in yellow and marked "[TODAY]". Lines whose progress is
// not a 32-bit decimal are left out.
std::string LocalRankingPage(std::string_view stored, std::string_view today);

}  // namespace qv
