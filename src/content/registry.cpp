/*
 * Passes one resource registry through each content module's registration function in turn, so a
 * module's templates exist only if it is called here.
 */
#include "content/registry.h"

#include "content/battle_templates.h"
#include "content/dialog_templates.h"
#include "content/effect_templates.h"
#include "content/figures.h"
#include "platform/resources/resources.h"

namespace qv {

void RegisterGameContent(Resources& resources) {
  // One line per content module:
  RegisterBattleTemplates(resources);
  RegisterEffectTemplates(resources);
  RegisterFigureTemplates(resources);
  RegisterDialogTemplates(resources);
}

}  // namespace qv
