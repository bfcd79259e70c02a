/*
 * Runs one export or one import and hands back the process exit status. Both directions open the
 * store through OpenStore, read it into a SaveImage and print every refusal through Refuse, whose
 * result they return at once. Import orders its steps so that the stored values are replaced last:
 * the file is decoded, the user is asked, the backup is written, and only then does ReplaceSave
 * run.
 */
#include "app/save_commands.h"

#include <filesystem>
#include <istream>
#include <ostream>

#include "core/save_file.h"
#include "core/save_notices.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 2;

// Returns the status as well as printing, so a caller can refuse with a single return statement.
int Refuse(std::ostream& err, const Bilingual& why) {
  err << "quorvane: " << why.en << "\n" << why.jp << "\n";
  return kRefused;
}

int Refuse(std::ostream& err, const std::string& why) {
  err << "quorvane: " << why << "\n";
  return kRefused;
}

// On null the reason has already been printed, so callers just return kRefused. Damage found in a
// store that did open is printed as a warning and does not stop the command.
std::unique_ptr<PrefsStore> OpenStore(const std::string& dir, std::ostream& err) {
  PrefsOpenFailure failure;
  std::unique_ptr<PrefsStore> store = PrefsStore::Open(dir, &failure);
  if (!store) {
    Refuse(err, SaveOpenFailureNotice(failure));
    return nullptr;
  }
  for (const std::string& d : store->Damage()) err << "quorvane: " << d << "\n";
  return store;
}

// Indents the first line and each line after a break: "a\nb" becomes "  a\n  b".
std::string Indented(const std::string& text) {
  std::string out = "  ";
  for (char c : text) out += c == '\n' ? std::string("\n  ") : std::string(1, c);
  return out;
}

int Export(const AppOptions& o, std::ostream& out, std::ostream& err) {
  // Tested before OpenStore, so a folder without prefs.db gets this message and no store is opened
  // on it.
  if (!fs::exists(fs::path(o.dataDir) / "prefs.db"))
    return Refuse(err, "there is no save in " + o.dataDir + " to export");
  std::unique_ptr<PrefsStore> store = OpenStore(o.dataDir, err);
  if (!store) return kRefused;
  const SaveImage image = ReadSaveImage(*store);
  std::string why;
  if (!WritePrivateFile(o.exportFile, EncodeSaveFile(image), &why)) return Refuse(err, why);
  out << "Exported " << image.values.size() << " values of " << o.dataDir << " to " << o.exportFile << ":\n"
      << Indented(SummaryText(SummaryOf(image), true)) << "\n";
  return 0;
}

int Import(const AppOptions& o, std::istream& in, std::ostream& out, std::ostream& err) {
  SaveImage image;
  Bilingual reason;
  // Decoded before the store is opened, so an unreadable file is refused without involving the
  // current save.
  if (!ReadSaveFile(o.importFile, &image, &reason)) return Refuse(err, reason);
  std::unique_ptr<PrefsStore> store = OpenStore(o.dataDir, err);
  if (!store) return kRefused;
  const SaveImage current = ReadSaveImage(*store);
  out << o.importFile << " (exported " << (image.exported.empty() ? "at an unknown time" : image.exported + " UTC")
      << ") holds:\n"
      << Indented(SummaryText(SummaryOf(image), true)) << "\n";
  if (!current.values.empty())
    out << "It replaces the save in " << o.dataDir << ":\n" << Indented(SummaryText(SummaryOf(current), true)) << "\n";
  if (!o.yes) {
    out << "Replace it? The current save is kept aside in the same folder. [y/N] " << std::flush;
    std::string answer;
    // At end of input the answer stays empty, which counts as no; a script without input needs
    // --yes.
    std::getline(in, answer);
    if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes")
      return Refuse(err, "not replaced (the answer was not yes); nothing was changed");
  }
  std::string why;
  fs::path kept;
  // An empty store has nothing to keep, so `kept` stays empty and the closing message leaves out
  // the backup.
  if (!current.values.empty() && !KeepSaveAside(*store, o.dataDir, &kept, &why))
    return Refuse(err, "the current save could not be kept aside (" + why + "); nothing was changed");
  if (!ReplaceSave(*store, image, &why)) {
    // A failed replace is not final yet: after this flush the import is refused only if the store
    // says it is not saving.
    store->Flush();
    if (!store->Saving()) return Refuse(err, why);
  }
  out << "Imported " << image.values.size() << " values into " << o.dataDir << ".";
  if (!kept.empty()) out << " The previous save was kept as " << kept.string() << ".";
  out << "\n";
  return 0;
}

}  // namespace

int RunSaveCommand(const AppOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  return options.exportFile.empty() ? Import(options, in, out, err) : Export(options, out, err);
}

}  // namespace qv
