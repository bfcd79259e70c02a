// The save-store layer on the controller: typed reads and writes over the encrypted
// preferences store, with the integer read cache. Every write is its own committed transaction
// when it returns, unless a SaveBatch groups it with the rest of its player action. Stored integers are read through
// the game's range floors (core/save_ranges.h); counters saturate instead of wrapping.
#include "battle/com.h"
#include "core/numbers.h"
#include "core/save_notices.h"
#include "core/save_ranges.h"
#include "platform/log.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

PrefsStore& Com::Store() const { return *engine().prefs; }

std::string Com::LoadLocal(std::string_view key) { return Store().GetString(key, ""); }

int64_t Com::LoadLocalInt(std::string_view key, int64_t defValue) {
  if (auto it = _LoadLocalLongMap.find(key); it != _LoadLocalLongMap.end()) return it->second;
  int64_t v = defValue;
  if (Store().HasKey(key)) {
    const int64_t stored = Store().GetInt(key, defValue);
    v = StoredIntInRange(key, stored);
    if (v != stored)
      LogLine("save: stored \"" + std::string(key) + "\" = " + std::to_string(stored) + " is out of range, read as " +
              std::to_string(v));
  }
  // The default is cached too: later reads with another default still see the first one.
  _LoadLocalLongMap.emplace(std::string(key), v);
  return v;
}

float Com::LoadLocalFloat(std::string_view key, float defValue) { return Store().GetFloat(key, defValue); }

void Com::SaveLocal(std::string_view key, std::string_view val) {
  Store().SetString(key, val);
  Store().Flush();
  TellIfNotSaving();
}

int64_t Com::SaveLocalInt(std::string_view key, int64_t n) {
  Store().SetInt(key, n);
  Store().Flush();
  if (auto it = _LoadLocalLongMap.find(key); it != _LoadLocalLongMap.end()) it->second = n;
  else _LoadLocalLongMap.emplace(std::string(key), n);
  TellIfNotSaving();
  return n;
}

float Com::SaveLocalFloat(std::string_view key, float n) {
  Store().SetFloat(key, n);
  Store().Flush();
  TellIfNotSaving();
  return n;
}

// Every counter saturates at the int64 limits, as coins do.
int64_t Com::AddLocal(std::string_view key, int64_t add) {
  return SaveLocalInt(key, SaturatingAdd(LoadLocalInt(key, 0), add));
}

bool Com::IsExistSave(std::string_view key) { return Store().HasKey(key); }

// Leaves the cache alone: callers that need the value gone first save 0 (which flushes and
// makes the cache read 0), then delete.
void Com::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

bool Com::LoadLocalBool(std::string_view key) { return Store().GetBool(key, false); }

void Com::SaveLocalBool(std::string_view key, bool v) {
  Store().SetBool(key, v);
  Store().Flush();
  TellIfNotSaving();
}

Com::SaveBatch::SaveBatch(Com& com) : m_com(com) { m_com.Store().Begin(); }

Com::SaveBatch::~SaveBatch() {
  m_com.Store().Commit();
  m_com.TellIfNotSaving();
}

void Com::FlushSave() {
  Store().Flush();
  TellIfNotSaving();
}

void Com::WatchSaveStore() {
  _saveFailuresTold = Store().SaveFailures();
  engine().AddPauseListener(this, [this](bool paused) {
    if (paused && engine().prefs) Store().SyncSoon();
  });
}

void Com::TellIfNotSaving() {
  const uint64_t failures = Store().SaveFailures();
  if (failures == _saveFailuresTold || Store().Saving()) return;
  _saveFailuresTold = failures;
  const Bilingual text = SaveFailingNotice();
  LogLine(text.en);
  LogLine(text.jp);
  ShowDialog("<size=30>" + text.In(_isE) + "</size>", nullptr, "", 0.4f, -1, true);
}

}  // namespace qv
