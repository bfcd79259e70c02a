/*
 * Records requests and addresses in memory and takes over the shared text once the capture has
 * reported, whether or not that succeeded, so this object must outlive the pending callback.
 */
#include "platform/share/headless_share.h"

#include "platform/share/screen_capture.h"

namespace qv {

void HeadlessShare::ShareScreenshot(const ShareRequest& r, std::function<void(const ShareResult&)> done) {
  m_shares.push_back(r);
  CaptureScreenToPng(m_engine, r.imagePath, [this, r, done](bool ok, const std::string& why) {
    m_clipboard = r.text;
    ShareResult res;
    res.textOnClipboard = true;
    res.ok = ok;
    if (!ok) res.error = why;
    if (done) done(res);
  });
}

bool HeadlessShare::OpenAddress(const std::string& url) {
  m_opened.push_back(url);
  return true;
}

}  // namespace qv
