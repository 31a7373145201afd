#include "FileRoundTrip.h"

#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "Devices.h"
#include "InspectorHost.h"
#include "InspectorWindow.h"
#include "ModelFields.h"
#include "ParameterTree.h"

#include <QTemporaryDir>

#include <algorithm>

namespace quellor {

bool FileRoundTrip::hasLostBits() const {
  auto any = [](const std::vector<std::uint8_t>& bits) {
    return std::any_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b != 0; });
  };
  return any(lostBits.rom) || any(lostBits.eep);
}

FileRoundTrip reopenSaved(const TDevices& device, const ParameterTree* shown) {
  FileRoundTrip trip;
  const QTemporaryDir dir;
  if (!dir.isValid()) return trip;
  const QString fileName = dir.filePath(QStringLiteral("kept.tlc"));
  // Quiet devices: a missing factory image has been reported when the
  // configuration was opened.
  const DeviceContext quiet{nullptr, device.context().images, nullptr};

  const std::unique_ptr<TDevices> saved = createDevice(device.id(), quiet);
  saved->Image = device.Image;
  saved->Key = device.Key;
  writeModelFields(*saved, readModelFields(device));
  saved->FileName = fileName;
  const std::unique_ptr<TDevices> reopened = createDevice(device.id(), quiet);
  reopened->FileName = fileName;
  const std::unique_ptr<TInsDevices> builder = createBuilder(device.id());
  HeadlessInspectorWindow window;
  InspectorHost host(window);
  try {
    if (!saved->saveConfigurationFile() || builder->LoadParameters(host, *reopened) < 0 || !host.inspector())
      return trip;
  } catch (...) {
    return trip;  // a file that cannot be written or a map that does not fit: nothing to compare
  }

  trip.lostBits = {std::vector<std::uint8_t>(device.Image.rom.size(), 0),
                   std::vector<std::uint8_t>(device.Image.eep.size(), 0)};
  for (const ImagePart p : {ImagePart::Rom, ImagePart::Eep}) {
    const std::vector<std::uint8_t>& now = device.Image.part(p);
    const std::vector<std::uint8_t>& back = reopened->Image.part(p);
    for (std::size_t a = 0; a < std::min(now.size(), back.size()); ++a) trip.lostBits.part(p)[a] = now[a] ^ back[a];
  }
  if (shown) {
    const ParameterTree& again = *host.inspector();
    for (int i = 0; i < shown->rowCount() && i < again.rowCount(); ++i) {
      const ParameterRow& row = shown->row(i);
      if (!row.isCategory() && row.text() != again.row(i).text()) trip.lostRows << row.name();
    }
  }
  host.closeInspector();
  trip.done = true;
  return trip;
}

}  // namespace quellor
