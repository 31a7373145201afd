#pragma once
// Shared fixtures of the device tests: a device context whose factory images
// are made up in memory (so the tests know every byte), a scratch folder and
// file helpers.
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "ModelCatalogue.h"

#include "core/PromptService.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <random>
#include <stdexcept>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor::test {

// A factory image of n bytes whose content depends on its name.
inline QByteArray madeUpImage(const QString& name, std::size_t n) {
  std::mt19937 rng(static_cast<unsigned>(qHash(name)));
  QByteArray bytes(static_cast<qsizetype>(n), '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  return bytes;
}

struct DeviceWorld {
  suite::RecordingPrompt prompt;
  InMemoryImageStore images;
  DeviceContext context{&prompt, &images, nullptr};
  QTemporaryDir dir;

  // Every model's images, each filling its part completely.
  DeviceWorld() {
    for (const ModelInfo& m : modelTable()) {
      const FamilyInfo& f = familyInfo(m.family);
      images.put(QString::fromLatin1(m.romImage), madeUpImage(QString::fromLatin1(m.romImage), f.romSize));
      if (m.eepImage)
        images.put(QString::fromLatin1(m.eepImage), madeUpImage(QString::fromLatin1(m.eepImage), f.eepSize));
    }
  }

  std::unique_ptr<TDevices> fresh(ModelId id) const { return createDevice(id, context); }

  // A freshly created object with its factory image loaded.
  std::unique_ptr<TDevices> loaded(ModelId id) const {
    auto device = fresh(id);
    device->LoadFactoryImage();
    return device;
  }

  std::unique_ptr<TDevices> opened(ModelId id, const QString& fileName) const {
    auto device = loaded(id);
    device->FileName = fileName;
    device->LoadConfiguration();
    return device;
  }

  QString path(const QString& name) const { return dir.filePath(name); }
};

inline void writeFile(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
  file.write(bytes);
}

inline QByteArray readFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace quellor::test
