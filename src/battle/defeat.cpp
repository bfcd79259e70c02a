// Enemy defeat: the throw, the treasure, statistics, boss bookkeeping, goal rewards, the stage
// counter, and the call for the next enemy.
#include "battle/chara.h"
#include "battle/com.h"
#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/shortcuts.h"
#include "presentation/ragdoll.h"

namespace qv {

namespace {
// Settles one defeat in a single pass and leaves the follow-up to timers. EnemyDead reads the
// stage number first, books counters, treasure and gems for that stage, and then splits into an
// ordinary path, with a countdown text or a one-time hint, and a boss path with its reward
// dialogs. The stored stage moves on at the very end, and the timer set just before that calls
// NextEnemy, which by then reads the new stage. The enemy's _isDead flag keeps a second call from
// paying again.
std::string BossesToGoText(bool en, int64_t n, const std::string& num) {
  if (en)
    return "<size=13><color=#FFF><color=#FF0>" + num + "</color> " + (n > 1 ? "enemies" : "enemy") +
           " until\nnext boss appears!</color></size>";
  return "<size=13><color=#FFF>　あと<color=#FF0>" + num + "</color>体でボス！</color></size>";
}

}  // namespace

// With isRemoveOnly the enemy is only cleared from view: its position is reset, and no reward,
// stage advance or next enemy follows. Otherwise the full defeat runs, at most once until the next
// entrance clears _isDead.
void Com::EnemyDead(bool isRemoveOnly) {
  Chara* enemy = _nowEnemy.get();
  if (!enemy) return;
  Transform* et = &enemy->transform();
  // 1.
  Update_TxtHpHosei("");
  StopAllCoinSE();
  if (GameObject* b = _BtnRetireBoss.get()) b->SetActive(false);
  ++_ResetRandomMotionCount;
  // 2.
  if (isRemoveOnly) {
    ClearCountDown();
    if (Text* t = _EnemyHpTxt.get()) t->text.clear();
    SetGauge(_EnemyHpGauge.get(), 0);
    DOKill(et);
    et->SetPosition({0, -1.1f, 10.2f});
    return;
  }
  // 3.
  if (enemy->_isDead) return;
  // The coins, counters, rewards and the stage advance of one defeat, together.
  SaveBatch batch(*this);
  DOKill(enemy->gameObject());
  // 4.
  int64_t s = LoadLocalInt(_stageNo_str, 0);
  int64_t m = _mugenStageNo;
  // 5.
  int64_t advance;
  // A boss always moves the stage on by 1. An ordinary enemy does so only while _waitBossStage_str
  // is below 1; otherwise advance stays 0 and the same stage is played again.
  if (_isBoss || LoadLocalInt(_waitBossStage_str, 0) < 1) {
    Check_Dialog_MugenOpen(s);
    advance = 1;
  } else {
    Check_ShowDialog_HintShop(s);
    advance = 0;
  }
  // 6. - 7.
  if (_isMugen) {
    // The stages jumped over are added up, then s becomes the stage really fought. With a stored
    // stage of 120 and m at 150, 30 is added and the rewards below are reckoned for stage 150.
    AddLocal(_SkipClass_str, m - s);
    s = m;
  }
  // The value lives on in m for the last step. The member must be cleared before UpdateStageNo,
  // which would otherwise put the old number in the stage label.
  _mugenStageNo = -1;
  // 8.
  if (_stageData && (_stageData->_isTakara || _stageData->_isJuel)) {
    // A _isJuel stage gives 2 items, a _isTakara stage 1; if both flags are set, 2 wins. The total
    // further down still grows by 1 per defeat, whatever k is.
    int64_t k = _stageData->_isJuel ? 2 : 1;
    AddLocal(_boostItem1_str, k);
    if (GameObject* marker = _TakaraMarker.get()) marker->SetActive(true);
    if (GameObject* btn = _BtnTakara.get())
      DOPunchScale(&btn->transform(), Vec3::One() * static_cast<float>(k), 0.7f, 10, 1);
    // Tested before the total is raised, so the notice appears with the first treasure only.
    if (LoadLocalInt(_totalTakaraCount_str, 0) < 1) showDialog_Notice_Takarabako();
    AddLocal(_totalTakaraCount_str, 1);
    int x = 0;
    if (Transform* drink = _BtnDrink_t.get()) x = static_cast<int>(drink->LocalPosition().x);
    AddAnimeMoveTxt("<size=14><color=#FF0><sprite=3>+" + std::to_string(k) + "</color></size>", x, 0, 50, 3);
    SE_itemGet();
    SE_hiyoko();
    UpdateTakaraBtn();
  }
  // 9.
  StopEnemyMovers();
  // 10.
  ClearCountDown();
  enemy->_isDead = true;
  if (_stageData) _stageData->_isDmgYureOff = false;
  // 11.
  if (LoadLocalInt(_maxClearStage_str, 0) < s) SaveLocalInt(_maxClearStage_str, s);
  // 12. Thrown up and away: vehicles and figures without bodies of their own as a whole, the
  // others by their ragdoll, the hips flung and the limbs swinging at their joints.
  DOKill(et);
  // This m is the model and hides the stage number m inside the block; the last step uses the
  // outer one again.
  if (GameObject* m = enemy->_m.get()) {
    engine().tweens.Kill(m);
    if (RagdollController* r = enemy->_RagdollController.get()) r->SetRagdoll(true, true);
    // The animation is switched off so that its clips do not write bone poses against the physics.
    if (Animation* a = enemy->_anime.get()) a->SetEnabled(false);
    bool whole = false;
    for (const char* k : {"HeriAoi", "girlHeadBear", "RoadRoller", "PanzyanTamanori", "AoiRideChicken", "BearGirl"})
      whole = whole || enemy->_path.find(k) != std::string::npos;
    // The search starts at the model's children, so a Rigidbody on the model's own root does not
    // count as a body of its parts. Inactive objects are searched too.
    Rigidbody* own = nullptr;
    for (int i = 0; i < m->transform().ChildCount() && !own; ++i)
      own = m->transform().GetChild(i)->gameObject()->GetComponentInChildren<Rigidbody>(true);
    // Without bodies in its parts the figure could not fly, so the root gets one, reusing what is
    // there. Acceleration mode makes the push independent of mass.
    if (whole || !own) {
      auto* rb = m->GetComponent<Rigidbody>();
      if (!rb) rb = m->AddComponent<Rigidbody>();
      rb->isKinematic = false;
      rb->mass = 1;
      rb->drag = 0;
      rb->angularDrag = 0;
      rb->AddForce({0, 1200, 2500}, Rigidbody::ForceMode::Acceleration);
      rb->AddRelativeTorque({100 * Rad(-360, 360), 100 * Rad(-360, 360), 100 * Rad(-360, 360)},
                            Rigidbody::ForceMode::Acceleration);
    }
    // This push also runs after a whole throw if the hip has a body. It has the same direction at
    // 80 percent of the strength: 960 of 1200 up and 2000 of 2500 away.
    if (Transform* hip = enemy->_hip_t.get())
      if (auto* hb = hip->gameObject()->GetComponent<Rigidbody>()) {
        hb->isKinematic = false;
        hb->AddForce({0, 960, 2000}, Rigidbody::ForceMode::Acceleration);
      }
    ThrowInSight(m);
  }
  // 13.
  AddLocal(_defeatedEnemy_str, 1);
  if (!_isBoss) {
    // 14.1
    int64_t n = 9 - (s % 10);
    if (s % 10 != 9) {
      AddAnimeMoveTxt(BossesToGoText(_isE, n, AddComma(n)),
                      {.y = 150, .ty = 150, .sec = 2.5f, .lineSpacing = -10, .isGameAnimeTxt = true});
    } else if (LoadLocalInt(_waitBossStage_str, 0) > 0) {
      AddAnimeMoveTxt(_isE ? "<size=13><color=#FFF>Boss rematch with\nBOSS button</color></size>"
                           : "<size=13><color=#FFF>BOSSボタンで\n再戦できるよ</color></size>",
                      0, 0, 50, 3, -10, nullptr, true);
    }
    // 14.2
    std::string_view hintKey;
    // img doubles as the sign that a hint was chosen. At most one hint appears per defeat: at
    // stage 1150 with neither seen, the status hint comes now and the hit rate hint waits for a
    // later defeat.
    const char* img = nullptr;
    std::string msg;
    if (s > 200) {
      if (LoadLocalInt(_hint_status_str, 0) < 1) {
        hintKey = _hint_status_str;
        img = "Img_status";
        msg = _isE ? "You can see various\n<color=#FF0>Status</color> from the setting of the upper right gear.\n\n"
                     "Check your goals from time to time!"
                   : "右上歯車の設定から色んな\n<color=#FF0>ステータス</color>を見れるよ。\n\n"
                     "自分なりの目標をときどき確認しよう！";
      } else if (s >= 1101 && LoadLocalInt(_hint_hitRate_str, 0) < 1) {
        hintKey = _hint_hitRate_str;
        img = "Img_hitRate";
        msg = _isE ? "For bosses with a high parry rate and cannot be hit, raise the <color=#FF0>hit rate</color> at "
                     "the shop and challenge!"
                   : "回避率が高くて、攻撃が当たらないボスには、ショップで<color=#FF0>命中率</color>を上げていどもう！";
      }
    }
    if (img) {
      // The mark is stored as the hint is shown, so it does not return. The hint takes the place
      // of the hit effect and the defeat sounds.
      AddLocal(hintKey, 1);
      ShowDialog(msg, nullptr, img, 0.8f, -1, true);
    } else {
      // 14.3
      if (GameObject* fx = AddChild("Effect/CFX4 Magic Hit", nullptr, et->Position() + Vec3{0, 0.9f, 0}, {})) {
        SetLayer3D(&fx->transform());
        fx->transform().SetLocalScale(fx->transform().LocalScale() * 0.5f);
      }
      if (_state == "game") {
        SE_defeat1();
        SE_zakoDead();
      }
    }
  } else {
    // 15.1
    SaveTapCount();
    _bgmTimeDic.clear();
    // Stays set through the pause after the boss; the timer at the end clears it just before
    // calling NextEnemy.
    _isBossYoin = true;
    // 15.2
    if (!isMaxKaihiRate(s)) AddLocal(_enemyBossKaihiLv_str, _isMugen ? 2 : 1);
    // 15.3
    if (!_isMugen || _isShowedBoss) AddLocal(_realBossStage_str, 1);
    _isShowedBoss = false;
    // 15.4
    AddLocal(_allClearBossStage_str, 1);
    // 15.5
    if (GameObject* fx = AddChild("Effect/CFX4 Magic Hit", nullptr, et->Position() + Vec3{0, 0.9f, 0}, {})) {
      SetLayer3D(&fx->transform());
      fx->transform().SetLocalScale(fx->transform().LocalScale() * 0.5f);
    }
    if (Transform* cam = _camera_t.get()) DOShakePosition(cam, 1, 1.0f, 20, 180, true);
    HitStop(enemy->_m.get());
    DefeatBoss();
    SE_KO();
    if (_state == "game") {
      SE_deadBoss();
      SE_btnAll();
      StopBGM();
    }
    // 15.6 The first boss's gem is given with the defeat, in its batch: given with the dialog
    // 2.5 s later, a process ended in between would have lost it for good.
    if (s == 10) {
      AddGem(1, 0);
      SetTimeout(
          [this] {
            BGM_gacha(false);
            _isSE_Donpahu = true;
            std::string msg =
                _isE ? "<color=#FF0>Congratulations!</color>\n<size=50>on defeating the boss for the first "
                       "time!\n\n<sprite=0>x1\npresent!</size>\n<size=40>・You can power up at the "
                       "shop!</size>"
                     : "<color=#FF0>ボス初撃破\n おめでとう！</color>\n\n<size=50><sprite=0>x1\n "
                       "プレゼント！</size>\n<size=35>※ショップでパワーアップできるよ！</size>";
            ShowDialog(
                "<size=70>" + msg + "</size>", [this] { BGM_AI(false); }, "Img_gem", 0.8f, -1, true);
          },
          2.5f);
    } else if (s == 20) {
      SetTimeout([this] { showDialog_Notice_Houchi(); }, 2.0f);
    } else if (s == 50) {
      SetTimeout([this] { showDialog_Notice_Ranking(); }, 2.5f);
    }
    // 15.7
    auto goal = checkClearRewardStage(s, true);
    // g is the goal just reached and next the one after it; values below 1 mean there is none.
    // Stage 100 gets neither gem nor dialog from this step.
    int64_t g = goal[0], next = goal[1];
    if (g >= 1 && s != 100) {
      AddGem(1, 0);
      // Only the dialog waits; the gem is already booked. Closing it opens the next goal, and the
      // usual music returns when the last dialog of the chain closes.
      SetTimeout(
          [this, g, next] {
            BGM_gacha(false);
            _isSE_Donpahu = true;
            std::string n = AddComma(g);
            std::string msg = _isE ? "<color=#FF0>Congratulations!</color>\n\n<size=50>on clearing Stage\n" + n +
                                         "!\n\n<sprite=0>x1\n\npresent!</size>"
                                   : "<color=#FF0>ステージ\n" + n +
                                         "クリア\n おめでとう！</color>\n\n<size=50><sprite=0>x1\n\n "
                                         "プレゼント！</size>\n";
            ShowDialog(
                "<size=70>" + msg + "</size>",
                [this, next] {
                  if (next < 1) {
                    BGM_AI(false);
                    return;
                  }
                  std::string mm = AddComma(next);
                  std::string nextMsg =
                      _isE ? "<color=#FFF>Next goal!</color>\n\nStage\n<color=#FF0>" + mm + "!</color>"
                           : "<color=#FFF>次のゴール</color>\n\nステージ\n<color=#FF0>" + mm + "!</color>\n";
                  ShowDialog(
                      "<size=70>" + nextMsg + "</size>", [this] { BGM_AI(false); }, "Img_flag", 0.4f, -1, true);
                },
                "Img_gem", 0.8f, -1, true);
          },
          2.5f);
    }
  }
  // 16.1
  SetTimeout([this] { AddChild("Effect/CFX2_PickupHeart", nullptr, {}, {}); }, 1.0f);
  // 16.2
  int32_t c = _nowBootEnemyCount;
  // Copied because NextEnemy recomputes _isBoss, so the timer must not depend on the member's
  // later value.
  bool wasBoss = _isBoss;
  SetTimeout(
      [this, c, wasBoss, s] {
        if (_nowBootEnemyCount != c) return;
        if (wasBoss) {
          CheckAndroidRateDialog(false, s);
          _isBossYoin = false;
        }
        NextEnemy(nullptr, -1, false);
      },
      wasBoss ? 3.0f : 2.0f);
  // 16.3
  AnimeCoin(_isBoss, s, [] {});
  // 16.4
  UpdateStageNo(advance, m + 1, true);
}

}  // namespace qv
