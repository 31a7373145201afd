/*
 * Carries a configuration from a file, or from a chosen model, to a loaded device, and reports in
 * an OpenedDevice the first step that failed. Both entries rebuild the catalogue and then end in
 * load, which fetches the device by index, runs the caller's loader and marks the device open only
 * when the loader returns a value of zero or more.
 */
#include "ConfigurationOpening.h"

#include "ProfileFile.h"

namespace quellor {

namespace {

// Takes the record by value and returns it with outcome set, so whatever the caller put in passes
// through; index is set only once the catalogue yields a device.
OpenedDevice load(TDeviceCatalogue& catalogue, int index, const ParameterLoader& loader, OpenedDevice opened) {
  opened.device = catalogue.at(index);
  if (!opened.device) {
    opened.outcome = OpenedDevice::Outcome::NoSuchModel;
    return opened;
  }
  opened.index = index;
  const suite::Result<std::int32_t> loaded = loader(index, *opened.device);
  if (!loaded) {
    opened.outcome = OpenedDevice::Outcome::MapMismatch;
    opened.reason = loaded.message();
    return opened;
  }
  // The loader can fail in two ways: a failed Result means a map mismatch and carries its text,
  // while a successful but negative value means the file is damaged.
  if (*loaded < 0) {
    opened.outcome = OpenedDevice::Outcome::Damaged;
    return opened;
  }
  opened.device->IsOpen = true;
  opened.outcome = OpenedDevice::Outcome::Opened;
  return opened;
}

}  // namespace

OpenedDevice openConfigurationFile(TDeviceCatalogue& catalogue, const QString& fileName, const ParameterLoader& loader) {
  OpenedDevice opened;
  catalogue.FreeCatalogue();
  catalogue.BuildCatalogue();
  // A file that cannot be read at all says so, rather than pass for a file
  // of no known model.
  if (const suite::Result<ProfileFile> file = ProfileFile::read(fileName); !file) {
    opened.reason = file.message();
    opened.outcome = OpenedDevice::Outcome::Unreadable;
    return opened;
  }
  const int index = GetTypeDevicesOfFile(catalogue, fileName);
  if (index < 0) {
    opened.outcome = OpenedDevice::Outcome::UnknownModel;
    return opened;
  }
  catalogue.at(index)->FileName = fileName;
  return load(catalogue, index, loader, std::move(opened));
}

OpenedDevice openNewConfiguration(TDeviceCatalogue& catalogue, int index, const ParameterLoader& loader) {
  catalogue.FreeCatalogue();
  catalogue.BuildCatalogue();
  return load(catalogue, index, loader, OpenedDevice{});
}

}  // namespace quellor
