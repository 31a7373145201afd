#pragma once
// The fields of a device model beside its memory image that an edit may
// change, as its model row lists them (ModelInfo::fields). An edit record
// keeps them by name, so undoing an edit restores them with the image; a
// model with no such fields has an empty list.
#include <QString>

#include <cstdint>
#include <vector>

namespace quellor {

class TDevices;

struct ModelFieldValue {
  QString name;
  std::int64_t value = 0;
  friend bool operator==(const ModelFieldValue&, const ModelFieldValue&) = default;
};

using ModelFieldValues = std::vector<ModelFieldValue>;

// The current values of the device's fields, in its row's order.
ModelFieldValues readModelFields(const TDevices& device);

// Writes each value back into the field of its name; names the device does
// not have are ignored.
void writeModelFields(TDevices& device, const ModelFieldValues& values);

}  // namespace quellor
