#pragma once
// The texts with which the builders refuse a value. A two-sentence text has
// a carriage return between its sentences.
#include <QString>
#include <QStringList>

namespace quellor::refusal {

// The value has the wrong form.
inline QString wrongForm() { return QStringLiteral("Проверьте правильность ввода поля."); }

// A refusal of two sentences, one a line.
inline QString twoLines(const QString& first, const QString& second) { return first + u'\r' + second; }

// Second lines that say what a field takes.
inline QString inRange(int lo, int hi) { return QStringLiteral("Значение должно быть в пределах %1-%2.").arg(lo).arg(hi); }
inline QString oneOf(const QStringList& values) {
  return QStringLiteral("Допустимые значения: %1.").arg(values.join(QStringLiteral(", ")));
}
inline QString chooseFromList() { return QStringLiteral("Выберите значение из списка."); }
inline QString digitCount(int digits) {
  if (digits == 1) return QStringLiteral("Значение должно состоять из одной цифры.");
  return QStringLiteral("Значение должно состоять из 1-%1 цифр.").arg(digits);
}
inline QString lengthAtMost(int length) { return QStringLiteral("Текст должен быть не длиннее %1 символов.").arg(length); }

// The value lies outside lo..hi ("...в пределах 1-30.").
inline QString outOfRange(int lo, int hi) { return twoLines(wrongForm(), inRange(lo, hi)); }

// Digit codes that must be even.
inline QString notEven() { return twoLines(wrongForm(), QStringLiteral("Данные должны быть четными.")); }

// Digit codes that must differ from each other.
inline QString repeatedCodes() { return QStringLiteral("Коды не должны повторяться."); }

// An edit that could not be carried out (reason says why); nothing was written.
inline QString notWritten(const QString& reason) { return QStringLiteral("Значение не записано.\r") + reason; }

}  // namespace quellor::refusal
