/*
 * Builds the game's own web pages as HTML strings, in English or Japanese by isE. The functions
 * keep no state between calls: each appends fixed markup, the style sheet and the caller's values
 * and returns the finished text, except that WebPageHead returns only an opening that its callers
 * must complete. Links and the name script answer by going to a "zamvi:" address, and the text
 * after that prefix is the message to the game.
 */
#include "online/web_pages.h"

#include "online/page_style.h"
#include "online/protocol.h"

namespace qv {

using protocol::HtmlEscape;

// Stops right after the opening body tag, so the caller has to append the content and both closing
// tags, as the error and status pages do.
std::string WebPageHead(bool withTdStyle) {
  std::string h =
      "<html>\n<head><meta name='viewport' content='width=320; minimum-scale=1.0; maximum-scale=2.0;'>"
      "<meta charset='UTF-8'>" +
      PageStyleElement();
  // Comes after the shared style sheet, so at equal specificity this cell size wins.
  if (withTdStyle) h += "<style>td{font-size:13px;}</style>";
  h += "</head><body style='font-family:helvetica;background-color:#3e9551;color:#FFFFFF;line-height:22px;"
       "letter-spacing:1px;'>";
  return h;
}

// Writes its own head instead of calling WebPageHead, because this page is black and not the green
// set there.
std::string LoadingPageHtml(bool isE) {
  return "<html><head>" + PageStyleElement() +
         "</head><body style='font-size:16px;background-color:#000000;color:#FFFFFF;'>" +
         (isE ? "Now Loading..." : "ロードしています。。") + "</body></html>";
}

// Both languages carry the same link, zamvi:close. Com::OnWebViewMessage compares that word
// exactly, so changing it here alone would leave the link without its action.
std::string ErrorPageHtml(bool isE) {
  return WebPageHead(true) + "<br>" +
         (isE ? "<br>Network error.<br>Please try again after a while.<br><br><a href='zamvi:close' "
                "style='color:#FF0'>[x] CLOSE</a>"
              : "<br>サーバーが混雑しているか、電波が不足しています。。<br>"
                "電波の良い場所で、少し時間を置いてアクセスして"
                "ください。<br><br><a href='zamvi:close' style='color:#FF0'>[x] 閉じる</a>") +
         "</body></html>";
}

// Rows appear in the order given, and an empty list still yields the heading, an empty table and
// both close links. The message close_status, unlike the error page's close, leads back to the
// settings.
std::string StatusPageHtml(const std::vector<StatusRow>& rows, bool isE) {
  const std::string close = std::string("<a href='zamvi:close_status' style='color:#FFFF00;font-size:13px'>[x] ") +
                            (isE ? "CLOSE" : "閉じる") + "</a>";
  std::string h = WebPageHead(true);
  h += "<div align='right' style='margin-top:64px;'>" + close + "</div>" + "<div align='center'>";
  // The std::string around the first literal is needed: the operands after it are plain char
  // pointers, which cannot be added to each other.
  h += std::string("<h2 style='margin-bottom:15px;margin-top:2px;'>") + (isE ? "Status" : "ステータス") + "</h2>";
  h += "<table style='background - color:#3e9551;color:#FFFFFF' width='100%' border ='1' bordercolor ='#FFFFFF' "
       "cellpadding ='5' bordercolordark='#FFFFFF' bordercolorlight='#FFFFFF'>";
  // Numbers count from 1 in list order, and a highlighted row takes its number like the others.
  int n = 1;
  for (const StatusRow& r : rows) {
    h += std::string("<tr style='font-weight:bold;") + (r.highlight ? "background-color:#0088FF;" : "") +
         "'><td align='center'>" + std::to_string(n++) + "</td><td><span style='color:#FFFFFF'>" + r.label +
         "</span></td><td align='center'>" + r.value + "</td></tr>\n";
  }
  h += "</table>";
  h += "<br><br><div align='right'>" + close + "</div>";
  h += "</div><br></body></html>";
  return h;
}

// Lays out a title, an empty error line, the text field and the OK picture, then a script that
// fills the first two. It writes a full head of its own because its doctype, title and colours
// differ from WebPageHead's.
std::string NamePageHtml(bool isE, std::string_view currentName, std::string_view okPngBase64) {
  const char* title = isE ? "Name setting" : "名前の設定";
  const char* errChars = isE ? "*Please enter the correct characters" : "※正しい文字を入力してください";
  const char* errLong = isE ? "*The name can be up to 30 characters" : "※名前は最大30文字です";
  const char* done = isE ? "You set the name!" : "名前を設定しました！";
  std::string h =
      "<!DOCTYPE html>\n<html lang='ja'>\n<head><meta charset='UTF-8'>"
      "<meta name='viewport' content='width=320; minimum-scale=1.0; maximum-scale=2.0;'>";
  h += std::string("<title>") + title + "</title>" + PageStyleElement() + "</head>\n";
  h += "<body style='margin-top:4px;font-family:helvetica;background-color:#FFD700;color:#000000;line-height:22px;"
       "letter-spacing:1px;'>\n";
  h += "<table align='center' style='margin:0 auto;text-align:center;'><tr><td align='center'>\n";
  h += std::string("<div id='msg'><span style='font-size:45px;color:#000000;line-height:60px;'>") + title +
       "</span></div>\n";
  h += "<div id='err' style='margin:12px 0;min-height:22px;'></div>\n";
  // The name lands inside a single-quoted attribute, hence the escaping before it is joined in.
  h += "<input type='text' name='userName' id='nextName' value='" + HtmlEscape(currentName) +
       "' size='20' maxlength='30' style='font-size:18px;text-align:center;'>\n";
  h += "<br><br><img id='ok' src='data:image/png;base64," + std::string(okPngBase64) +
       "' width='108' height='61' alt='OK' onclick='update()' style='cursor:pointer;'>\n";
  h += "</td></tr></table>\n";
  // Two taps: the first checks and shows the name, the second hands it to the game.
  h += "<script>\n"
       "var nextName = null;\n"
       "function update() {\n"
       "  if (nextName !== null) {\n"
       "    // Encoded, so that spaces at either end and '?' stay part of the name.\n"
       "    location.href = 'zamvi:close_nameSetting=' + encodeURIComponent(nextName);\n"
       "    return;\n"
       "  }\n"
       "  var s = document.getElementById('nextName').value;\n"
       "  s = s.replace(/[\\n\\r\\t]/g, ' ');\n"
       "  s = s.replace(/</g, '\uFF1C').replace(/>/g, '\uFF1E').replace(/\\$/g, '\uFF04').replace(/&/g, '\uFF06')\n"
       "       .replace(/#/g, '\uFF03').replace(/%/g, '\uFF05').replace(/\"/g, '\uFF02').replace(/'/g, '\u2019');\n"
       "  var err = document.getElementById('err');\n"
       "  var msg = null;\n"
       "  if (s === '' || s === ' ' || s === '\u3000') msg = '";
  // This text and errLong are pasted into single-quoted script strings, so a translation must not
  // contain an apostrophe, a backslash or a line break.
  h += errChars;
  h += "';\n"
       "  else if (Array.from(s).length > 30) msg = '";
  // Array.from counts code points while maxlength counts UTF-16 units, so an emoji outside the
  // basic plane is 1 here and 2 in the field. The replacements above swap one character for one
  // and leave the count alone.
  h += errLong;
  h += "';\n"
       "  if (msg !== null) {\n"
       "    err.innerHTML = \"<span style='color:#FF0000;font-size:22px;font-weight:bold;'></span>\";\n"
       "    err.firstChild.textContent = msg;\n"
       "    return;\n"
       "  }\n"
       "  nextName = s;\n"
       "  err.innerHTML = '';\n"
       "  document.getElementById('msg').innerHTML = \"<span style='font-size:22px;'>";
  // Pasted into a double-quoted script string and then parsed as HTML, so here a double quote
  // would end the string and markup would take effect.
  h += done;
  // The name goes in through textContent, which shows it as plain text. By now nextName is set, so
  // the next tap sends that stored name even if the field has been edited since.
  h += "</span><br><br><b style='font-size:22px;'></b>\";\n"
       "  document.querySelector('#msg b').textContent = s;\n"
       "}\n"
       "</script>\n</body></html>";
  return h;
}

}  // namespace qv
