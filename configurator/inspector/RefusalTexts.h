#pragma once
// The texts with which the builders refuse a value. A two-sentence text has
// a carriage return between its sentences.
#include <QString>

namespace quellor::refusal {

// The value has the wrong form.
inline QString wrongForm() { return QStringLiteral("Проверьте правильность ввода поля."); }

// The value lies outside lo..hi ("...в пределах 1-30.").
inline QString outOfRange(int lo, int hi) {
  return wrongForm() + QStringLiteral("\rЗначение должно быть в пределах %1-%2.").arg(lo).arg(hi);
}

// Digit codes that must be even.
inline QString notEven() { return wrongForm() + QStringLiteral("\rДанные должны быть четными."); }

// Digit codes that must differ from each other.
inline QString repeatedCodes() { return QStringLiteral("Коды не должны повторяться."); }

// An edit that could not be carried out (reason says why); nothing was written.
inline QString notWritten(const QString& reason) { return QStringLiteral("Значение не записано.\r") + reason; }

}  // namespace quellor::refusal
