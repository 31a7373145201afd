#pragma once
// The checks of "Запись" and "В файл" on a panel-interface form, in their
// order: a zero autotest period, then (forms with a box per panel object)
// two checked panel objects with the same number. The first that fails
// gives its message; nothing is saved or written then.
#include <QString>

#include <optional>

namespace tx {

struct PanelFormProfile;
struct PanelParameters;

std::optional<QString> panelWriteCheck(const PanelParameters& p, const PanelFormProfile& profile);

}  // namespace tx
