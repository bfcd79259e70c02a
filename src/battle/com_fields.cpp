// Controller fields by their names, for the headless driver: printing state and pressing or
// reading scene objects by field name. One table; adding a field here is all it takes.
#include "battle/chara.h"
#include "battle/com.h"

#include <charconv>

namespace qv {

// Builds a map from field names to a kind tag and an untyped pointer, and resolves textual paths
// against it into scene objects. Fields() fills the map on first use and afterwards returns it as
// it stands; FieldObject() splits a path into field, index and child parts, looks the field up and
// casts the pointer back according to its kind. The kind in an entry must therefore match the
// field's real type, because nothing checks it once the type is gone. Entries hold addresses
// rather than values, so a lookup sees whatever the field contains at that moment.
const std::map<std::string, Com::FieldRef, std::less<>>& Com::Fields() {
  // A filled map doubles as the mark that the table is built. Nothing needs refreshing when a
  // field changes, since only its address is stored.
  if (!m_fields.empty()) return m_fields;
  using K = FieldRef::Kind;
  // emplace keeps the first entry when a name occurs twice, so a repeated line with another kind
  // would have no effect.
  auto add = [this](const char* name, K kind, void* p) { m_fields.emplace(name, FieldRef{kind, p}); };
// The key is the identifier itself turned into text, so renaming a field also renames it for the
// driver. QV_F(Bool, _isDead) becomes add("_isDead", K::Bool, &_isDead) with the pointer's type
// erased.
#define QV_F(kind, field) add(#field, K::kind, static_cast<void*>(&field))
  QV_F(Bool, _isInit);
  QV_F(Bool, _isE);
  // This flag holds false until IsIOS() has run once; reading it through the table does not
  // trigger that check.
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
  QV_F(Int64, _lastSaveUserDataTime);
  QV_F(Float, _lastSendTime);
  QV_F(Int64, _lastSendScore);
  QV_F(Int64, _lastSendProgress);
  QV_F(Int32, _showLoadingCount);
  QV_F(Int32, _loadSkipCount);
  QV_F(Bool, _isInitGame);
  QV_F(String, _lastURL);
  QV_F(Int64, _lastRankingTime);
  QV_F(String, _rankingType);
  QV_F(Int64, _lastReviewShowTime);
  QV_F(Object, _rateDialog);
  // For a TextRef the pointer leads to a Ref<Text>, not to a game object; FieldObject() takes the
  // extra step from the text to the object that carries it.
  QV_F(TextRef, _ranking_Loading_txt);
  QV_F(String, _lastShareNotice);
  // Clip has no case in FieldObject(), so this name is found in the table but yields no scene
  // object.
  QV_F(Clip, _prebBgm);
  QV_F(Float, _tapPitch);
  QV_F(Float, _coinPitch);
  QV_F(Float, _lvPitch);
  QV_F(Bool, _is_tapPitch_rev);
  QV_F(Int32, _audioCoin_SEs_i);
  QV_F(Bool, _isInitSnd);
  QV_F(Bool, _isInitSetting);
  QV_F(Object, _CursorTabSkill);
  QV_F(Object, _CursorSkillLvUp);
  QV_F(Object, _CursorTabHome);
  QV_F(Object, _CursorBtnBoss);
  QV_F(Object, _CursorBtnMugen);
  QV_F(Object, _Console);

  QV_F(Object, _Canvas);
  QV_F(Object, _Header);
  QV_F(Object, _UI);
  QV_F(Object, _GamePanel);
  QV_F(Object, _CanvasTab);
  QV_F(Object, _skillPanel);
  QV_F(Object, _teamPanel);
  QV_F(Object, _ShopPanel);
  QV_F(Object, _Mugen);
  QV_F(Object, _Setting);
  QV_F(Object, _Ranking);
  QV_F(Object, _NameSetting);
  QV_F(Object, _logoDefeat);
  QV_F(Object, _DebugConsole);
  QV_F(Object, _CanvasContinue);
  QV_F(Object, _CanvasCancel);
  QV_F(Object, _Celebration);
  QV_F(Object, _Loading);
  QV_F(TextRef, _loading_txt);
  QV_F(Object, _BossWarning);
  QV_F(Object, _BtnBoss);
  QV_F(Object, _BtnRetireBoss);
  QV_F(TextRef, _LimitTimeTxt_txt);
  QV_F(Object, _BtnMugenDungeon);
  QV_F(Object, _BtnMugen_jp);
  QV_F(Object, _BtnMugen_en);
  QV_F(Object, _DrinkAnimeImg);
  QV_F(TextRef, _stageName_txt);
  QV_F(TextRef, _headerCoinTxt);
  QV_F(TextRef, _headerGemTxt);
  QV_F(Object, _BtnTakara);
  QV_F(TransformRef, _BtnDrink_t);
  QV_F(Object, _TakaraMarker);
  QV_F(TextRef, _EnemyHpTxt);
  QV_F(TextRef, _TxtHpHosei);
  QV_F(Object, _BtnOKContinue);
  QV_F(Object, _BtnCancelContinue);
  QV_F(TextRef, _ContinueLimitTxt);
  QV_F(Object, _ContinueInfo_jp);
  QV_F(Object, _ContinueInfo_en);
  QV_F(TextRef, _BtnRetireBossTxt);
  QV_F(Object, _effect2DPanel);
  QV_F(Int32, _ResetRandomMotionCount);
  QV_F(Int32, _hpGaugeAnimeCount);
  QV_F(Int64, _retireCount);
  QV_F(Bool, _isInitContinue);
  QV_F(Float, _lastBossKaihiRate);
  QV_F(Int32, _effectExistCount);
  QV_F(TransformRef, _camera_t);
  // Lists are not registered with QV_F, because that fills in only kind and pointer, while
  // FieldObject() reads a list entry through its element function.
  AddListField("_BtnSkills", _BtnSkills);
  QV_F(Object, _closeBtn);
  QV_F(Object, _hidedTab);
  QV_F(Object, _BtnHome_btn);
  QV_F(Object, _tab_team_btn);
  QV_F(Object, _tab_skill_btn);
  QV_F(Object, _tab_shop_btn);
  QV_F(Object, _tab_ranking_btn);
  QV_F(Object, _BtnSetting);
  QV_F(Object, _BtnShare_btn);
  QV_F(Object, _CanvasWhite);
  QV_F(Object, _BtnCancelMovie);
  // Time away.
  QV_F(Bool, _isSuspended);
  QV_F(Int64, _last_rewardCoin);
  QV_F(Float, _lastCheckLoguboTime);
  QV_F(Bool, _isCanvasContinue);
  QV_F(Object, _yorokobi_gumi);
  QV_F(Object, _dialogLoginBonuse);
  QV_F(Object, _dialogLoginBonuseComp);
  QV_F(String, _notification_channel_id);
  // Advertising.
  QV_F(Bool, _isInitAds);
  QV_F(Bool, _isFailedBanner);
  QV_F(Int64, _lastInitRewardTime);
  QV_F(Int32, _InitReward_count);
  QV_F(Bool, _isRewardLoadAndShow);
  QV_F(Bool, _isNowLoadingIntesttital);
  QV_F(Bool, _isDestroyed_interstital);
  QV_F(Int64, _lastInterstital_time);
  QV_F(Bool, _isInterstitalLoadAndShow);
  QV_F(Bool, _isRewardOK);
  QV_F(Object, _dialog_OnErrorLoad_reward);
  // Coins, gems and boost items (growth/currency_state.h).
  QV_F(Object, _BtnTakara_m);
  QV_F(TextRef, _TxtTakara);
  QV_F(TextRef, _BtnDrink_txt);
  // Shop and gacha, endless dungeon (growth/shop_state.h, growth/mugen_state.h; the panels'
  // balance texts of growth/currency_state.h are bound by these panels).
  QV_F(Int32, _nextGachaRareNo);
  QV_F(Int64, _progressDay);
  QV_F(Bool, _isInitShop);
  QV_F(TransformRef, _shopContent_t);
  QV_F(Object, _shopPanel_Title_jp);
  QV_F(Object, _shopPanel_Title_en);
  QV_F(Object, _BtnMovieShop);
  QV_F(TextRef, _BtnMovie_txt);
  QV_F(TextRef, _shopCoinTxt);
  QV_F(TextRef, _shopGemTxt);
  QV_F(Int64, _priceBaseNowStageCoin);
  QV_F(Bool, _isHideMugenLock);
  QV_F(Bool, _isInitMugen);
  // Registered as a String, so despite sitting among panel objects it cannot be resolved to a
  // scene object.
  QV_F(String, _BtnOk_img);
  QV_F(String, _BtnOk_gray_img);
  QV_F(TransformRef, _ContentMugen);
  QV_F(TextRef, _TxtMugenInfo);
  QV_F(Object, _mugenPanel_Title_jp);
  QV_F(Object, _mugenPanel_Title_en);
  QV_F(Object, _DialogMugen);
  QV_F(TextRef, _mugenCoinTxt);
  QV_F(TextRef, _mugenGemTxt);
  // Team and skills (growth/team_state.h, growth/skill_state.h).
  for (size_t i = 0; i < _teamLen; ++i) {
    // The names are written out because the index is part of the key. There are six of them, so
    // _teamLen must not exceed 6 unless this array grows with it.
    static const char* const kInit[] = {"_init_charas[0]", "_init_charas[1]", "_init_charas[2]",
                                        "_init_charas[3]", "_init_charas[4]", "_init_charas[5]"};
    // Each flag is a separate Bool entry, not an element of a list. FieldObject("_init_charas[2]")
    // strips the brackets, looks for "_init_charas", finds no such key and returns null.
    add(kInit[i], K::Bool, &_init_charas[i]);
  }
  QV_F(Bool, _isInited_InitAutoChara);
  AddListField("_team_auto_t_Array", _team_auto_t_Array);
  QV_F(Object, _teamPanel_Title_jp);
  QV_F(Object, _teamPanel_Title_en);
  QV_F(TextRef, _teamPanel_HeaderTxt);
  QV_F(TextRef, _teamTxtCoin);
  AddListField("_teamPanelBtns", _teamPanelBtns);
  AddListField("_teamPanelBtnTxts", _teamPanelBtnTxts);
  AddListField("_teamPageAllBtns", _teamPageAllBtns);
  AddListField("_teamPageCovers", _teamPageCovers);
  AddListField("_teamPanelIcons", _teamPanelIcons);
  AddListField("_teamPanelNameTxts", _teamPanelNameTxts);
  AddListField("_teamPanelTs", _teamPanelTs);
  QV_F(Int32, _limit_autoTap);
  QV_F(Int32, _limit_powUp);
  QV_F(Int32, _limit_critical);
  QV_F(Int32, _limit_autoSpeedUp);
  QV_F(Int32, _limit_coin);
  QV_F(Object, _SkillFinger);
  AddListField("_BtnSkillBtns", _BtnSkillBtns);
  AddListField("_BtnSkillBtns_t", _BtnSkillBtns_t);
  AddListField("_BtnSkillTxts", _BtnSkillTxts);
  AddListField("_gameSkillBtn_bgs", _gameSkillBtn_bgs);
  QV_F(Object, _skillPanel_Title_jp);
  QV_F(Object, _skillPanel_Title_en);
  QV_F(TextRef, _skillPageTapPow);
  QV_F(TextRef, _skillTxtCoin);
  QV_F(Int64, _skillPanelTapPow);
  AddListField("_skillPanelBtns", _skillPanelBtns);
  AddListField("_skillPanelBtnTxts", _skillPanelBtnTxts);
  AddListField("_skillPageAllBtns", _skillPageAllBtns);
  AddListField("_skillPageCovers", _skillPageCovers);
  AddListField("_skillPanelIcons", _skillPanelIcons);
  AddListField("_skillPanelNameTxts", _skillPanelNameTxts);
  AddListField("_skillPanelTs", _skillPanelTs);
#undef QV_F
  return m_fields;
}

// Takes the path apart from the right: the child path is cut off first, then the index, and what
// remains is the field name. "_teamPanelBtns[2]/Icon" gives the rest "Icon", the index 2 and the
// name "_teamPanelBtns". An unknown name, a kind without an object, an empty reference and a
// missing child all give null, so the caller cannot tell them apart.
GameObject* Com::FieldObject(std::string_view name) {
  // "field", "field[i]", and either followed by "/child/path".
  std::string_view rest;
  // Only the first slash splits, so "_UI/a/b" passes "a/b" on whole. Cutting here first also keeps
  // a bracket in a child's name from being read as a list index.
  if (size_t slash = name.find('/'); slash != std::string_view::npos) {
    rest = name.substr(slash + 1);
    name = name.substr(0, slash);
  }
  // -1 stands for no index given. It cannot collide with a parsed one, because signs are rejected
  // below.
  long index = -1;
  // back() is reached only after a bracket was found, so the name is not empty at that point.
  if (size_t open = name.find('['); open != std::string_view::npos && name.back() == ']') {
    // The length leaves out both brackets: in "f[12]" open is 1 and the size 5, so 5 - 1 - 2 = 2
    // characters are taken, "12".
    std::string digits(name.substr(open + 1, name.size() - open - 2));
    // from_chars would accept a minus sign and stop quietly at the first other character, so
    // "[-1]" and "[2x]" have to be refused beforehand, as is "[]".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (r.ec != std::errc()) return nullptr;  // too large for any list
    name = name.substr(0, open);
  }
  auto& f = Fields();
  // The map's transparent comparison lets the string_view be looked up directly, without building
  // a string.
  auto it = f.find(name);
  if (it == f.end()) return nullptr;
  using K = FieldRef::Kind;
  GameObject* o = nullptr;
  const FieldRef& r = it->second;
  if (index >= 0) {
    // An index is accepted for lists alone; a list named without an index ends in the default case
    // below and gives null too.
    if (r.kind != K::ObjectList) return nullptr;
    o = r.element(static_cast<size_t>(index));
  } else {
    switch (r.kind) {
      case K::Object: o = static_cast<Ref<GameObject>*>(r.p)->get(); break;
      case K::TextRef:
        // An empty reference leaves o null, which the check after the switch passes on to the
        // caller.
        if (Text* t = static_cast<Ref<Text>*>(r.p)->get()) o = t->gameObject();
        break;
      case K::TransformRef:
        if (Transform* t = static_cast<Ref<Transform>*>(r.p)->get()) o = t->gameObject();
        break;
      case K::ComponentRef:
        if (Component* c = static_cast<Ref<Component>*>(r.p)->get()) o = c->gameObject();
        break;
      // Numbers, flags, strings and clips end here, as they have no object to return.
      default: return nullptr;
    }
  }
  // A trailing slash leaves rest empty, so "_UI/" means the same as "_UI".
  if (!o || rest.empty()) return o;
  Transform* t = o->transform().Find(rest);
  return t ? t->gameObject() : nullptr;
}

}  // namespace qv
