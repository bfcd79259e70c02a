// What the player is told about the save store, in both languages: problems found at start
// (damaged files set aside, a damaged log), why the game cannot start (a full disk, a read-only
// or forbidden folder), and that progress is not being saved while playing. Texts only; who
// shows them (a dialog, stderr, a message box) is the caller's business.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

Bilingual SaveDamageNotice(const PrefsDamage& d);
// One line each: the game cannot start, and nothing was changed.
Bilingual SaveOpenFailureNotice(const PrefsOpenFailure& f);
Bilingual SaveFailingNotice();

}  // namespace qv
