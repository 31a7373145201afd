#include "NumberBox.h"

namespace tx {

bool isTypedNumber(QStringView text) {
  if (text.startsWith(u'-')) text = text.mid(1);
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QValidator::State NumberBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Invalid) return state;
  // Out of range is "not yet": the text stays, and it is no value until it
  // is brought into the range.
  QStringView text(input);
  if (text.startsWith(prefix())) text = text.mid(prefix().size());
  if (text.endsWith(suffix())) text.chop(suffix().size());
  text = text.trimmed();
  return !text.isEmpty() && isTypedNumber(text) ? QValidator::Intermediate : QValidator::Invalid;
}

}  // namespace tx
