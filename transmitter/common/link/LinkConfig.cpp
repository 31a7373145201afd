#include "LinkConfig.h"

namespace tx {

QString chipName(ChipType chip) {
  return chip == ChipType::AT89LP4052 ? QStringLiteral("AT89LP4052") : QStringLiteral("AT89C2051");
}

QString chipMissingText(ChipType chip) {
  return QStringLiteral("Микросхема %1 не обнаружена").arg(chipName(chip));
}

}  // namespace tx
