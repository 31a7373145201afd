#pragma once
// What a memory image read back from a device means for a model: an empty
// (or read-protected) chip, the model's factory firmware with its own
// parameters, or other firmware; which models it most likely comes from; and
// the configuration it becomes.
#include "DeviceModelTable.h"
#include "MemoryImage.h"
#include "RuleFootprint.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellor {

class FactoryImageStore;
class TDevices;

inline const QString kChipEmpty =
    QStringLiteral("Микросхема пуста или защищена от чтения.\rКонфигурация не создана.");
inline const QString kOtherFirmware =
    QStringLiteral("Внимание: в приборе другая версия прошивки.\rПараметры могут быть показаны неверно.");

enum class ReadVerdict {
  Empty,            // the program memory reads all 0xFF or all 0x00
  FactoryFirmware,  // equal to the model's factory program outside its parameters
  OtherFirmware,    // differs from it there
  NoFactoryImage,   // the model's factory program cannot be loaded: nothing to compare
};

// Per byte of each part, the bits that belong to the model's parameters:
// what its configuration file stores, the option bytes a file entry
// replaces, and every bit its parameter rules can write (RuleFootprint),
// stored in the file or not; everything else is the firmware's.
ParameterArea parameterArea(ModelId id);
// The file's part of it: its keys and the option bytes a file entry replaces.
ParameterArea fileArea(ModelId id);

bool isEmptyChip(const MemoryImage& image);

// The model's memory image as a new configuration starts it (factory images,
// zeros where there is none); nothing when its program cannot be loaded.
std::optional<MemoryImage> factoryImage(ModelId id, const FactoryImageStore& images);

// Whether two program memories of a model agree outside its parameters.
bool sameFirmware(ModelId id, const MemoryImage& a, const MemoryImage& b);

ReadVerdict judgeReadImage(ModelId id, const MemoryImage& read, const FactoryImageStore& images);

// Whether the model's factory program tells its firmware apart from that of
// the other models of its chip: the maker's image does; a placeholder only
// when no other model's factory program equals it outside this model's
// parameters. Placeholders of one size share their filler and differ only in
// parameter bytes, so an image that matches such a placeholder says nothing
// about which of those models it comes from.
bool distinctFirmware(ModelId id, const FactoryImageStore& images);

// The models whose family has this chip and these memory sizes, whose
// factory firmware the image holds and is distinct (above), in catalogue
// order.
std::vector<ModelId> matchingModels(ChipKind chip, const MemoryImage& read, const FactoryImageStore& images);

// The models whose family has this chip and these memory sizes: the
// matching ones first, then the others, each group in catalogue order.
std::vector<ModelId> candidateModels(ChipKind chip, const MemoryImage& read, const FactoryImageStore& images);

// Makes a freshly loaded configuration of the model hold the image read:
// the memory image is replaced, an option kept outside the image is taken
// from what the image holds, and the configuration is marked modified.
void adoptReadImage(TDevices& device, const MemoryImage& read, const FactoryImageStore& images);

}  // namespace quellor
