#include "ModelFields.h"

#include "Devices.h"

namespace quellor {

namespace {

// One field of one model family: how to read it and how to write it back.
struct FieldAccess {
  const char* name;
  bool (*has)(const TDevices&);
  std::int64_t (*get)(const TDevices&);
  void (*set)(TDevices&, std::int64_t);
};

bool isOrvino(const TDevices& d) { return dynamic_cast<const TOrvino*>(&d) != nullptr; }
const TOrvino& orvino(const TDevices& d) { return dynamic_cast<const TOrvino&>(d); }
TOrvino& orvino(TDevices& d) { return dynamic_cast<TOrvino&>(d); }

// The four factory words as one number, first word in the low byte.
std::int64_t packWords(const std::array<std::uint8_t, 4>& words) {
  std::int64_t packed = 0;
  for (std::size_t i = 0; i < words.size(); ++i) packed |= std::int64_t{words[i]} << (8 * i);
  return packed;
}
void unpackWords(std::array<std::uint8_t, 4>& words, std::int64_t packed) {
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint8_t>(packed >> (8 * i));
}

const FieldAccess kFields[] = {
    {"DetectorsApollo", isOrvino, [](const TDevices& d) -> std::int64_t { return orvino(d).DetectorsApollo; },
     [](TDevices& d, std::int64_t v) { orvino(d).DetectorsApollo = static_cast<std::uint8_t>(v); }},
    {"FactoryWords", isOrvino, [](const TDevices& d) { return packWords(orvino(d).FactoryWords); },
     [](TDevices& d, std::int64_t v) { unpackWords(orvino(d).FactoryWords, v); }},
};

}  // namespace

ModelFieldValues readModelFields(const TDevices& device) {
  ModelFieldValues values;
  for (const FieldAccess& f : kFields)
    if (f.has(device)) values.push_back({QString::fromLatin1(f.name), f.get(device)});
  return values;
}

void writeModelFields(TDevices& device, const ModelFieldValues& values) {
  for (const ModelFieldValue& v : values)
    for (const FieldAccess& f : kFields)
      if (v.name == QLatin1String(f.name) && f.has(device)) f.set(device, v.value);
}

}  // namespace quellor
