// The ranking screen: the panel with one button per board, and the board's page in the web
// view above it.
#include "battle/com.h"
#include "platform/log.h"

namespace qv {

void Com::ShowRanking(std::string_view type) {
  InitRankingBtn();
  // 1.
  _state = _state2 = "ranking";
  // 2.
  if (Text* t = _ranking_Loading_txt.get()) t->text = "Loading..\n\n<size=52>" + GetGoalLoadingStr(-1) + "</size>";
  // 3.
  ShowBanner();
  Set3DCamera(false);
  AddLocal(_ShowRanking_str, 1);
  SetActive(_Ranking, true);
  // 4. - 5.
  _rankingType = std::string(type);
  UpdateRankingBtn();
  if (type == "Status" || type == "You") ShowWebView(type, {}, true);
  else ShowWebView(getRankingURL(type), {}, true);
}

// The board buttons open their board at once, even within the 30 s in which the tab shows the
// page as it was left.
void Com::InitRankingBtn() {
  if (_isInitRankingBtn || !_Ranking) return;
  _isInitRankingBtn = true;
  for (const char* type : {"Stage", "Coin", "Today", "You"}) {
    Transform* b = _Ranking->transform().Find(std::string("Boards/Btn") + type);
    if (!b) {
      LogLine(std::string("ranking panel: no button for ") + type);
      continue;
    }
    std::string t = type;
    Btn(b, [this, t] {
      SE_btn();
      if (t != _rankingType) _lastRankingTime = 0;
      ShowRanking(t);
    });
  }
}

// The board shown stands out; the tab's "Event" is the server's stage board.
void Com::UpdateRankingBtn() {
  if (!_Ranking) return;
  std::string shown = _rankingType == "Event" ? "Stage" : _rankingType;
  for (const char* type : {"Stage", "Coin", "Today", "You"}) {
    Transform* b = _Ranking->transform().Find(std::string("Boards/Btn") + type);
    Image* img = b ? b->gameObject()->GetComponent<Image>() : nullptr;
    if (img) img->color.a = shown == type ? 1.0f : 0.45f;
  }
}

}  // namespace qv
