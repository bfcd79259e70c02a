// The two-button confirmation dialog: which confirm button it shows, what each button runs
// (once), the video offer's suspend stamp, the sad picture's caption and the camera mode.
#include <vector>

#include "platform/render/camera.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

using ConfirmDialog = InGame;

// The stamp needs a video offer that is not the return reward: isMovie true and isLogubo false.
TEST_F(ConfirmDialog, VideoOfferStampsASuspendUnlessItIsTheReturnReward) {
  struct Case {
    bool isMovie, isLogubo, stamps;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isMovie << c.isLogubo);
    // Puts known values in place before each dialog opens. A stamp turns 1 into 0 and 5 into the
    // clock's 1767230000, so finding 1 and 5 afterwards shows that nothing was written.
    game->Run("set isResumeBonuseEnd int 1\nset suspendStartSec int 5\nclock =1767230000");
    GameObject* d = com->ShowDialog2("msg", nullptr, nullptr, c.isMovie, "ImgCoin", nullptr, false, false, std::nullopt,
                                     c.isLogubo);
    EXPECT_EQ(Stored("isResumeBonuseEnd"), c.stamps ? "0" : "1");
    EXPECT_EQ(Stored("suspendStartSec"), c.stamps ? "1767230000" : "5");
    d->Destroy();
    // Lets the destroyed dialog leave the scene before the next case opens one of the same name.
    Frames(1);
  }
}

TEST_F(ConfirmDialog, ConfirmRunsOkThenTheRewardOnceAndCloses) {
  for (bool isMovie : {false, true}) {
    SCOPED_TRACE(isMovie);
    // One list shared by the three callbacks, so it records their order as well as how often they
    // ran.
    std::vector<std::string> order;
    com->ShowDialog2(
        "msg", [&] { order.push_back("ok"); }, [&] { order.push_back("cancel"); }, isMovie, "Img_shop",
        [&] { order.push_back("reward"); });
    const std::string confirm = isMovie ? "Dialog2/BtnMovie" : "Dialog2/BtnOK";
    EXPECT_TRUE(Active(confirm));
    EXPECT_FALSE(Active(isMovie ? "Dialog2/BtnOK" : "Dialog2/BtnMovie"));
    const int btn = Se("SE_btn");
    Button* b = ButtonOf(confirm);
    // Both buttons are looked up before the first press, so they can still be pressed directly
    // once the dialog has been answered.
    Button* cancel = ButtonOf("Dialog2/BtnCancel");
    b->Press();
    b->Press();
    // Repeating the confirm or pressing cancel in the same frame must do nothing: the sound count
    // rises by one and the list gains no second entry.
    cancel->Press();
    EXPECT_EQ(Se("SE_btn"), btn + 1);
    // Without a video the list ends here; the reward callback is passed in but not run. With a
    // video, "ok" still comes at once and "reward" only after WatchVideo.
    std::vector<std::string> want{"ok"};
    if (isMovie) {
      EXPECT_EQ(order, want) << "no reward before the video has been watched";
      WatchVideo();
      want.push_back("reward");
    }
    EXPECT_EQ(order, want);
    Frames(1);
    EXPECT_EQ(Roots("Dialog2"), 0);
  }
}

TEST_F(ConfirmDialog, CancelRunsOnlyTheCancelAction) {
  std::vector<std::string> order;
  com->ShowDialog2(
      "msg", [&] { order.push_back("ok"); }, [&] { order.push_back("cancel"); }, true, "Img_lock",
      [&] { order.push_back("reward"); });
  const int cancel = Se("SE_btn_cancel");
  // Kept from before the cancel, so the confirm button can be pressed in the same frame, ahead of
  // the dialog's removal.
  Button* movie = ButtonOf("Dialog2/BtnMovie");
  Click("Dialog2/BtnCancel");
  movie->Press();
  EXPECT_EQ(order, std::vector<std::string>{"cancel"});
  EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
  Frames(1);
  EXPECT_EQ(Roots("Dialog2"), 0);
}

TEST_F(ConfirmDialog, PicturePopsInAndTextsAreSet) {
  // The last argument is the second text, and an empty string leaves Txt2 blank.
  GameObject* d = com->ShowDialog2("main text", nullptr, nullptr, false, "Img_lock", nullptr, false, false, "");
  EXPECT_EQ(TextOf("Dialog2/Txt"), "main text");
  EXPECT_EQ(TextOf("Dialog2/Txt2"), "");
  Transform* imgs = com->GetChildTransform(&d->transform(), "Imgs");
  // Compares each child's active flag with its name, which catches a missing picture as well as an
  // extra one.
  for (int i = 0; i < imgs->ChildCount(); ++i)
    EXPECT_EQ(imgs->GetChild(i)->gameObject()->ActiveSelf(), imgs->GetChild(i)->gameObject()->Name() == "Img_lock");
  Wait(0.5);
  // The pop-in ends at 1.2 here, where the one-button dialog's pictures end at 0.8.
  EXPECT_FLOAT_EQ(T("Dialog2/Imgs/Img_lock")->LocalScale().x, 1.2f);
  d->Destroy();
  Frames(1);
  com->ShowDialog2("m", nullptr, nullptr, false, "Star5", nullptr, false, false, "<size=30>second</size>");
  EXPECT_EQ(TextOf("Dialog2/Txt2"), "<size=30>second</size>");
}

TEST_F(ConfirmDialog, SadPictureFloatsAndCaptionsTheVideoButtonInTheLanguage) {
  for (bool isE : {false, true}) {
    SCOPED_TRACE(isE);
    // The language flag is static and is set before the dialog opens, so the caption is chosen for
    // that language.
    Com::_isE = isE;
    GameObject* d = com->ShowDialog2("m", nullptr, nullptr, true, "ImgPien");
    EXPECT_EQ(Find("Dialog2/BtnMovie/Txt_en")->ActiveSelf(), isE);
    EXPECT_EQ(Find("Dialog2/BtnMovie/Txt_jp")->ActiveSelf(), !isE);
    EXPECT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
    // Read before a frame has run: a picture that pops in would not be at its final scale yet.
    EXPECT_FLOAT_EQ(T("Dialog2/Imgs/ImgPien")->LocalScale().x, 1) << "no pop-in for the sad picture";
    Wait(0.7);
    // The floating moves the Imgs parent and not the picture inside it, so the height is read
    // there, with half a unit of tolerance for frame steps.
    EXPECT_NEAR(T("Dialog2/Imgs")->LocalPosition().y, 420, 0.5f);
    d->Destroy();
    Frames(1);
  }
}

TEST_F(ConfirmDialog, HaloOrCameraDialogsRenderThroughTheMainCamera) {
  struct Case {
    bool isGokou, isCamera;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    GameObject* d = com->ShowDialog2("m", nullptr, nullptr, false, "ImgCoin", nullptr, c.isGokou, c.isCamera);
    Canvas* canvas = d->GetComponent<Canvas>();
    // Either flag alone is enough to leave overlay mode, and the camera is compared only then.
    const bool camera = c.isGokou || c.isCamera;
    EXPECT_EQ(canvas->renderMode,
              camera ? Canvas::RenderMode::ScreenSpaceCamera : Canvas::RenderMode::ScreenSpaceOverlay);
    if (camera) {
      // Compares pointers, so it has to be the very camera that Com holds.
      EXPECT_EQ(canvas->worldCamera.get(), com->_camera3D.get());
    }
    d->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace qv::test
