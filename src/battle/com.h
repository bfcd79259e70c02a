// Com: the game controller. One instance per main scene (reachable as Com::_this) owns all game
// state and runs every subsystem. This header is the index: each subsystem's fields live in its
// own state struct, and each group of operations below names the file that defines it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "absence/absence_state.h"
#include "ads/ads_state.h"
#include "battle/battle_state.h"
#include "battle/core_state.h"
#include "battle/save_state.h"
#include "core/save_keys.h"
#include "core/settings.h"
#include "core/timers.h"
#include "growth/currency_state.h"
#include "growth/mugen_state.h"
#include "growth/shop_state.h"
#include "growth/skill_state.h"
#include "growth/team_state.h"
#include "online/online_state.h"
#include "online/web_state.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "presentation/dialog_state.h"
#include "presentation/feedback_state.h"
#include "presentation/figure_state.h"
#include "presentation/hit_feedback.h"
#include "presentation/setting_state.h"
#include "presentation/sound_cue_list.h"
#include "presentation/sound_state.h"
#include "presentation/tab_state.h"
#include "presentation/toolbox_state.h"
#include "presentation/tutorial_state.h"

namespace qv {

class AddUpdate;
class Animation;
class MeshRenderer;
class PrefsStore;
class Rigidbody;
struct AnimClip;
struct SaveImage;

using Action = std::function<void()>;

class Com final : public Component,
                  public SaveKeys,
                  public CoreState,
                  public SaveState,
                  public BattleState,
                  public DialogState,
                  public CurrencyState,
                  public ShopState,
                  public MugenState,
                  public TeamState,
                  public SkillState,
                  public FeedbackState,
                  public FigureState,
                  public TabState,
                  public ToolboxState,
                  public AbsenceState,
                  public AdsState,
                  public OnlineState,
                  public WebState,
                  public SoundState,
                  public SettingState,
                  public TutorialState {
 public:
  static inline Com* _this = nullptr;

  explicit Com(const Settings& settings) : _settings(settings) {}
  ~Com() override;
  std::unique_ptr<Component> Clone() const override { return nullptr; }  // never a template
  void Start() override;  // the main scene's start-up sequence (battle/startup.cpp)
  void OnDestroy() override;

  const Settings& _settings;  // build settings (titles, server, tokens, addresses)

  // --- Save store layer (battle/save_store.cpp) -------------------------------------------
#include "battle/save_store_ops.inc"

  // --- Formatting, clocks, random picks, flags (battle/com_format.cpp) -------------------
#include "battle/com_format_ops.inc"

  // --- Frame timers (battle/com_timers.cpp) ------------------------------------------------
#include "battle/com_timers_ops.inc"

  // --- Start-up and screens (battle/startup.cpp) ------------------------------------------
#include "battle/startup_ops.inc"

  // --- Play days (absence/play_days.cpp) --------------------------------------------------
#include "absence/play_days_ops.inc"

  // --- Loading panel (battle/loading.cpp) -------------------------------------------------
#include "battle/loading_ops.inc"

  // --- Stages and enemies (battle/stage.cpp) -----------------------------------------------
#include "battle/stage_ops.inc"

  // --- Tap attack and damage (battle/damage.cpp) -------------------------------------------
#include "battle/damage_ops.inc"

  // --- Enemy defeat and stage advance (battle/defeat.cpp, battle/next_enemy.cpp) ------------
#include "battle/defeat_ops.inc"

  // --- Boss battle (battle/boss.cpp) -------------------------------------------------------
#include "battle/boss_ops.inc"

  // --- Tabs, panels and main buttons (presentation/tabs.cpp; InitBtn in battle/boss.cpp) -----
#include "presentation/tabs_ops.inc"

  // --- Floating texts and counters (presentation/floating_text.cpp) ------------------------
#include "presentation/floating_text_ops.inc"

  // --- Effects and screen helpers (presentation/effects.cpp) -------------------------------
#include "presentation/effects_ops.inc"

  // --- The feel of a hit (presentation/hit_feedback.cpp) ------------------------------------
#include "presentation/hit_feedback_ops.inc"

  // --- Sound cues and music (presentation/sound_*.cpp) ------------------------------------
#include "presentation/sound_ops.inc"

  // --- Tutorial cursors and the first help (presentation/tutorial.cpp) --------------------
#include "presentation/tutorial_ops.inc"

  // --- Settings panel (presentation/setting*.cpp) -----------------------------------------
#include "presentation/setting_ops.inc"

  // --- Resource toolbox (presentation/toolbox.cpp) -----------------------------------------
#include "presentation/toolbox_ops.inc"

  // --- Dialogs and text input (presentation/dialogs*.cpp) ----------------------------------
#include "presentation/dialog_ops.inc"

  // --- Figures and motion (presentation/avatar.cpp, presentation/motion.cpp) ---------------
#include "presentation/figure_ops.inc"

  // --- Coins, gems and boost items (growth/currency*.cpp) ----------------------------------
#include "growth/currency_ops.inc"

  // --- Shop and gacha (growth/shop*.cpp) ----------------------------------------------------
#include "growth/shop_ops.inc"

  // --- Endless dungeon and scrolling lists (growth/mugen*.cpp, growth/scroll_panel.cpp) -----
#include "growth/mugen_ops.inc"

  // --- Offline earnings and notifications (absence/offline_*.cpp, notifications.cpp) -------
#include "absence/absence_ops.inc"

  // --- Advertising (ads/*.cpp) -------------------------------------------------------------
#include "ads/ads_ops.inc"

  // --- Team (growth/team*.cpp, level_purchase.cpp) and skills (growth/skill*.cpp) ----------
#include "growth/skill_ops.inc"
#include "growth/team_ops.inc"

  // --- Requests, uploads and ranking (online/*.cpp) ----------------------------------------
#include "online/online_ops.inc"

  // --- Web pages and the ranking screen (online/web_*.cpp, online/ranking_screen.cpp) --------
#include "online/web_ops.inc"

  // --- Sharing, rating and the bug mail (online/share.cpp, rating.cpp, contact.cpp) --------
#include "online/share_ops.inc"

  // --- Driver access: fields by their names (battle/com_fields.cpp) ------------------------
#include "battle/com_fields_ops.inc"

 private:
  std::map<std::string, FieldRef, std::less<>> m_fields;
};

}  // namespace qv
