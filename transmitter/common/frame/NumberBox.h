#pragma once
// The forms' number box. A plain spin box drops a key that would take its
// text past the maximum, so 40000 typed into a box of 1001-32000 silently
// stays 4000. This one keeps any number as typed: a number outside the
// range is not yet a value, and the box's guard (SpinRangeGuard) names the
// range when the box is left.
#include <QSpinBox>

namespace tx {

class NumberBox final : public QSpinBox {
  Q_OBJECT
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
};

// True for a text that is a whole number as typed (an optional minus, then
// digits) or on its way to one (a lone minus).
bool isTypedNumber(QStringView text);

}  // namespace tx
