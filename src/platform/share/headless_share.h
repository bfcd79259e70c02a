// The share service's headless twin: nothing is drawn, so no screenshot can be taken (the
// share reports that); the message goes to a clipboard of its own, and addresses handed to the
// system are recorded instead of opened, for the driver.
#pragma once

#include <string>
#include <vector>

#include "platform/share/share_service.h"

namespace qv {

class Engine;

class HeadlessShare final : public ShareService {
 public:
  explicit HeadlessShare(Engine& engine) : m_engine(engine) {}
  void ShareScreenshot(const ShareRequest& request, std::function<void(const ShareResult&)> done) override;
  bool OpenAddress(const std::string& url) override;
  std::string ClipboardText() const override { return m_clipboard; }
  const std::vector<std::string>& Opened() const { return m_opened; }
  const std::vector<ShareRequest>& Shares() const { return m_shares; }

 private:
  Engine& m_engine;
  std::string m_clipboard;
  std::vector<std::string> m_opened;
  std::vector<ShareRequest> m_shares;
};

}  // namespace qv
