// Sound cues and music tracks. There is no audio layer yet: each cue is recorded (the last one
// and a count per cue) so that screens and tests can see what would have played, and nothing is
// heard. The sound subsystem replaces these bodies.
#include "battle/com.h"

namespace qv {

#define QV_DEFINE_SE(name)            \
  void Com::name(bool /*flag*/) {     \
    _lastSE = #name;                  \
    ++_seCounts[#name];               \
  }
QV_SE_CUES(QV_DEFINE_SE)
#undef QV_DEFINE_SE

#define QV_DEFINE_BGM(name) \
  void Com::name(bool /*isForce*/) { _nowBGM = #name; }
QV_BGM_TRACKS(QV_DEFINE_BGM)
#undef QV_DEFINE_BGM

void Com::StopSE() { _lastSE.clear(); }
void Com::SetBGM_shop() { BGM_shop(false); }

}  // namespace qv
