/*
 * Hangs a hidden hand cursor on each button listed in a table, looking the buttons up by path. It
 * therefore has to run after the tab bar, skill panel and game UI are built: a button that isn't
 * found is skipped silently, and only its own cursor is lost.
 */
#include "content/tutorial_cursors.h"

#include "content/ui_kit.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildTutorialCursors(Scene& s) {
  struct Def {
    const char *button, *name, *sprite;
  };
  // Cursors above a button point down at it; those below point up.
  const Def defs[] = {{"Canvas/TabBar/BtnSkill", "CursorTabSkill", "emoji/👇"},
                      {"Canvas/SkillPanel/Row0/BtnLv", "CursorSkillLvUp", "emoji/👇"},
                      {"Canvas/TabBar/BtnHome", "CursorTabHome", "emoji/👇"},
                      {"Canvas/GameUI/BtnBoss", "CursorBtnBoss", "emoji/👆"},
                      {"Canvas/GameUI/BtnMugen", "CursorBtnMugen", "emoji/👆"}};
  for (const Def& d : defs) {
    GameObject* b = s.Find(d.button);
    if (!b) continue;
    GameObject* c = ui::Box(s, &b->transform(), d.name, {0.5f, 0.5f}, {0, 0}, {84, 84});
    // The cursor covers the button's centre, so it must let clicks through.
    ui::AddImage(c, Color::White(), d.sprite)->raycastTarget = false;
    c->SetActive(false);
  }
}

}  // namespace qv
