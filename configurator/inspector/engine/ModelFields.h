#pragma once
// The fields of a device model beside its memory image that an edit may
// change (the Orvino panel's Apollo-detectors option and the factory words it
// puts back). An edit record keeps them by name, so undoing an edit restores
// them with the image; a model with no such fields has an empty list.
//
// A new field of a model is one line of the table in ModelFields.cpp.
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

// The current values of the device's fields, in the table's order.
ModelFieldValues readModelFields(const TDevices& device);

// Writes each value back into the field of its name; names the device does
// not have are ignored.
void writeModelFields(TDevices& device, const ModelFieldValues& values);

}  // namespace quellor
