// The number-input dialog of the endless dungeon's gem jump, and its check on OK. Only an entry
// that passes every check and the stage limit reaches the caller; every other entry shows why
// in front of the (then hidden) input, which comes back with its default text.
#include <memory>
#include <string>

#include "battle/com.h"
#include "content/dialog_templates.h"
#include "core/numbers.h"
#include "growth/mugen_math.h"

namespace qv {

namespace {

// Code point at s[i] (UTF-8) and its length; a broken sequence reads as its first byte.
char32_t CodePointAt(std::string_view s, size_t i, size_t* len) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) n = 1;
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *len = n;
  return c;
}

// The white space a player's keyboard can put around a number: ASCII white space, the
// no-break space and the ideographic (full-width) space of Japanese input.
bool IsSpace(char32_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x3000; }

std::string Trim(std::string_view s) {
  size_t begin = 0, end = s.size(), len = 0;
  while (begin < end && IsSpace(CodePointAt(s, begin, &len))) begin += len;
  size_t lastEnd = begin;  // end of the last non-space code point
  for (size_t i = begin; i < end; i += len)
    if (!IsSpace(CodePointAt(s, i, &len))) lastEnd = i + len;
  return std::string(s.substr(begin, lastEnd - begin));
}

size_t CharCount(std::string_view s) {
  size_t n = 0, len = 0;
  for (size_t i = 0; i < s.size(); i += len, ++n) CodePointAt(s, i, &len);
  return n;
}

// The entry as a whole number: an optional sign and decimal digits, saturating at the int64
// limits. Text that is no number reads 0, so an entry the caller's check accepts as text is
// within every limit.
int64_t ReadNumber(std::string_view s) {
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) i = 1;
  if (i == s.size()) return 0;
  int64_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    const int d = s[i] - '0';
    if (n > (kInt64Max - d) / 10) return negative ? kInt64Min : kInt64Max;
    n = n * 10 + d;
  }
  return negative ? -n : n;
}

std::string FullWidthLessThan(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "＜";
    else out += c;
  }
  return out;
}

// One open input dialog, shared by its two buttons and its error messages.
struct InputRecord {
  Ref<GameObject> root;
  Ref<InputField> txtInput;
  std::string defoValue;
  std::function<bool(const std::string&)> tIsOkValue;
  int64_t nowMaxStage = 0;
  std::string nowMaxStageStr;
  bool isEnd = false;  // accepted or cancelled: the buttons do nothing more
};

}  // namespace

void Com::InitInputField(std::string_view defoValue, std::function<bool(const std::string&)> tIsOkValue,
                         std::function<void(const std::string&)> callBack_ok) {
  // 1.
  GameObject* dialog = AddChild("DialogPanelInput", nullptr, kDialogCanvasPos);
  if (!dialog) return;
  Transform* root = &dialog->transform();
  // 2.
  const int64_t gems = LoadGem();
  auto in = std::make_shared<InputRecord>();
  in->root = dialog;
  in->defoValue = std::string(defoValue);
  in->tIsOkValue = std::move(tIsOkValue);
  in->nowMaxStage = GetMugenMaxStage(gems);
  in->nowMaxStageStr = AddComma(in->nowMaxStage);
  // 3.
  const std::string g = std::to_string(gems);
  const std::string msg =
      _isE ? "Enter the number of + stages you want to challenge.\n\n+3,000 stages with one <sprite=0>\n\n"
             "You have <sprite=0>x" +
                 g + "\nMax +" + in->nowMaxStageStr + " stages\n\n\n\n"
           : "挑戦したい+ステージ数を\n入力してください。\n\n<sprite=0>1個で+3,000ステージ\n\n手持ち<sprite=0>x" + g +
                 "\n最大+" + in->nowMaxStageStr + "ステージ\n\n\n\n";
  if (Transform* t = GetChildTransform(root, "Txt"))
    if (Text* label = t->gameObject()->GetComponent<Text>()) label->text = msg;
  // 4.
  if (Transform* f = GetChildTransform(root, "inputField")) in->txtInput = f->gameObject()->GetComponent<InputField>();
  if (InputField* f = in->txtInput.get()) f->SetText(in->defoValue);
  _inputField_callBack_ok = std::move(callBack_ok);

  // A refused entry: the input steps aside for the message and comes back with its default.
  auto refuse = [this, in](const std::string& why) {
    if (GameObject* d = in->root.get()) d->SetActive(false);
    ShowDialog(
        why,
        [in] {
          if (GameObject* d = in->root.get()) d->SetActive(true);
        },
        "", 0.4f, -1, true);
    if (InputField* f = in->txtInput.get()) f->SetText(in->defoValue);
    SE_btn_cancel();
  };
  // 5. Check on OK.
  Btn(GetChildTransform(root, "BtnOK"), [this, in, refuse] {
    if (in->isEnd) return;
    InputField* f = in->txtInput.get();
    const std::string s = Trim(f ? f->GetText() : std::string());
    const bool isOk = (!in->tIsOkValue || in->tIsOkValue(s)) && !s.empty() && CharCount(s) <= 100 && s != "\n" &&
                      s != "\r" && s != "\t" && s != "\b";
    if (!isOk) {
      refuse(_isE ? "Please enter the correct number." : "正しい数値を入力してください。");
      return;
    }
    if (ReadNumber(s) > in->nowMaxStage) {
      refuse(_isE ? "Error: You can challenge up to +" + in->nowMaxStageStr + " stages"
                  : "エラー：最大+" + in->nowMaxStageStr + "ステージまで挑戦できます。");
      return;
    }
    in->isEnd = true;
    // A copy: the completion may open a new input dialog, which replaces the field.
    auto done = _inputField_callBack_ok;
    if (done) done(FullWidthLessThan(s));
    if (GameObject* d = in->root.get()) {
      d->SetActive(false);
      d->Destroy();
    }
    SE_btn();
  });
  Btn(GetChildTransform(root, "BtnCancel"), [this, in] {
    if (in->isEnd) return;
    in->isEnd = true;
    SE_btn_cancel();
    if (GameObject* d = in->root.get()) d->Destroy();
  });
}

}  // namespace qv
