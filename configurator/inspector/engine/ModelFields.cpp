/*
 * Snapshots a device's model fields as name/value pairs and writes them back by name.
 */
#include "ModelFields.h"

#include "Devices.h"

namespace quellor {

ModelFieldValues readModelFields(const TDevices& device) {
  ModelFieldValues values;
  for (const ModelField& f : device.info().fields) values.push_back({QString::fromLatin1(f.name), f.get(device)});
  return values;
}

void writeModelFields(TDevices& device, const ModelFieldValues& values) {
  // When a name appears more than once in values, the later entry overwrites the earlier one.
  for (const ModelFieldValue& v : values)
    for (const ModelField& f : device.info().fields)
      if (v.name == QLatin1String(f.name)) f.set(device, v.value);
}

}  // namespace quellor
