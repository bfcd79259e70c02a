// Sharing a screenshot with a text, and handing addresses (store pages, mail) to the system.
// On a phone one share sheet stands behind ShareScreenshot; on the desktop the picture goes to
// the pictures folder and the text to the clipboard. Either way it is one call: the service
// takes the screenshot at the end of the frame being drawn, writes it as PNG to
// `imagePath`, shares it, and reports once through `done` (from a later frame, never inside
// the call).
#pragma once

#include <functional>
#include <string>

namespace qv {

struct ShareRequest {
  std::string imagePath;    // the PNG to write (replaced when it exists)
  std::string subject;      // the game's title
  std::string text;         // the message
  std::string pictureName;  // file name (without ".png") for a copy the player keeps
};

struct ShareResult {
  bool ok = false;
  std::string keptPicture;  // where the player finds the picture ("" when not kept)
  bool textOnClipboard = false;
  std::string error;  // why it failed, when !ok
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual void ShareScreenshot(const ShareRequest& request, std::function<void(const ShareResult&)> done) = 0;
  // Opens an address with the system (browser, mail program); false when it was refused.
  virtual bool OpenAddress(const std::string& url) = 0;
  // What the clipboard holds now, as far as the game can read it (the driver's `clipboard`).
  virtual std::string ClipboardText() const = 0;
};

}  // namespace qv
