#pragma once
// What a device model object needs from outside: the prompt service for its
// messages, the store its factory images come from, and the programming
// driver that writes its memory image into a chip.
#include "DeviceModelTable.h"
#include "MemoryImage.h"

#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <cstdint>

namespace quellor {

class FactoryImageStore;

// Writes and verifies a whole memory image with the procedure of a model
// family (families that share a chip still differ in erase steps and fuses);
// results as ProgramDevice gives them (-1 wrong chip, -2 read-back differs,
// -3 no programming mode).
class DeviceProgrammer {
 public:
  virtual ~DeviceProgrammer() = default;
  virtual std::int32_t program(Family family, const MemoryImage& image, bool placeholderImage,
                               suite::ProgressSink& progress, std::int32_t port) = 0;
};

struct DeviceContext {
  suite::PromptService* prompt = nullptr;
  const FactoryImageStore* images = nullptr;
  DeviceProgrammer* programmer = nullptr;  // none: the program edits only
};

}  // namespace quellor
