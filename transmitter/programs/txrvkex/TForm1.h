#pragma once
// The form of `txrvkex`, the programmer of the 16-zone "Зефра РВК с
// расширителем" transmitter with a key reader: the zone-input form with the
// program's own profile (its controls, ranges and defaults, settings rows,
// zone 1 delay rule, keyboard code and the model label "Mono").
#include "zones/ZoneInputForm.h"

namespace txrvkex {

class TForm1 final : public tx::ZoneInputForm {
  Q_OBJECT
 public:
  explicit TForm1(tx::TxFrameEnvironment environment, QWidget* parent = nullptr);
};

// The program's row of the table of the twelve.
const tx::TxProgramInfo& program();

}  // namespace txrvkex
