// Every sound cue and music track of the game, one X-macro entry each. The controller has one
// operation per entry, named after its clip; other subsystems ask for a sound by that name.
#pragma once

#define QV_SE_CUES(X)                                                                          \
  X(SE_KO) X(SE_VO_go) X(SE_bom) X(SE_bossDefeat) X(SE_bossStart) X(SE_boss_start)            \
  X(SE_btnAll) X(SE_btn_cancel) X(SE_btn_gacha) X(SE_btn_gem) X(SE_btn_movie) X(SE_btn)       \
  X(SE_coin_gacya) X(SE_coin) X(SE_continueOff) X(SE_continueOn) X(SE_continue)               \
  X(SE_countDown) X(SE_deadBoss) X(SE_defeat1) X(SE_dialogInfo_donpahu) X(SE_drink)           \
  X(SE_error) X(SE_firstBoot) X(SE_firstGet_girl_oh) X(SE_gachaOpen) X(SE_gachaStart)         \
  X(SE_gacha_pre) X(SE_gacha_syarara) X(SE_gacha_zone) X(SE_gameOver) X(SE_gameoveraRapa)     \
  X(SE_gensui) X(SE_hit) X(SE_hiyoko) X(SE_horagai) X(SE_itemGet) X(SE_kirakira)              \
  X(SE_kyoukai) X(SE_loguboVO) X(SE_logubo) X(SE_lvUP) X(SE_oo_girl) X(SE_parry) X(SE_retire) \
  X(SE_shoot) X(SE_skillSpeed2) X(SE_skillSpeed) X(SE_tab) X(SE_takaraOpen) X(SE_teen)        \
  X(SE_zakoDead) X(SE_zakuzakuStart)

#define QV_BGM_TRACKS(X) \
  X(BGM_AI) X(BGM_boss) X(BGM_continue) X(BGM_gacha) X(BGM_game) X(BGM_mugen) X(BGM_ranking) X(BGM_shop) X(BGM_zako)
