#include "TransmitterSection.h"

namespace tx {

QString transmitterSection(int objectNumber) { return QStringLiteral("Tx%1").arg(objectNumber); }

}  // namespace tx
