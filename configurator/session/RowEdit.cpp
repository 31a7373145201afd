#include "RowEdit.h"

#include "OpenedConfiguration.h"

#include "EditRecord.h"

namespace quellor {

suite::Result<std::shared_ptr<EditRecord>> applyRowEdit(OpenedConfiguration& config, const QString& name,
                                                        const QString& value) {
  EditResult result = config.host().edit(name, value);
  switch (result.status) {
    case EditStatus::Accepted: break;
    case EditStatus::Refused:
      return suite::failure(name + QStringLiteral(": ") + QString(result.refusal).replace(u'\r', u'\n'));
    case EditStatus::NotEditable:
      return suite::failure(QStringLiteral("Параметр %1 сейчас нельзя изменить.").arg(name));
    case EditStatus::NoSuchRow:
      return suite::failure(QStringLiteral("Нет параметра %1 (имена: quellor-cli show --names).").arg(name));
    case EditStatus::NoInspector:
      return suite::failure(QStringLiteral("Конфигурация не открыта."));
  }
  // The window refreshes dependent rows 100 ms after an edit, long before
  // the user can make the next one.
  config.settle();
  return std::move(result.record);
}

}  // namespace quellor
