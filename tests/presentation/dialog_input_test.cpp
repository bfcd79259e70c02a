// The number-input dialog: what it accepts, what it refuses and with which message, the limit
// from the gem balance, and that only one accepted entry ever reaches the caller.
#include <optional>

#include "support/in_game.h"

namespace qv::test {
namespace {

// The endless dungeon's check: a 32-bit integer above 0 without a decimal point.
bool DungeonCheck(const std::string& s) {
  // The order matters: std::stoll throws on text that does not start with a number or does not
  // fit, so IsInt has to turn such entries away first.
  return Com::IsInt(s) && std::stoll(s) > 0 && s.find('.') == std::string::npos;
}
// Lets everything through, so a refusal can only come from the dialog's own checks.
bool AnyText(const std::string&) { return true; }

class InputDialog : public InGame {
 protected:
  // Opens the dialog with `gems` gems held, types `entry` and presses OK once it can.
  void Enter(int64_t gems, const std::string& entry, bool (*check)(const std::string&) = DungeonCheck) {
    // Sets both gem counters, so nothing left by an earlier case changes the limit.
    game->Run("set gem int " + std::to_string(gems) + "\nset gem2 int 0");
    // Has to be cleared before the dialog opens, since the callback takes a value already present
    // for a second acceptance and fails the test.
    accepted.reset();
    com->InitInputField("1000", check, [this](const std::string& s) {
      EXPECT_FALSE(accepted) << "accepted twice";
      accepted = s;
    });
    Field()->SetText(entry);
    Click("DialogPanelInput/BtnOK");
  }
  // Looks the field up on each call, so it refers to the dialog open now and not to one from an
  // earlier case.
  InputField* Field() { return Find("DialogPanelInput/inputField")->GetComponent<InputField>(); }
  void CloseError() {
    // The message's OK cannot be pressed until it has popped in, so the click has to wait.
    Wait(0.8);
    Click("DialogForceFront/BtnOK");
    Frames(1);
  }
  // The text handed to the callback; empty as long as nothing has been accepted.
  std::optional<std::string> accepted;
};

constexpr const char* kBadJa = "正しい数値を入力してください。";
constexpr const char* kBadEn = "Please enter the correct number.";

TEST_F(InputDialog, EntriesAreAcceptedOrRefusedWithTheirMessage) {
  struct Case {
    // The limit is 3,000 stages per gem and never below 3,000: 0 and 1 gem both allow 3000 and
    // refuse 3001, while 5 gems allow 15000 and refuse 15001.
    int64_t gems;
    const char* entry;
    const char* accepted;  // nullptr: refused
    const char* message;   // the refusal's text
  } cases[] = {
      {1, " 1500 ", "1500", nullptr},
      {1, "\u30003000\t", "3000", nullptr},  // a full-width space around it counts as space
      {1, "3001", nullptr, "エラー：最大+3,000ステージまで挑戦できます。"},
      {1, "4000", nullptr, "エラー：最大+3,000ステージまで挑戦できます。"},
      {0, "3000", "3000", nullptr},
      {0, "3001", nullptr, "エラー：最大+3,000ステージまで挑戦できます。"},
      {5, "15000", "15000", nullptr},
      {5, "15001", nullptr, "エラー：最大+1万5000ステージまで挑戦できます。"},
      {3, "0", nullptr, kBadJa},
      {3, "-5", nullptr, kBadJa},
      {3, "1.5", nullptr, kBadJa},
      {3, "abc", nullptr, kBadJa},
      {3, "", nullptr, kBadJa},
      {3, "   ", nullptr, kBadJa},
      {3, "99999999999", nullptr, kBadJa},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gems << " [" << c.entry << "]");
    // Sound counts keep growing over the cases, so they are noted first and compared by
    // difference.
    const int cancel = Se("SE_btn_cancel"), btn = Se("SE_btn");
    Enter(c.gems, c.entry);
    if (c.accepted) {
      EXPECT_EQ(accepted, std::optional<std::string>(c.accepted));
      EXPECT_EQ(Se("SE_btn"), btn + 1);
      Frames(1);
      EXPECT_EQ(Roots("DialogPanelInput"), 0);
      continue;
    }
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(Active("DialogPanelInput")) << "hidden while the message is open";
    EXPECT_EQ(TextOf("DialogForceFront/Txt"), c.message);
    // The panel is hidden but not destroyed, so its field can still be read.
    EXPECT_EQ(Field()->GetText(), "1000") << "back to the default";
    // Checked before the dialog is cancelled below, because that click plays the same sound.
    EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
    CloseError();
    EXPECT_TRUE(Active("DialogPanelInput")) << "back after the message";
    Click("DialogPanelInput/BtnCancel");
    Frames(1);
    EXPECT_EQ(Roots("DialogPanelInput"), 0);
  }
}

TEST_F(InputDialog, FinalChecksHoldEvenForAPermissivePredicate) {
  struct Case {
    // Each "<" comes back as a full-width "＜". The length limit is 100 characters: "<" and 99 x's
    // pass although the replacement takes three bytes in UTF-8, and 101 x's are refused.
    std::string entry;
    std::optional<std::string> accepted;  // nullopt: refused
  } cases[] = {
      {"a<b<", "a＜b＜"},
      {"\b", std::nullopt},
      {std::string(100, '7'), std::nullopt},  // a number far past the limit
      {"<" + std::string(99, 'x'), "＜" + std::string(99, 'x')},
      {std::string(101, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Enter(1, c.entry, AnyText);
    // Compares the optional itself, so for a refused entry it also proves that the callback did
    // not run.
    EXPECT_EQ(accepted, c.accepted);
    // An accepted entry closes the dialog by itself; a refusal leaves the message and then the
    // panel to be closed here.
    if (!c.accepted) {
      CloseError();
      Click("DialogPanelInput/BtnCancel");
    }
    Frames(1);
  }
}

TEST_F(InputDialog, PromptStatesTheGemsAndTheLimit) {
  struct Case {
    bool isE;
    int64_t gems;
    // The maximum is worked out from the gems: 12345 x 3,000 = 37,035,000, written in Japanese as
    // 3703万5000, and 2 x 3,000 = 6,000 in English.
    const char* text;
  } cases[] = {
      {false, 0,
       "挑戦したい+ステージ数を\n入力してください。\n\n<sprite=0>1個で+3,000ステージ\n\n手持ち<sprite=0>x0\n最大+3,"
       "000ステージ\n\n\n\n"},
      {false, 12345,
       "挑戦したい+ステージ数を\n入力してください。\n\n<sprite=0>1個で+3,000ステージ\n\n手持ち<sprite=0>x12345\n最大+"
       "3703万5000ステージ\n\n\n\n"},
      {true, 2,
       "Enter the number of + stages you want to challenge.\n\n+3,000 stages with one <sprite=0>\n\nYou have "
       "<sprite=0>x2\nMax +6,000 stages\n\n\n\n"},
  };
  for (const Case& c : cases) {
    Com::_isE = c.isE;
    game->Run("set gem int " + std::to_string(c.gems));
    // No completion is passed, as each case ends with Cancel.
    com->InitInputField("1000", DungeonCheck, nullptr);
    EXPECT_EQ(TextOf("DialogPanelInput/Txt"), c.text);
    EXPECT_EQ(Field()->GetText(), "1000");
    Click("DialogPanelInput/BtnCancel");
    Frames(1);
  }
}

TEST_F(InputDialog, EnglishRefusals) {
  Com::_isE = true;
  Enter(1, "abc");
  EXPECT_EQ(TextOf("DialogForceFront/Txt"), kBadEn);
  CloseError();
  // The same dialog is used again after its refusal; 3500 is a valid number but exceeds the 3,000
  // that one gem allows.
  Field()->SetText("3500");
  Click("DialogPanelInput/BtnOK");
  EXPECT_EQ(TextOf("DialogForceFront/Txt"), "Error: You can challenge up to +3,000 stages");
}

TEST_F(InputDialog, AcceptedOnceAndCancelReachesNobody) {
  game->Run("set gem int 2\nset gem2 int 0");
  com->InitInputField("1000", DungeonCheck, [this](const std::string& s) {
    EXPECT_FALSE(accepted) << "accepted twice";
    accepted = s;
  });
  Field()->SetText("2000");
  // The pointer is kept so that OK can be pressed twice within one frame.
  Button* okAgain = ButtonOf("DialogPanelInput/BtnOK");
  okAgain->Press();
  ASSERT_EQ(accepted, std::optional<std::string>("2000"));
  // A second press before the dialog is gone is ignored (Enter's callback fails on a second call).
  okAgain->Press();
  Frames(1);

  game->Run("set gem int 2");
  // A separate flag, because accepted still holds "2000" from the first half.
  bool called = false;
  com->InitInputField("5", DungeonCheck, [&](const std::string&) { called = true; });
  const int cancel = Se("SE_btn_cancel");
  Button* ok = ButtonOf("DialogPanelInput/BtnOK");
  Click("DialogPanelInput/BtnCancel");
  // OK pressed after Cancel, before a frame has removed the dialog, must not reach the callback.
  ok->Press();
  EXPECT_FALSE(called);
  EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
  Frames(1);
  EXPECT_EQ(Roots("DialogPanelInput"), 0);
}

TEST_F(InputDialog, ANewInputDialogReplacesTheCompletion) {
  game->Run("set gem int 1");
  std::string who;
  com->InitInputField("10", DungeonCheck, [&](const std::string&) { who = "first"; });
  // Both defaults, 10 and 20, are within the limit for one gem, so OK is not refused whichever
  // field it reads.
  com->InitInputField("20", DungeonCheck, [&](const std::string&) { who = "second"; });
  // The older dialog's OK now completes with the newer callback, as the field is shared.
  GameObject* older = nullptr;
  // Takes the first match, the older dialog, because newer roots come later in the list.
  for (auto& r : scene->Roots())
    if (r->Name() == "DialogPanelInput" && !older) older = r.get();
  com->GetChildTransform(&older->transform(), "BtnOK")->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(who, "second");
}

}  // namespace
}  // namespace qv::test
