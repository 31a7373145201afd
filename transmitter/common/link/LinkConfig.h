#pragma once
// How a link is set up: the chip in the transmitter, the way the programmer
// box writes it (page mode, or byte mode where the box programs and reads
// back one byte at a time) and whether the box reads touch-memory keys.
#include <QString>

namespace tx {

enum class WriteMode { Page, Byte };
enum class ChipType { AT89C2051, AT89LP4052 };

struct LinkConfig {
  WriteMode mode = WriteMode::Page;
  ChipType chip = ChipType::AT89C2051;
  bool keyList = true;
};

QString chipName(ChipType chip);
// "Микросхема AT89C2051 не обнаружена" and its AT89LP4052 twin.
QString chipMissingText(ChipType chip);

}  // namespace tx
