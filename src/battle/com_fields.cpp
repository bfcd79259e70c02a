// Controller fields by their names, for the headless driver: printing state and pressing or
// reading scene objects by field name. One table; adding a field here is all it takes.
#include "battle/chara.h"
#include "battle/com.h"

namespace qv {

const std::map<std::string, Com::FieldRef, std::less<>>& Com::Fields() {
  if (!m_fields.empty()) return m_fields;
  using K = FieldRef::Kind;
  auto add = [this](const char* name, K kind, void* p) { m_fields.emplace(name, FieldRef{kind, p}); };
#define QV_F(kind, field) add(#field, K::kind, static_cast<void*>(&field))
  QV_F(Bool, _isInit);
  QV_F(Bool, _isE);
  QV_F(Bool, _isIOS);
  QV_F(String, _state);
  QV_F(String, _state2);
  QV_F(Bool, _isPauseGame);
  QV_F(Bool, _isDead);
  QV_F(Bool, _isBoss);
  QV_F(Bool, _isMugen);
  QV_F(Int64, _mugenStageNo);
  QV_F(Bool, _isOpEnemy);
  QV_F(Bool, _isBootEnemy);
  QV_F(Int32, _nowBootEnemyCount);
  QV_F(Bool, _isWarning);
  QV_F(Bool, _isBossYoin);
  QV_F(Bool, _isShowedBoss);
  QV_F(Float, _enemyDifficulty);
  QV_F(Float, _nowEnemyKaihiRate);
  QV_F(Int64, _gensuiHp);
  QV_F(Int32, _bossTime);
  QV_F(Int32, _continueTime);
  QV_F(Int64, _nowTapCount);
  QV_F(Float, _atkRate);
  QV_F(Float, _criticalRate);
  QV_F(Float, _criticalAddRate);
  QV_F(Float, _coinAtkRate);
  QV_F(Float, _autoSpeedRate);
  QV_F(Int64, _appStartTime);
  QV_F(Int32, _showLoadingCount);
  QV_F(Int32, _loadSkipCount);
  QV_F(Bool, _isInitGame);
  QV_F(String, _nowBGM);

  QV_F(Object, _Canvas);
  QV_F(Object, _Header);
  QV_F(Object, _GameUI);
  QV_F(Object, _GamePanel);
  QV_F(Object, _TabBar);
  QV_F(Object, _SkillPanel);
  QV_F(Object, _TeamPanel);
  QV_F(Object, _ShopPanel);
  QV_F(Object, _MugenPanel);
  QV_F(Object, _SettingPanel);
  QV_F(Object, _RankingPanel);
  QV_F(Object, _NameSettingPanel);
  QV_F(Object, _DefeatLogo);
  QV_F(Object, _DebugConsole);
  QV_F(Object, _CanvasContinue);
  QV_F(Object, _CanvasCancel);
  QV_F(Object, _Celebration);
  QV_F(Object, _Loading);
  QV_F(TextRef, _LoadingTxt);
  QV_F(Object, _BossWarning);
  QV_F(Object, _BtnBoss);
  QV_F(Object, _BtnRetireBoss);
  QV_F(TextRef, _LimitTimeTxt_txt);
  QV_F(Object, _BtnMugen);
  QV_F(Object, _BtnMugen_jp);
  QV_F(Object, _BtnMugen_en);
  QV_F(Object, _DrinkAnimeImg);
  QV_F(TextRef, _stageName_txt);
  QV_F(TextRef, _headerCoinTxt);
  QV_F(TextRef, _headerGemTxt);
  QV_F(Object, _BtnSkill0);
#undef QV_F
  return m_fields;
}

GameObject* Com::FieldObject(std::string_view name) {
  auto& f = Fields();
  auto it = f.find(name);
  if (it == f.end()) return nullptr;
  if (it->second.kind == FieldRef::Kind::Object) return static_cast<Ref<GameObject>*>(it->second.p)->get();
  if (it->second.kind == FieldRef::Kind::TextRef) {
    Text* t = static_cast<Ref<Text>*>(it->second.p)->get();
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace qv
