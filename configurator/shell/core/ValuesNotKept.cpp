#include "ValuesNotKept.h"

#include "FileRoundTrip.h"
#include "ParameterTree.h"

namespace quellor {

QString valuesNotKeptNotice(const TDevices& device, const ParameterTree& shown) {
  const FileRoundTrip trip = reopenSaved(device, &shown);
  if (trip.lostRows.isEmpty()) return {};
  QStringList paths;
  for (const QString& name : trip.lostRows) {
    QStringList path;
    for (const ParameterRow* row = shown.find(name); row; row = row->parent()) path.prepend(row->caption());
    paths << path.join(QStringLiteral(" / "));
  }
  return QStringLiteral("Значения не хранятся в файле конфигурации: %1. В прибор они попадут, только если "
                        "запрограммировать его до закрытия конфигурации.")
      .arg(paths.join(QStringLiteral("; ")));
}

}  // namespace quellor
