#pragma once
// What a row takes, said in one sentence made from the row's own
// description, for the second line of a refusal that only says the form of
// the value is wrong.
#include <QString>

namespace quellor {

class ParameterRow;

// A list of numbers as their range ("Значение должно быть в пределах
// 1-31."); a list with texts as its items, texts quoted and runs of numbers
// as ranges ("Допустимые значения: «Нет задержки», 1-255."); a list too long
// to name as a pointer to the list; a check row as its two values; a digit
// code as its number of digits; a text as its length. Empty when the row
// says nothing about what it takes.
QString allowedValues(const ParameterRow& row);

// Whether value is among what allowedValues(row) names: an item of a closed
// list, "1" or "0" for a check row, one to all the digits of a digit code,
// a text no longer than the row's length.
bool rowTakes(const ParameterRow& row, const QString& value);

// The refusal of value for row: a bare wrong-form refusal of a value the row
// does not take gains allowedValues(row) on a second line. Every other
// refusal stays as it is: it says what is wrong on its own, or the value is
// one the row takes and was refused for another reason (a sum that would
// overflow its byte, a value another row was forced to), which the row's
// values would not explain.
QString withAllowedValues(const QString& refusal, const ParameterRow& row, const QString& value);

}  // namespace quellor
