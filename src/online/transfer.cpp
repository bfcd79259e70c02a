// Moving the save to another device with a code and a password. Issuing seals the whole save
// (a save file, core/save_file.h) with a key from the password and uploads it under the code's
// hash; restoring downloads it with the same code and password, opens and checks it, shows what
// it holds and replaces the save only after the player confirms (the old one kept aside, as an
// import does). The keys are derived off the main thread; the requests are watched by timers.
// Every refusal is said in the player's words and changes nothing on the device.
#include <atomic>
#include <memory>
#include <thread>

#include "battle/com.h"
#include "core/save_file.h"
#include "online/protocol.h"
#include "online/transfer_code.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

namespace {

namespace proto = qv::protocol;

constexpr float kPoll = 0.05f;         // seconds between looks at a derivation or a request
constexpr double kAnswerSeconds = 15;  // a transfer request is given up after this long

// Keys derived on a thread of their own; `keys` is read once `ready` is set.
struct Derivation {
  std::atomic<bool> ready{false};
  std::optional<TransferKeys> keys;
};

std::shared_ptr<Derivation> DeriveOffThread(const std::string& code, const std::string& password) {
  auto d = std::make_shared<Derivation>();
  std::thread([d, code, password] {
    d->keys = DeriveTransferKeys(code, password);
    d->ready.store(true, std::memory_order_release);
  }).detach();
  return d;
}

const Bilingual kUnreachable = {"The server could not be reached. Please try again later.",
                                "サーバーにつながりませんでした。時間をおいてもう一度お試しください。"};
const Bilingual kNoMemory = {"There is not enough memory to protect the save right now.",
                             "メモリが足りないため、今はセーブデータを保護できません。"};

// What the server's refusal means for the player.
Bilingual RestoreRefusal(const HttpRequest& r) {
  if (r.status == 403 && r.text == "wrong password")
    return {"The password is wrong. Nothing was changed.", "パスワードが違います。何も変更していません。"};
  if (r.status == 403)
    return {"This code is locked after " + std::to_string(proto::kTransferMaxWrongPasswords) +
                " wrong passwords. Issue a new code on the other device.",
            "パスワードを" + std::to_string(proto::kTransferMaxWrongPasswords) +
                "回まちがえたため、このコードは使えません。元の端末で新しいコードを発行してください。"};
  if (r.status == 410 && r.text == "code expired")
    return {"This code has expired (a code lasts 7 days). Issue a new one on the other device.",
            "このコードは期限切れです（有効期限は7日間）。元の端末で新しいコードを発行してください。"};
  if (r.status == 410)
    return {"This code has already been used. Issue a new one on the other device.",
            "このコードは使用済みです。元の端末で新しいコードを発行してください。"};
  if (r.status == 404)
    return {"There is no save under this code. Check the code.",
            "このコードのセーブデータはありません。コードを確かめてください。"};
  if (r.status == 429) return {"Too many tries. Please wait a little.", "試行が多すぎます。少し待ってください。"};
  return kUnreachable;
}

// Runs `then` on the main thread once the derivation is done.
void WhenDerived(Com* com, std::shared_ptr<Derivation> d, std::function<void(const TransferKeys*)> then) {
  if (!d->ready.load(std::memory_order_acquire)) {
    com->SetTimeout([com, d, then] { WhenDerived(com, d, then); }, kPoll);
    return;
  }
  then(d->keys ? &*d->keys : nullptr);
}

// Runs `then` with the request once its answer is in, or with nullptr after kAnswerSeconds.
void WhenAnswered(Com* com, HttpRequestRef r, double giveUpAt, std::function<void(const HttpRequest*)> then) {
  if (r && !r->isDone && com->engine().time.unscaledTime < giveUpAt) {
    com->SetTimeout([com, r, giveUpAt, then] { WhenAnswered(com, r, giveUpAt, then); }, kPoll);
    return;
  }
  then(r && r->isDone ? r.get() : nullptr);
}

HttpRequestRef PostTransfer(Com* com, std::string_view path, const proto::Form& form) {
  HttpClient* http = com->engine().http;
  if (!http || !com->IsNetOk()) return nullptr;
  return http->Post(com->ServerURL(path), proto::EncodeForm(form));
}

}  // namespace

