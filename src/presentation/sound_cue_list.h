// Every sound cue and music track of the game, one X-macro entry each. The controller has one
// operation per entry, named after its clip; other subsystems ask for a sound by that name.
// Ordinary and battle cues are X(operation, clip field).
#pragma once

// The lists are laid out by hand, several entries a line.
// clang-format off
// Played once on the effects source, always.
#define QV_SE_ORDINARY(X)                                                                         \
  X(SE_btn, _SE_btn) X(SE_btn_cancel, _SE_btn_cancel) X(SE_btn_gem, _SE_btn_gem)                   \
  X(SE_btn_gacha, _SE_btn_gacha) X(SE_btn_movie, _SE_btn_movie) X(SE_btnAll, _SE_btnAll)           \
  X(SE_error, _SE_error) X(SE_dialogInfo_donpahu, _SE_dialogInfo_donpahu)                          \
  X(SE_firstGet_girl_oh, _SE_firstGet_girl_oh) X(SE_oo_girl, _SE_oo_girl)                          \
  X(SE_firstBoot, _SE_firstBoot) X(SE_kirakira, _SE_kirakira) X(SE_teen, _SE_teen)                 \
  X(SE_countDown, _SE_countDown) X(SE_gachaOpen, _SE_gachaOpen) X(SE_takaraOpen, _SE_takaraOpen)   \
  X(SE_gachaStart, _SE_gachaStart) X(SE_logubo, _SE_logubo) X(SE_loguboVO, _SE_loguboVO)           \
  X(SE_gacha_pre, _SE_gacha_pre) X(SE_VO_go, _SE_VO_go) X(SE_gensui, _SE_gensui)                   \
  X(SE_continueOn, _SE_continueOn) X(SE_continueOff, _SE_continueOff)                              \
  X(SE_zakuzakuStart, _SE_zakuzakuStart) X(SE_bossDefeat, _SE_bossDefeat)                          \
  X(SE_skillSpeed, _SE_skillSpeed) X(SE_skillSpeed2, _SE_skillSpeed2) X(SE_drink, _SE_drink)       \
  X(SE_coin_gacya, _SE_coin_gacya) X(SE_bom, _SE_bom) X(SE_parry, _SE_parry)                       \
  X(SE_defeat1, _SE_defeat1) X(SE_zakoDead, _SE_zakoDead) X(SE_gacha_zone, _SE_gacya_zone)         \
  X(SE_gacha_syarara, _SE_syarara)

// Played once on the effects source, only while the battle screen is in front.
#define QV_SE_BATTLE(X)                                                                           \
  X(SE_continue, _SE_continue) X(SE_retire, _SE_retire) X(SE_itemGet, _SE_itemGet)                 \
  X(SE_hiyoko, _SE_hiyoko) X(SE_KO, _SE_KO) X(SE_deadBoss, _SE_deadBoss) X(SE_gameOver, _SE_gameOver) \
  X(SE_boss_start, _SE_boss_start) X(SE_bossStart, _SE_bossStart) X(SE_horagai, _SE_horagai)       \
  X(SE_kyoukai, _SE_kyoukai) X(SE_gameoveraRapa, _SE_gameoveraRapa)

// Cues with rules of their own (sound_cues.cpp).
#define QV_SE_SPECIAL(X) X(SE_hit) X(SE_shoot) X(SE_tab) X(SE_coin) X(SE_lvUP)

#define QV_BGM_TRACKS(X) \
  X(BGM_AI) X(BGM_boss) X(BGM_continue) X(BGM_gacha) X(BGM_game) X(BGM_mugen) X(BGM_ranking) X(BGM_shop) X(BGM_zako)
// clang-format on
