/*
 * Updates a text record of dates and numbers and turns it into an HTML table. Both public
 * functions cut the text with Pieces and skip pieces without a tab; the update copies or replaces
 * lines, while the page sorts the numbers first and then looks up a date for each. The pieces are
 * views into the caller's text, which must outlive them.
 */
#include "online/local_ranking.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "online/protocol.h"
#include "online/web_pages.h"

namespace qv {

namespace {

constexpr size_t kMaxPieces = 100;

// Splits at line feeds keeping empty pieces (a trailing line feed gives an empty last piece).
std::vector<std::string_view> Pieces(std::string_view s) {
  // Empty input still gives one empty piece, which both callers drop because it has no tab.
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    size_t lf = s.find('\n', start);
    out.push_back(s.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    if (lf == std::string_view::npos) return out;
    start = lf + 1;
  }
}

template <class T>
std::optional<T> Decimal(std::string_view s) {
  std::optional<int64_t> v = protocol::ParseDecimal(s);
  // The range is checked before narrowing, so 3000000000 read as int32_t gives nullopt instead of
  // a wrapped value.
  if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(*v);
}

}  // namespace

std::string UpdateLocalRecord(std::string_view stored, std::string_view nowDate, int64_t progress) {
  const std::string todayLine = std::string(nowDate) + "\t" + std::to_string(progress) + "\n";
  std::vector<std::string_view> pieces = Pieces(stored);
  if (pieces.size() > kMaxPieces) pieces.resize(kMaxPieces);
  std::string out;
  bool seenToday = false;
  for (std::string_view p : pieces) {
    size_t tab = p.find('\t');
    if (tab == std::string_view::npos) continue;
    if (p.substr(0, tab) != nowDate) {
      out.append(p).push_back('\n');
      continue;
    }
    // Set even when the old line stays, or the append after the loop would add the date twice.
    seenToday = true;
    // A progress that does not read as a number is replaced, as a lower one would be.
    std::optional<int64_t> was = protocol::ParseDecimal(p.substr(tab + 1));
    if (!was || *was < progress) out += todayLine;
    else out.append(p).push_back('\n');
  }
  if (!seenToday) out += todayLine;
  return out;
}

std::string LocalRankingPage(std::string_view stored, std::string_view today) {
  struct Day {
    std::string date, progressText;
    bool taken = false;
  };
  std::vector<Day> days;
  std::vector<int32_t> progresses;
  for (std::string_view p : Pieces(stored)) {
    size_t tab = p.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view text = p.substr(tab + 1);
    std::optional<int32_t> v = Decimal<int32_t>(text);
    if (!v) continue;
    progresses.push_back(*v);
    days.push_back({std::string(p.substr(0, tab)), std::string(text)});
  }
  // Equal numbers are interchangeable here; the order of their dates comes from the search through
  // days below.
  std::stable_sort(progresses.begin(), progresses.end(), std::greater<>());

  std::string html = WebPageHead(false);
  // The page style sheet finds the heading row by its background-color:#FFFFFF text and today's
  // date by FFFF00, so both spellings matter.
  html +=
      "<div align='center'><h3 style='margin-bottom:10px;'>あなた自身ランキング</h3>"
      "<table style='background - color:#3e9551;color:#FFFFFF' width='100%' border ='1' bordercolor ='#FFFFFF' "
      "cellpadding ='5' bordercolordark='#FFFFFF' bordercolorlight='#FFFFFF'>"
      "<tr style='color:#000000; background-color:#FFFFFF;font-weight: bold;text-align: center;'>"
      "<td>Rank</td><td>Date</td><td>クリア数</td></tr>";
  int rank = 0;
  for (int32_t p : progresses) {
    ++rank;
    const std::string ps = std::to_string(p);
    std::string date;
    // Records 5, 9, 5 give rows 9, 5, 5: the first 5 takes the first day's date, and taken sends
    // the second on to the third day. Text is compared, so a stored number needs the spelling of
    // std::to_string to match.
    for (Day& d : days)
      if (!d.taken && d.progressText == ps) {
        d.taken = true;
        date = d.date;
        break;
      }
    const bool isToday = !date.empty() && date == today;
    html += "<tr style='font-weight:bold;'><td align='center'>" + std::to_string(rank) +
            "</td><td><span style='color:#" + (isToday ? "FFFF00" : "FFFFFF") + "'>" + protocol::HtmlEscape(date) +
            (isToday ? "<br>[TODAY]" : "") + "</span></td><td align='center'>" + ps + "</td></tr>\n";
  }
  html += "</table><br></div><br></body></html>";
  return html;
}

}  // namespace qv