void Com::TransferIssue(const std::string& password, TransferDone done) {
  // A refusal's text goes to the dialog and to `done`; success shows the code, and `done` hears
  // the code alone.
  auto refuse = [this, done](const Bilingual& text) {
    SE_error();
    ShowDialog(text.In(_isE));
    if (done) done(false, text.In(_isE));
  };
  if (PasswordChars(password) < kMinTransferPasswordChars)
    return refuse({"The password needs at least " + std::to_string(kMinTransferPasswordChars) + " characters.",
                   "パスワードは" + std::to_string(kMinTransferPasswordChars) + "文字以上にしてください。"});
  PrefsStore* store = engine().prefs;
  if (!store) return refuse(kUnreachable);
  const std::string save = EncodeSaveFile(ReadSaveImage(*store));
  const std::string code = NewTransferCode();
  WhenDerived(this, DeriveOffThread(code, password), [this, refuse, done, save, code](const TransferKeys* keys) {
    if (!keys) return refuse(kNoMemory);
    const std::string sealed = SealTransfer(save, *keys);
    if (sealed.size() > proto::kMaxTransferData)
      return refuse({"This save is too large to move with a code; export it as a file instead.",
                     "このセーブデータはコードで移すには大きすぎます。ファイルに書き出してください。"});
    HttpRequestRef r =
        PostTransfer(this, proto::kTransferIssuePath, {{"id", keys->id}, {"auth", keys->auth}, {"data", sealed}});
    WhenAnswered(
        this, r, engine().time.unscaledTime + kAnswerSeconds, [this, refuse, done, code](const HttpRequest* a) {
          if (!a || a->status != 200) {
            LogLine("transfer issue: " + (a ? a->error + " " + a->text.substr(0, 80) : std::string("no answer")));
            return refuse(kUnreachable);
          }
          const std::string grouped = GroupedTransferCode(code);
          ShowDialog(_isE ? "Your transfer code:\n<size=56>" + grouped +
                                "</size>\nOn the other device choose \"Restore from a code\" and enter this code and "
                                "your password. It works once, for 7 days."
                          : "引き継ぎコード：\n<size=56>" + grouped +
                                "</size>\n新しい端末で「コードで引き継ぐ」を選び、このコードとパスワードを入力してく"
                                "ださい。使えるのは1回、7日間です。");
          if (done) done(true, grouped);
        });
  });
}

void Com::TransferRestore(const std::string& typedCode, const std::string& password, TransferDone done) {
  auto refuse = [this, done](const Bilingual& text) {
    SE_error();
    ShowDialog(text.In(_isE));
    if (done) done(false, text.In(_isE));
  };
  const std::optional<std::string> code = ParseTransferCode(typedCode);
  if (!code)
    return refuse({"That is not a transfer code (10 letters and digits, such as ABCDE-23456).",
                   "引き継ぎコードではありません（ABCDE-23456 のような英数字10文字です）。"});
  WhenDerived(this, DeriveOffThread(*code, password), [this, refuse, done](const TransferKeys* keys) {
    if (!keys) return refuse(kNoMemory);
    HttpRequestRef r = PostTransfer(this, proto::kTransferRestorePath, {{"id", keys->id}, {"auth", keys->auth}});
    const TransferKeys k = *keys;
    WhenAnswered(this, r, engine().time.unscaledTime + kAnswerSeconds, [this, refuse, done, k](const HttpRequest* a) {
      if (!a) return refuse(kUnreachable);
      if (a->status != 200) return refuse(RestoreRefusal(*a));
      std::string plain;
      SaveImage image;
      Bilingual why;
      if (!OpenTransfer(a->text, k, &plain) || !DecodeSaveFile(plain, &image, &why)) {
        LogLine("transfer restore: the download does not open as a save" + (why.en.empty() ? "" : ": " + why.en));
        return refuse({"The save under this code is damaged and cannot be restored. Nothing was changed.",
                       "このコードのセーブデータは壊れているため引き継げません。何も変更していません。"});
      }
      const std::string summary = SummaryText(SummaryOf(image), _isE);
      ConfirmSaveReplace(_isE ? "From the transfer code" : "引き継ぎコードから", std::move(image));
      if (done) done(true, summary);
    });
  });
}

void Com::ShowTransferIssue() {
  SE_btn();
  ShowSettingInput(
      "", [this](const std::string& password) { TransferIssue(password); },
      _isE ? "Transfer to another device\nChoose a password (at least 8 characters). You will need it with the code."
           : "機種変更コードを発行\nパスワードを決めてください（8文字以上）。コードと一緒に使います。",
      true);
}

void Com::ShowTransferRestore() {
  SE_btn();
  ShowSettingInput(
      "",
      [this](const std::string& code) {
        ShowSettingInput(
            "", [this, code](const std::string& password) { TransferRestore(code, password); },
            _isE ? "Restore from a code\nThe password of the code" : "コードで引き継ぐ\nコードのパスワード", true);
      },
      _isE ? "Restore from a code\nThe transfer code (10 letters and digits)"
           : "コードで引き継ぐ\n引き継ぎコード（英数字10文字）");
}

}  // namespace qv
