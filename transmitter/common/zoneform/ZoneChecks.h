#pragma once
// The checks of "Запись" and "В файл" on a zone-input form, in their order.
// The first that fails gives its message (an error box with OK); the form
// stops there, and so does the --image command.
#include <QString>

#include <optional>

namespace tx {

struct ZoneParameters;

// zones: how many zones the form has (their 24-hour boxes are zones 2..zones).
std::optional<QString> zoneWriteCheck(const ZoneParameters& p, int zones);

}  // namespace tx
