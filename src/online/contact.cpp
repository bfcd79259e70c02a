// The bug-report mail, pre-filled with the player's identifiers.
#include "battle/com.h"
#include "online/protocol.h"

namespace qv {

// Subject and body are percent-encoded after joining, because line feeds, spaces or an & in a
// value would otherwise break up the mailto query. The support address goes in as configured.
std::string Com::MailToAddress() {
  std::string subject = (_isE ? _settings.Get("title_en") : _settings.Get("title_jp")) +
                        (_isE ? " bug report and request" : "のバグ報告・ご要望");
  const AppFacts& f = engine().facts;
  // The leading line feeds leave the player room to write above the dashes; below them stands one
  // key=value pair per line.
  std::string body =
      std::string("\n\n----\n") + (_isE ? "Please do not erase below from here." : "ここから下は消さないでください。") +
      "\nuid=" + LoadLocal(_uid_str) + "\nfirstBootDate=" + LoadLocal(_firstBootDate_str) +
      "\ncoin=" + std::to_string(LoadCoin()) + "\ngem=" + std::to_string(LoadGem()) +
      "\nmv=" + std::to_string(LoadLocalInt(_rewardGet_str, 0)) + "\nuserName=" + LoadLocal(_userName_str) +
      "\ndevice=" + f.device.model + "\nos=" + f.device.os + "\nAppVer=" + GetAppVersion();
  return "mailto:" + _settings.Get("support_mail") + "?subject=" + protocol::UrlEncode(subject) +
         "&body=" + protocol::UrlEncode(body);
}

void Com::MailTo() { OpenAddress(MailToAddress()); }

}  // namespace qv
