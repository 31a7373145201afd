#include "ValuesNotKept.h"

#include "FileRoundTrip.h"
#include "ParameterTree.h"

namespace quellor {

ValuesNotKeptNotice valuesNotKeptNotice(const TDevices& device, const ParameterTree& shown) {
  const FileRoundTrip trip = reopenSaved(device, &shown);
  if (trip.lostRows.isEmpty()) return {};
  QStringList paths;
  for (const QString& name : trip.lostRows) {
    QStringList path;
    for (const ParameterRow* row = shown.find(name); row; row = row->parent()) path.prepend(row->caption());
    paths << path.join(QStringLiteral(" / "));
  }
  const QString list = paths.join(QStringLiteral("; "));
  return {QStringLiteral("Не хранятся в файле, программируйте до закрытия: %1").arg(list),
          QStringLiteral("Значения не хранятся в файле конфигурации и попадут в прибор, только если "
                         "запрограммировать его до закрытия конфигурации: %1.")
              .arg(list)};
}

}  // namespace quellor
