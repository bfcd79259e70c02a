// The scrolling-list builder shared by the team, skill and dungeon panels: it sets the panel
// up, scrolls a list type to the top the first time it is shown, makes and draws every row,
// and keeps the row refresh that every coin change runs (`_updatePriceGrayOut`).
#include <string>

#include "battle/com.h"

namespace qv {

void Com::InitScrollPanel(GameObject* t0, Transform* content, std::string_view type,
                          std::function<void(GameObject*)> intAll0, std::function<void(int, Transform*)> tInit0,
                          std::function<void(int, Transform*)> tUpdate0, int len) {
  const bool isMugen = type == "Mugen";
  // 1. The previous dungeon rows go before the new ones are made.
  if (isMugen && _resetScroll_mugen) _resetScroll_mugen();
  // 2.
  if (intAll0) intAll0(t0);
  if (t0) t0->SetActive(true);
  if (!content) {
    Log("InitScrollPanel: no row container for " + std::string(type));
    return;
  }
  // 3.
  if (type == "Chara" || type == "Skill")
    content->SetSizeDelta({content->SizeDelta().x, static_cast<float>(len) * (type == "Chara" ? 124.0f : 82.0f) + 400});
  // 4.
  if (_isInitPanelMap.insert(std::string(type)).second) content->SetAnchoredPosition({0, 0});
  // 5. Rows are looked up again at each refresh: a list rebuilt or gone is simply skipped.
  Ref<Transform> contentRef(content);
  _updatePriceGrayOut = [contentRef, tUpdate0, len] {
    Transform* c = contentRef.get();
    if (!c || !tUpdate0) return;
    for (int id = 1; id <= len; ++id) tUpdate0(id, c);
  };
  // 6.
  for (int id = 1; id <= len; ++id) {
    if (tInit0) tInit0(id, content);
    if (tUpdate0) tUpdate0(id, content);
  }
  // 7. Removed rows are hidden and leave the container's lookups at once (Transform::Find skips
  // destroyed objects), so rows made right after the removal are never confused with them.
  auto removeRows = [contentRef] {
    Transform* c = contentRef.get();
    if (!c) return;
    for (int i = 0; i < c->ChildCount(); ++i) {
      GameObject* row = c->GetChild(i)->gameObject();
      if (row->Name().find("Item") == std::string::npos) continue;
      row->SetActive(false);
      row->Destroy();
    }
  };
  (isMugen ? _resetScroll_mugen : _resetScroll) = removeRows;
}

}  // namespace qv
