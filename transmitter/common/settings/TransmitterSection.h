#pragma once
// Every form kind keeps one transmitter's values in the settings file's
// section "Tx" + object number.
#include <QString>

namespace tx {

QString transmitterSection(int objectNumber);

}  // namespace tx
