#include "OrvinoFields.h"

#include "Devices.h"

#include <array>

namespace quellor::orvino {
namespace {

// Every Orvino row makes a TOrvino (OrvinoModels.cpp).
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

const ModelField kFields[] = {
    {"DetectorsApollo", [](const TDevices& d) -> std::int64_t { return orvino(d).DetectorsApollo; },
     [](TDevices& d, std::int64_t v) { orvino(d).DetectorsApollo = static_cast<std::uint8_t>(v); }},
    {"FactoryWords", [](const TDevices& d) { return packWords(orvino(d).FactoryWords); },
     [](TDevices& d, std::int64_t v) { unpackWords(orvino(d).FactoryWords, v); }},
};

}  // namespace

std::span<const ModelField> modelFields() { return kFields; }

}  // namespace quellor::orvino
