// Temporary: start-up calls while the battle files wait for the dialog kit (removed on merge).
#include "battle/com.h"
namespace qv {
void Com::UpdateStageNo(int64_t, int64_t, bool) {}
void Com::InitBtn() {}
void Com::NextEnemy(Action callBack0, int64_t, bool) { if (callBack0) callBack0(); }
void Com::InitTap() {}
void Com::Update_BtnRetireBoss() {}
}  // namespace qv
