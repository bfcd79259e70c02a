// The save-store layer on the controller: typed reads and writes over the encrypted
// preferences store, with the integer read cache. Every write is flushed at once.
#include "battle/com.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

PrefsStore& Com::Store() const { return *engine().prefs; }

std::string Com::LoadLocal(std::string_view key) { return Store().GetString(key, ""); }

int64_t Com::LoadLocalInt(std::string_view key, int64_t defValue) {
  if (auto it = _LoadLocalLongMap.find(key); it != _LoadLocalLongMap.end()) return it->second;
  int64_t v = Store().GetInt(key, defValue);
  // The default is cached too: later reads with another default still see the first one.
  _LoadLocalLongMap.emplace(std::string(key), v);
  return v;
}

float Com::LoadLocalFloat(std::string_view key, float defValue) { return Store().GetFloat(key, defValue); }

void Com::SaveLocal(std::string_view key, std::string_view val) {
  Store().SetString(key, val);
  Store().Flush();
}

int64_t Com::SaveLocalInt(std::string_view key, int64_t n) {
  Store().SetInt(key, n);
  Store().Flush();
  if (auto it = _LoadLocalLongMap.find(key); it != _LoadLocalLongMap.end())
    it->second = n;
  else
    _LoadLocalLongMap.emplace(std::string(key), n);
  return n;
}

float Com::SaveLocalFloat(std::string_view key, float n) {
  Store().SetFloat(key, n);
  Store().Flush();
  return n;
}

int64_t Com::AddLocal(std::string_view key, int64_t add) {
  return SaveLocalInt(key, LoadLocalInt(key, 0) + add);
}

bool Com::IsExistSave(std::string_view key) { return Store().HasKey(key); }

// Leaves the cache alone: callers that need the value gone first save 0 (which flushes and
// makes the cache read 0), then delete.
void Com::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

bool Com::LoadLocalBool(std::string_view key) { return Store().GetBool(key, false); }

void Com::SaveLocalBool(std::string_view key, bool v) {
  Store().SetBool(key, v);
  Store().Flush();
}

void Com::FlushSave() { Store().Flush(); }

}  // namespace qv
