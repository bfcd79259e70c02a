/*
 * Turns what the save store reports about itself into a finished English and Japanese text pair.
 * The two functions that take a report switch on its kind and join fixed sentences with the
 * report's file names, row count, path or detail; the third returns a fixed pair. They share no
 * state and can be called in any order.
 */
#include "core/save_notices.h"

#include <algorithm>

namespace qv {

// The file names in d.kept go into the English text as they are, so their quotes must already be
// in the string. An empty d.kept drops the sentence part about kept files for KeyMissing,
// KeyDamaged and LogDamaged; DatabaseSetAside and RowsDropped name it unconditionally.
Bilingual SaveDamageNotice(const PrefsDamage& d) {
  using K = PrefsDamage::Kind;
  const std::string& kept = d.kept;
  // Japanese quotes the file names in 「」.
  std::string keptJp;
  // Going byte by byte keeps UTF-8 names whole, since no byte of a multi-byte character equals an
  // ASCII quote.
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != '"') {
      keptJp += kept[i];
      continue;
    }
    // An even number of quotes before this one means it opens a name. For "a", "b" the counts are
    // 0, 1, 2, 3, giving 「a」, 「b」.
    const bool opening = std::count(kept.begin(), kept.begin() + static_cast<long>(i), '"') % 2 == 0;
    keptJp += opening ? "「" : "」";
  }
  const std::string rows = std::to_string(d.rows);
  switch (d.kind) {
    case K::DatabaseSetAside:
      return {"The saved data could not be read. It was kept as " + kept + " and the game starts fresh.",
              "セーブデータを読み込めませんでした。元のファイルを" + keptJp + "として残し、新しく始めます。"};
    case K::KeyMissing:
    case K::KeyDamaged: {
      const bool missing = d.kind == K::KeyMissing;
      const std::string en = std::string("The key of the saved data ") + (missing ? "was missing" : "was damaged") +
                             (kept.empty() ? "" : "; the old files were kept as " + kept) + ". The game starts fresh.";
      // Both branches end with their own 。 because a separate closing sentence follows; the
      // English adds its full stop after the optional part.
      const std::string jp = std::string("セーブデータの鍵が") + (missing ? "見つかりませんでした" : "壊れていました") +
                             (keptJp.empty() ? "。" : "。元のファイルを" + keptJp + "として残しました。") +
                             "新しく始めます。";
      return {en, jp};
    }
    case K::RowsDropped:
      // Only the English needs a singular form; 件 counts one row or many alike.
      return {(d.rows == 1 ? std::string("1 saved value was") : rows + " saved values were") +
                  " damaged and could not be read. A copy of the saved data was kept as " + kept + ".",
              "保存された値のうち" + rows + "件が壊れていて読み込めませんでした。セーブデータのコピーを" + keptJp +
                  "として残しました。"};
    case K::RowsUnreadable:
      return {(d.rows == 1 ? std::string("1 saved value was") : rows + " saved values were") +
                  " damaged and could not be read.",
              "保存された値のうち" + rows + "件が壊れていて読み込めませんでした。"};
    case K::DatabaseMissing:
      return {"The saved data was not found beside its key. The game starts fresh.",
              "セーブデータが鍵のそばに見つかりませんでした。新しく始めます。"};
    case K::LogDamaged:
      return {"The latest saved progress could not be read and may be lost." +
                  (kept.empty() ? std::string() : " A copy of the saved data was kept as " + kept + "."),
              "最新の進行状況を読み込めず、失われた可能性があります。" +
                  (keptJp.empty() ? std::string() : "セーブデータのコピーを" + keptJp + "として残しました。")};
  }
  // Reached only by a kind value that has no case above.
  return {};
}

Bilingual SaveOpenFailureNotice(const PrefsOpenFailure& f) {
  using K = PrefsOpenFailure::Kind;
  const std::string& p = f.path;
  switch (f.kind) {
    case K::DiskFull:
      return {"The game cannot start: the disk is full, so the saved data (" + p +
                  ") cannot be used. Nothing was changed; free some space and start again.",
              "ゲームを開始できません：ディスクがいっぱいのため、セーブデータ（" + p +
                  "）を使えません。ファイルは何も変更していません。空き容量を作ってから、もう一度起動してください。"};
    case K::ReadOnly:
      return {"The game cannot start: the saved data (" + p +
                  ") can be read but not written. Nothing was changed; make it writable and start again.",
              "ゲームを開始できません：セーブデータ（" + p +
                  "）は読み込めますが書き込めません。ファイルは何も変更していません。書き込めるようにしてから、もう一度"
                  "起動してください。"};
    case K::Permission:
      return {"The game cannot start: permission to use the saved data (" + p +
                  ") is denied. Nothing was changed; check its owner and rights and start again.",
              "ゲームを開始できません：セーブデータ（" + p +
                  "）を使う権限がありません。ファイルは何も変更していません。所有者と権限を確認してから、もう一度起動し"
                  "てください。"};
    // These kinds leave the switch for the general text below, the only one that shows f.detail.
    case K::None:
    case K::Unusable: break;
  }
  return {"The game cannot start: the saved data (" + p + ") cannot be used (" + f.detail + "). Nothing was changed.",
          "ゲームを開始できません：セーブデータ（" + p + "）を使えません（" + f.detail +
              "）。ファイルは何も変更していません。"};
}

Bilingual SaveFailingNotice() {
  return {
      "Progress is not being saved (the disk may be full). The game keeps it and saves it as soon as it "
      "can; quitting now would lose it.",
      "進行状況を保存できていません（ディスクがいっぱいの可能性があります）。保存できるようになり次第保存します。"
      "今終了すると失われます。"};
}

}  // namespace qv
