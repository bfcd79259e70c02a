// Operations that start-up calls and whose subsystems are not built yet. Each does the least
// that keeps the start-up flow true to what the game has today: nothing is faked as done (no
// upload reported as sent, no reward granted); where the real operation would hand control on
// through a callback, the callback runs so that the game continues.
// Each subsystem replaces its entry here when it lands.
#include "battle/chara.h"
#include "battle/com.h"
#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/log.h"

namespace qv {


// Advertising: no ad layer yet, so no ad is ever loaded or shown.
void Com::InitAds(bool /*isFirstBoot*/) {}
void Com::ResetAdFlags() {}
void Com::ResetLastInterstitialTime() {}
void Com::ShowInterstitialNoInterval() {}

// The ranking screen and the web view: not built yet; nothing opens.
void Com::ShowRanking(std::string_view) {}
void Com::EndWebView() {}
void Com::ShowWebView(std::string_view) {}
// Sharing, the privacy page, the rating page, the bug mail, opening an address and cancelling
// notifications: their subsystems are not built yet; each is logged and opens nothing.
void Com::ShowPrivacyPolicy() { LogLine("ShowPrivacyPolicy: no web view yet, nothing opened"); }
void Com::GetURLRate() { LogLine("GetURLRate: no store page service yet, nothing opened"); }
void Com::MailTo() { LogLine("MailTo: no mail service yet, nothing sent"); }
void Com::RemoveAllNotifications() {}
void Com::Application_OpenURL(std::string_view url) {
  LogLine("Application_OpenURL: no address service yet, not opened: " + std::string(url));
}
// Offline earnings: without a return reward the video-cancel button just brings the game back.
void Com::GetResumeBonus_ShowGame() {
  SetActive(_CanvasCancel, false);
  ShowGame();
}
void Com::Share() {}

// Local notifications: none are scheduled, so there is nothing to set up.
void Com::InitLocalNotifications() {}

// Uploads: no request layer yet; nothing is sent, and the log says so once per call.
void Com::SaveUserData(Action callBack) {
  LogLine("SaveUserData: no request layer yet, nothing sent");
  (void)callBack;  // the real upload calls back only after the server answered
}

// Offline earnings: nothing is paid yet; the check ends at once, as it does when there was no
// absence to pay for, and hands on to the game.
void Com::SetLastReturnRewardCheckTime() {}
void Com::ShowResumeBonuse(Action callBack) {
  EndLoading();
  if (callBack) callBack();
}

// Name page: there is no web view yet, so it closes at once (on the next frame, as a real page
// would close after showing).
void Com::showNameSettingWebView(Action onClose) { SetTimeout(std::move(onClose), 0); }


// Avatar composition: the look is chosen and the figure's template placed; weapons, head and
// body items, colours and satellites come with the avatar builder.
void Com::ChangeEnemyAvatar() {
  ++_nowBootEnemyCount;
  Chara* enemy = _nowEnemy.get();
  if (!enemy) return;
  Transform& et = enemy->transform();
  for (int i = et.ChildCount() - 1; i >= 0; --i) et.GetChild(i)->gameObject()->Destroy();
  int64_t n = _mugenStageNo >= 1 ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  _stageData = GetNowStageEnemy(n);
  const std::string& name = _stageData->_path;
  const std::string& body = _stageData->_body_path;
  bool big = false;
  for (const char* k : {"Cattle", "bear", "Elephant", "Giraffe", "HippopotamusLowPoly", "Zebra"})
    big = big || (!body.empty() && body.find(k) != std::string::npos);
  bool far = false;
  for (const char* k : {"Brown_bear", "Elephant", "Giraffe", "HippopotamusLowPoly", "Shark", "Zebra"})
    far = far || body == k;
  enemy->_posHosei_z = (!body.empty() && (body.find("Cattle") != std::string::npos || far)) ? 0.8f : 0.0f;
  std::string path = (name.find("gem_") != std::string::npos ? "Gem/" : "Avatar/") + name;
  if (GameObject* model = AddChild(path, &et, {0, (big ? 1.0f : 0.0f) - 1.05f, enemy->_posHosei_z + 0.2f}, {0, 180, 0}))
    SetLayer3D(&model->transform());
}

// Character motion: the figure is put back in place and plays its attack clips; the motion
// catalogue of the figures (faces, spins, ragdolls) comes with the motion subsystem.
void Com::CharaReset(Chara* c) {
  if (!c) return;
  if (auto* rb = c->gameObject()->GetComponent<Rigidbody>()) c->gameObject()->DestroyComponent(rb);
  c->transform().SetLocalScale(Vec3::One() * c->_scale);
  c->transform().SetEulerAngles({0, 180, 0});
  // The model sits at its place under the root, facing the camera with it.
  Transform& t = c->transform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    Transform* m = t.GetChild(i);
    if (m->gameObject()->IsDestroying()) continue;
    m->SetLocalPosition({0, m->LocalPosition().y, c->_posHosei_z + 0.2f});
    m->SetLocalRotation(Quat::Identity());
  }
}
void Com::ResetRandomMotion(bool, bool, Action callBack, int, bool) {
  PlayEnemyMotion(Rad(0, 1) < 0.5f ? "atk" : "atk2", 0.2f);
  if (callBack) callBack();
}
void Com::PlayEnemyMotion(std::string_view name, float fade) {
  Chara* c = _nowEnemy.get();
  if (!c) return;
  c->_stateName = std::string(name);
  if (auto* anim = c->gameObject()->GetComponentInChildren<Animation>(true)) anim->CrossFade(name, fade);
}

// Ranking and the day-by-day record: nothing is sent; the local record waits for its Part.
void Com::SendRanking(bool /*isForce*/) {}
void Com::SaveLocalRanking(std::string_view, std::string_view) {}

// Rating request, the idle-earnings and ranking notices and interstitials:
// their subsystems are not built yet; nothing is shown.
void Com::CheckAndroidRateDialog(bool, int64_t) {}
void Com::showDialog_Notice_Houchi() {}
void Com::showDialog_Notice_Ranking() {}
void Com::ShowInterstital(float, bool) {}

}  // namespace qv
