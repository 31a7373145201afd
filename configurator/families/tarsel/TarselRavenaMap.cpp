#include "TarselRavenaMap.h"

#include "TarselParameters.h"

namespace quellor::tarsel {

PanelDescription ravenaDescription() {
  PanelDescription d = panelDescription();
  // Every output's repeated-event switching can be edited.
  d.outputs.repeatedEvent->look = {};
  // Every output has its special mode, each with the story of К4's.
  d.outputs.specialModeCategory.caption = QStringLiteral("Специальный режим");
  d.outputs.specialMode = Numbered{"Sp_rely", 1, kOutputs, outputCaption, specialMode};
  // No operating mode or segment role (0x2F71 and 0x2F72 are not edited).
  d.architecture.mode.reset();
  d.architecture.role.reset();
  d.sound.caption = QStringLiteral("Звук");
  d.sound.sirenDuration.encoding = sirenDuration(255);
  // The reaction time is stored as chosen and shown only within 1 to 10.
  d.sound.reactionTime.encoding = NumberChoice{kReactionSum, 1, 10, false, true};
  d.sound.reactionTimeApart = Category{"Guarding", "Охрана"};
  // No dependent-row refresh: every loop row stays editable.
  d.refreshTag = 0;
  return d;
}

const ParameterMap& ravenaMap() {
  static const ParameterMap map = panelMap(ravenaDescription());
  return map;
}

}  // namespace quellor::tarsel
