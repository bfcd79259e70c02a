#include "platform/ads/house_ads.h"

#include <utility>

namespace qv {

void HouseAds::Initialize(std::function<void(const std::string&)> done) { m_initDone = std::move(done); }

AdId HouseAds::Create(AdKind kind, const std::string& unit, AdListener listener) {
  AdId id = m_next++;
  m_ads.emplace(id, Ad{kind, unit, std::move(listener)});
  return id;
}

void HouseAds::Load(AdId id) {
  auto it = m_ads.find(id);
  if (it == m_ads.end() || it->second.loading) return;
  Ad& ad = it->second;
  ad.loading = true;
  ad.loaded = false;
  ad.parked = m_config.fill == AdFill::Silent;
  // The answer's clock starts at the next Poll, so an answer with no latency still arrives in a
  // later frame than the request.
  ad.dueSet = false;
}

bool HouseAds::IsLoaded(AdId id) const {
  auto it = m_ads.find(id);
  return it != m_ads.end() && it->second.loaded;
}

void HouseAds::Show(AdId id) {
  auto it = m_ads.find(id);
  if (it == m_ads.end()) return;
  Ad& ad = it->second;
  if (ad.kind == AdKind::Banner) return;  // a banner is on screen once loaded
  if (!ad.loaded || m_shown) {
    Emit(id, AdEventType::FailedToShow, Say(kNotReadyMessage));
    return;
  }
  ad.loaded = false;  // an ad is shown once
  if (m_config.failShow) {
    Emit(id, AdEventType::FailedToShow, Say(kShowFailedMessage));
    return;
  }
  Shown s;
  s.id = id;
  s.kind = ad.kind;
  s.unit = ad.unit;
  s.length = ad.kind == AdKind::Rewarded ? m_config.videoSeconds : 0;
  m_shown = s;
  m_shownStartPending = true;
  Emit(id, AdEventType::Opening);
}

void HouseAds::Destroy(AdId id) {
  if (m_ads.erase(id) == 0) return;
  std::erase_if(m_queue, [id](const Queued& q) { return q.id == id; });
  if (m_shown && m_shown->id == id) m_shown.reset();
}

void HouseAds::SetFill(AdFill fill) {
  m_config.fill = fill;
  if (fill == AdFill::Silent) return;
  // Loads parked while silent answer now with the new fill, after the usual latency.
  for (auto& [id, ad] : m_ads)
    if (ad.loading && ad.parked) {
      ad.parked = false;
      ad.dueSet = false;
    }
}

int HouseAds::PendingLoads() const {
  int n = 0;
  for (auto& [id, ad] : m_ads) n += ad.loading;
  return n;
}

void HouseAds::Emit(AdId id, AdEventType type, std::string message) {
  m_queue.push_back({id, AdEvent{type, std::move(message)}});
}

void HouseAds::Answer(AdId id, Ad& ad) {
  ad.loading = false;
  switch (m_config.fill) {
    case AdFill::Fill:
      ad.loaded = true;
      Emit(id, AdEventType::Loaded);
      break;
    case AdFill::NoFill: Emit(id, AdEventType::FailedToLoad, Say(kNoFillMessage)); break;
    case AdFill::NetError: Emit(id, AdEventType::FailedToLoad, Say(kNetErrorMessage)); break;
    case AdFill::Silent: break;  // not reached: silent loads are parked
  }
}

std::optional<HouseAds::Shown> HouseAds::ShownAd() const { return m_shown; }

bool HouseAds::BannerShown() const {
  for (auto& [id, ad] : m_ads)
    if (ad.kind == AdKind::Banner && ad.loaded) return true;
  return false;
}

void HouseAds::PressClose() {
  if (!m_shown || !m_shown->closable) return;
  EndShown(false);
}

void HouseAds::FinishVideo() {
  if (!m_shown || m_shown->kind != AdKind::Rewarded) return;
  EndShown(true);
}

void HouseAds::EndShown(bool earned) {
  AdId id = m_shown->id;
  m_shown.reset();
  if (earned) Emit(id, AdEventType::RewardEarned);
  Emit(id, AdEventType::Closed);
}

void HouseAds::Poll(double now) {
  m_now = now;
  // Events raised before this poll; whatever the listeners cause waits for the next one.
  std::vector<Queued> due;
  due.swap(m_queue);

  if (m_initDone) {
    auto done = std::exchange(m_initDone, nullptr);
    done("house ads ready");
  }
  for (auto& [id, ad] : m_ads) {
    if (!ad.loading || ad.parked) continue;
    if (!ad.dueSet) {
      ad.dueSet = true;
      ad.dueAt = now + m_config.loadSeconds;
      if (m_config.loadSeconds > 0) continue;
    }
    if (now >= ad.dueAt) Answer(id, ad);
  }
  if (m_shown) {
    if (m_shownStartPending) {
      m_shownStartPending = false;
      m_shownSince = now;
    }
    m_shown->elapsed = now - m_shownSince;
    if (m_shown->kind == AdKind::Interstitial) {
      m_shown->closable = m_shown->elapsed >= m_config.interstitialCloseAfter;
    } else {
      m_shown->closable = true;  // a video can always be left, at the price of its reward
      if (m_shown->elapsed >= m_shown->length) EndShown(true);
    }
  }

  for (auto& q : due) {
    auto it = m_ads.find(q.id);
    if (it == m_ads.end()) continue;            // destroyed meanwhile
    AdListener listener = it->second.listener;  // may destroy the object
    if (listener) listener(q.event);
  }
}

}  // namespace qv
