/*
 * Builds the HTML pages of the web view as strings, in English or Japanese: the rankings, the
 * privacy policy and the terms of use. Each page function starts with Head, puts a CloseLink above
 * and below its content and closes the tags itself. The ranking page works only from the input it
 * is given, passing its rows through TableRow, which relies on NameCell for escaping and Score for
 * units. Nothing here keeps state, so the functions can be called in any order.
 */
#include "server/pages.h"

#include "online/protocol.h"

namespace qv::server {

namespace {

using protocol::HtmlEscape;

// The same head as the game's own pages, with the pages' one style sheet served beside them.
std::string Head(std::string_view title) {
  // The title goes in unescaped; callers pass fixed texts.
  return "<html>\n<head><meta name='viewport' content='width=320; minimum-scale=1.0; maximum-scale=2.0;'>"
         "<meta charset='UTF-8'><title>" +
         std::string(title) + "</title><link rel='stylesheet' href='" + std::string(protocol::kPageStylePath) +
         "'></head><body>";
}

// The message becomes the target of a zamvi: link, which carries the page's actions instead of a
// web address. It is not escaped, so it must stay a fixed word without quotes.
std::string CloseLink(std::string_view message, bool en) {
  return "<div align='right'><a href='zamvi:" + std::string(message) + "'>[x] " + (en ? "CLOSE" : "閉じる") +
         "</a></div>";
}

// The units are appended straight to the number, which is why the English ones begin with a space
// and the Japanese ones do not.
struct BoardText {
  const char* en;
  const char* jp;
  const char* unitEn;
  const char* unitJp;
};
BoardText TextOf(Board b) {
  switch (b) {
    case Board::kCoin: return {"Most coins", "最大獲得コイン", " coins", "枚"};
    case Board::kToday: return {"Today's progress", "今日の進行", " stages", "ステージ"};
    // kStage leaves the switch and shares the final return, so a value outside the enum also gets
    // a valid text.
    case Board::kStage: break;
  }
  return {"Max stages", "到達ステージ", " stages", "ステージ"};
}

// 12345 on the coin board reads "12,345 coins" in English and "12,345枚" in Japanese.
std::string Score(int64_t score, Board b, bool en) {
  BoardText t = TextOf(b);
  return GroupDigits(score) + (en ? t.unitEn : t.unitJp);
}

std::string RankText(int64_t rank, bool en) {
  if (!en) return std::to_string(rank) + "位";
  int64_t mod100 = rank % 100, mod10 = rank % 10;
  // 11 to 13 take "th" in every hundred, so they are tested before the last digit: 1 gives 1st, 22
  // gives 22nd, but 11 gives 11th and 112 gives 112th.
  const char* suffix = (mod100 >= 11 && mod100 <= 13) ? "th"
                       : mod10 == 1                   ? "st"
                       : mod10 == 2                   ? "nd"
                       : mod10 == 3                   ? "rd"
                                                      : "th";
  return std::to_string(rank) + suffix;
}

std::string NameCell(const std::string& name, bool en) {
  if (name.empty()) return en ? "(no name)" : "(名無し)";
  // Names are chosen by players, so they must be escaped before they enter the page; every name in
  // the table passes through here.
  return HtmlEscape(name);
}

// `own` highlights the player's row and gives it the id 'me'. An id must be unique in a page, so
// at most one row may be built with it. A rank of 0 or less is shown as "-".
std::string TableRow(const BoardRow& r, Board b, bool en, bool own) {
  return std::string("<tr") + (own ? " class='me' id='me'" : "") + "><td>" +
         (r.rank > 0 ? std::to_string(r.rank) : std::string("-")) + "</td><td>" + NameCell(r.name, en) +
         (own ? (en ? "<br>[YOU]" : "<br>[あなた]") : "") + "</td><td class='score'>" + Score(r.score, b, en) +
         "</td></tr>\n";
}

// The day is a decimal number of the form YYYYMMDD: 20250307 gives 20250307 / 10000 = 2025, 202503
// % 100 = 3 and 7, so "2025/3/7", without leading zeros.
std::string DayText(int64_t day) {
  return std::to_string(day / 10000) + "/" + std::to_string(day / 100 % 100) + "/" + std::to_string(day % 100);
}

}  // namespace

Board BoardOfType(std::string_view type) {
  if (type == "coin") return Board::kCoin;
  if (type == "today") return Board::kToday;
  // An unknown or empty type falls back to the stage board rather than failing.
  return Board::kStage;
}

// The inverse of BoardOfType. RankingPage builds its link_ targets from these words, so the two
// functions must change together.
std::string_view TypeOfBoard(Board board) {
  switch (board) {
    case Board::kCoin: return "coin";
    case Board::kToday: return "today";
    case Board::kStage: break;
  }
  return "stage";
}

std::string GroupDigits(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 has six left at index 1
    // and three at index 4, giving 1,234,567. The test on i keeps 123 from starting with a comma.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

// in.view must not be null; it is dereferenced without a check. The player's own record is
// optional and decides both the standing line and the highlighted row.
std::string RankingPage(const RankingPageInput& in) {
  const bool en = in.english;
  const BoardView& view = *in.view;
  std::string h = Head(en ? "Ranking" : "ランキング");
  h += CloseLink("close_ranking", en);
  h += "<div align='center'><h2>";
  h += en ? "Ranking" : "ランキング";
  h += "</h2><div class='boards'>";
  for (Board b : {Board::kStage, Board::kCoin, Board::kToday}) {
    BoardText t = TextOf(b);
    const char* label = en ? t.en : t.jp;
    // The board on display is plain bold text; only the other two are links.
    if (b == in.board) h += std::string("<b>") + label + "</b>";
    else h += "<a href='zamvi:link_" + std::string(TypeOfBoard(b)) + "'>" + label + "</a>";
  }
  h += "</div>";
  BoardText t = TextOf(in.board);
  h += "<h3>" + std::string(en ? t.en : t.jp);
  if (in.board == Board::kToday) h += " (" + DayText(in.day) + ")";
  h += "</h3>";

  // The player's own standing first, so it is seen without scrolling.
  h += "<div class='standing'>";
  // Four cases: a public record shows its rank, a flagged one says that it is hidden, a known
  // player without a record is told so, and for an unknown player the block stays empty.
  if (view.own && !view.ownFlagged) {
    h += std::string(en ? "Your rank: " : "あなたの順位: ") + "<b>" + RankText(view.own->rank, en) + "</b> (" +
         Score(view.own->score, in.board, en) + ")";
  } else if (view.own) {
    h += en ? "Your record is not shown on the public board." : "あなたの記録は公開ランキングに表示されていません。";
  } else if (in.knownPlayer) {
    h += en ? "You have no record on this board yet." : "このランキングにはまだ記録がありません。";
  }
  h += "</div>";

  h += "<table class='board'>";
  // The first cell is opened here and the last one closed below; the text in between supplies the
  // cell borders, so both languages need the same three columns.
  h += "<tr class='head'><td>";
  h += en ? "Rank</td><td>Name</td><td class='score'>Score" : "順位</td><td>名前</td><td class='score'>記録";
  h += "</td></tr>\n";
  bool ownShown = false;
  for (const BoardRow& r : view.top) {
    // Matched by uid, because names need not be unique. A flagged record is never marked here.
    bool own = view.own && !view.ownFlagged && r.uid == view.own->uid;
    ownShown |= own;
    h += TableRow(r, in.board, en, own);
  }
  if (view.top.empty())
    h += std::string("<tr><td colspan='3' align='center'>") + (en ? "No records yet." : "まだ記録がありません。") +
         "</td></tr>\n";
  // The player's record was not among the top rows, or is flagged: it follows as a last row, still
  // marked as the player's own. The "…" row stands for the gap and is left out when there is
  // nothing above it.
  if (view.own && !ownShown) {
    if (!view.top.empty()) h += "<tr><td colspan='3' align='center'>…</td></tr>\n";
    h += TableRow(*view.own, in.board, en, true);
  }
  h += "</table>";
  h += "<div class='more'><a href='zamvi:nameSetting'>";
  h += en ? "Change your name" : "名前を変更する";
  h += "</a></div></div>";
  h += CloseLink("close_ranking", en);
  h += "</body></html>";
  return h;
}

std::string PrivacyPolicyPage(bool en) {
  std::string h = Head(en ? "Privacy policy" : "プライバシーポリシー");
  h += CloseLink("close", en);
  h += "<div class='doc'><h2>";
  // The h2 opened above is closed inside the text, so each language must begin with its title and
  // the closing tag.
  if (en) {
    h += "Privacy policy</h2>"
         "<p>Quorvane (\"the game\") sends the following to its own server, and to no one else:</p><ul>"
         "<li>a random player id made by the game on the first start, and the name you set;</li>"
         "<li>your progress: stages, coins, gems, levels, play time and the number of videos watched;</li>"
         "<li>a short description of your device: its type, its name, its model and its operating system;</li>"
         "<li>the device language and the game's version.</li></ul>"
         "<p>The server uses them to keep the rankings, to keep a copy of your progress so that it can be "
         "restored, and to find faults in the game. Your name and scores are shown to other players on the "
         "rankings; nothing else is shown to anyone.</p>"
         "<p>Scores that the game cannot produce are kept off the public rankings.</p>"
         "<p>Nothing is sold or handed to others. Advertising in the game is shown by the game itself and "
         "receives none of these data.</p>"
         "<p>To have your data deleted, write to the support address in the settings with your player "
         "name.</p>";
  } else {
    h +=
        "プライバシーポリシー</h2>"
        "<p>Quorvane（以下「本ゲーム」）は、次の情報を本ゲームのサーバーにだけ送信します。</p><ul>"
        "<li>初回起動時に本ゲームが作る乱数のプレイヤーIDと、あなたが設定した名前</li>"
        "<li>進行状況（ステージ、コイン、ジェム、レベル、プレイ時間、動画の視聴回数）</li>"
        "<li>端末の種類・名前・機種・OSの簡単な説明</li>"
        "<li>端末の言語と本ゲームのバージョン</li></ul>"
        "<p>これらはランキングの運営、進行状況の控え（復元のため）、不具合の調査に使います。"
        "ランキングでは名前と記録が他のプレイヤーに表示されます。それ以外の情報が誰かに表示されることはありません。</p>"
        "<p>本ゲームでは出せない記録は、公開ランキングに表示しません。</p>"
        "<p>情報を販売したり第三者に渡したりすることはありません。ゲーム内の広告は本ゲーム自身が表示し、"
        "これらの情報を受け取りません。</p>"
        "<p>情報の削除をご希望の場合は、設定画面のサポート宛先へプレイヤー名を添えてご連絡ください。</p>";
  }
  h += "</div>";
  h += CloseLink("close", en);
  h += "</body></html>";
  return h;
}

std::string KiyakuPage(bool en) {
  std::string h = Head(en ? "Terms of use" : "利用規約");
  // This page has its own close message, unlike the privacy policy's plain "close".
  h += CloseLink("close_kiyaku", en);
  h += "<div class='doc'><h2>";
  // As in the policy, each language closes the h2 itself; it must also open and close its own ol,
  // since the shared tail only ends the div.
  if (en) {
    h += "Terms of use</h2><ol>"
         "<li>Quorvane is free to play. Gems and items have no value outside the game and cannot be exchanged "
         "for money.</li>"
         "<li>Gems and items once used are not returned, also when a stage jump or a draw does not go as "
         "hoped.</li>"
         "<li>Do not change the game, its data or its messages to the server. Scores that the game cannot "
         "produce are kept off the rankings.</li>"
         "<li>Names that insult others, pretend to be someone else or carry advertising may be removed from "
         "the rankings.</li>"
         "<li>The game and its server may change or stop; progress kept only on your device may be lost "
         "with the device.</li>"
         "<li>The game is provided as it is. We are not liable for damage from its use beyond what the law "
         "requires.</li></ol>";
  } else {
    h += "利用規約</h2><ol>"
         "<li>Quorvaneは無料で遊べます。ジェムやアイテムはゲームの外では価値を持たず、お金と交換できません。</li>"
         "<li>使ったジェムやアイテムは、飛び級やガチャの結果にかかわらず戻りません。</li>"
         "<li>ゲーム本体、そのデータ、サーバーへの送信内容を改変しないでください。"
         "本ゲームでは出せない記録はランキングに表示しません。</li>"
         "<li>他人を侮辱する名前、他人になりすます名前、宣伝を含む名前はランキングから削除することがあります。</li>"
         "<li>"
         "本ゲームとサーバーは変更・終了することがあります。端末にだけある進行状況は、端末とともに失われることがありま"
         "す。</li>"
         "<li>本ゲームは現状のまま提供されます。法律で定める範囲を超えて、利用による損害の責任は負いません。</li></ol>";
  }
  h += "</div>";
  h += CloseLink("close_kiyaku", en);
  h += "</body></html>";
  return h;
}

}  // namespace qv::server
