// The settings panel's save buttons: "Export" writes the whole save to a save file in the
// player's documents folder; "Import" reads the newest save file there, shows what it holds and
// replaces the save only after the player confirms, keeping the current one aside in the data
// folder. After a replace the whole app starts again on the same data (Engine::restartRequested),
// so nothing read from the old save (the read cache, the battle, timers on their way) outlives it.
#include <filesystem>
#include <system_error>

#include "battle/com.h"
#include "core/save_file.h"
#include "platform/log.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExportStem = "Quorvane save ";

// The newest save file in `dir` by its time of change; empty when there is none.
fs::path NewestSaveFile(const fs::path& dir) {
  std::error_code ec;
  fs::path best;
  fs::file_time_type bestTime{};
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != kSaveFileExtension) continue;
    const fs::file_time_type t = it->last_write_time(ec);
    if (!ec && (best.empty() || t > bestTime)) best = it->path(), bestTime = t;
  }
  return best;
}

}  // namespace

void Com::ExportSaveToDocuments() {
  SE_btn();
  PrefsStore* store = engine().prefs;
  const fs::path dir = engine().facts.documentsDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path file = dir / (std::string(kExportStem) + FileStamp(GetUnixTime()) + std::string(kSaveFileExtension));
  std::string why = store ? "" : "no save store";
  if (store && WritePrivateFile(file, EncodeSaveFile(ReadSaveImage(*store)), &why)) {
    LogLine("save exported to " + file.string());
    ShowDialog(_isE ? "Your save was written to\n" + file.string()
                    : "セーブデータを書き出しました：\n" + file.string());
    return;
  }
  LogLine("save export failed: " + why);
  SE_error();
  ShowDialog(_isE ? "The save could not be written.\n" + why : "セーブデータを書き出せませんでした。\n" + why);
}

void Com::ImportSaveFromDocuments() {
  SE_btn();
  const fs::path dir = engine().facts.documentsDir;
  const fs::path file = NewestSaveFile(dir);
  if (file.empty()) {
    ShowDialog(_isE ? "There is no save file (" + std::string(kSaveFileExtension) + ") in\n" + dir.string()
                    : dir.string() + "\nにセーブファイル（" + std::string(kSaveFileExtension) + "）がありません。");
    return;
  }
  SaveImage image;
  Bilingual why;
  if (!ReadSaveFile(file, &image, &why)) {
    LogLine("save import refused: " + why.en);
    SE_error();
    ShowDialog(why.In(_isE));
    return;
  }
  ConfirmSaveReplace(file.filename().string(), std::move(image));
}

void Com::ConfirmSaveReplace(const std::string& from, SaveImage image) {
  const std::string summary = SummaryText(SummaryOf(image), _isE);
  const std::string msg =
      _isE ? "Replace your save with this one?\n" + from + "\n\n" + summary + "\n\nYour current save is kept aside."
           : "このセーブデータで置き換えますか？\n" + from + "\n\n" + summary +
                 "\n\n今のセーブデータは別に保管されます。";
  auto shared = std::make_shared<SaveImage>(std::move(image));
  ShowDialog2(
      msg, [this, shared] { ReplaceSaveAndRestart(*shared); }, [this] { SE_btn_cancel(); });
}

void Com::ReplaceSaveAndRestart(const SaveImage& image) {
  PrefsStore* store = engine().prefs;
  std::string why = store ? "" : "no save store";
  fs::path kept;
  const bool keptAside = store && (store->Keys().empty() || KeepSaveAside(*store, engine().facts.dataDir, &kept, &why));
  if (!keptAside || !ReplaceSave(*store, image, &why)) {
    LogLine("save replace failed: " + why);
    SE_error();
    ShowDialog(_isE ? "Nothing was replaced.\n" + why : "置き換えませんでした。\n" + why);
    return;
  }
  LogLine("save replaced; the previous one was kept as " + (kept.empty() ? std::string("(none)") : kept.string()));
  // Everything of this run was read from the old save: the app starts again on the new one.
  engine().restartRequested = true;
}

}  // namespace qv
