// Random and mutated files through the configuration reader: whatever the
// file holds, reading ends, leaves a catalogue index or -1, and never touches
// bytes outside a model's key list.
#include "DeviceTestSupport.h"
#include "ModelCatalogue.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

QByteArray mutate(QByteArray bytes, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 8);
  static const QByteArray kTokens[] = {"[", "]", "=", "\r", "\n", "$", "0x", "*2", "-", "[MEMORY]",
                                       "[DEVICES]", "Type=", "\xff", QByteArray(1, '\0'), "99999999999"};
  for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
    const auto at = static_cast<qsizetype>(rng() % static_cast<unsigned>(bytes.size()));
    switch (rng() % 4) {
      case 0: bytes[at] = static_cast<char>(rng() & 0xFF); break;
      case 1: bytes.remove(at, 1 + static_cast<qsizetype>(rng() % 16)); break;
      case 2: bytes.insert(at, kTokens[rng() % std::size(kTokens)]); break;
      case 3: bytes.insert(at, bytes.mid(at, static_cast<qsizetype>(rng() % 64))); break;
    }
  }
  return bytes;
}

QByteArray randomBytes(std::mt19937& rng) {
  QByteArray bytes(static_cast<qsizetype>(rng() % 2048), '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  return bytes;
}

TEST(ConfigurationFuzz, RandomAndMutatedFilesNeverBreakTheReader) {
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  catalogue.BuildCatalogue();

  // Seeds: a saved file of every model.
  std::vector<QByteArray> seeds;
  for (const ModelInfo& m : modelTable()) {
    auto d = world.loaded(m.id);
    d->FileName = world.path(QStringLiteral("seed.tlc"));
    QFile::remove(d->FileName);
    ASSERT_EQ(d->SaveConfiguration(), 0);
    seeds.push_back(test::readFile(d->FileName));
  }

  std::mt19937 rng(7);
  const QString file = world.path(QStringLiteral("fuzz.tlc"));
  for (int round = 0; round < 400; ++round) {
    const QByteArray bytes = round % 4 == 0 ? randomBytes(rng) : mutate(seeds[rng() % seeds.size()], rng);
    test::writeFile(file, bytes);
    const int index = GetTypeDevicesOfFile(catalogue, file);
    ASSERT_GE(index, -1);
    ASSERT_LT(index, kModelCount);

    const auto id = static_cast<ModelId>(index >= 0 ? index : static_cast<int>(rng() % kModelCount));
    const auto factory = world.loaded(id);
    const auto read = world.opened(id, file);
    ASSERT_EQ(read->Image.rom.size(), factory->Image.rom.size());
    // Only bytes of the key list may differ from the factory image.
    MemoryImage allowed = factory->Image;
    const ConfigurationFormat& f = read->format();
    for (const auto* keys : {&f.writeKeys, &f.extraReadKeys})
      for (const ConfigKey& k : *keys) allowed.part(f.part)[k.address] = read->Image.part(f.part)[k.address];
    ASSERT_EQ(read->Image.rom, allowed.rom) << round;
    ASSERT_EQ(read->Image.eep, allowed.eep) << round;

    // Saving over whatever was there keeps the file readable as this model.
    ASSERT_EQ(read->SaveConfiguration(), 0);
    ASSERT_EQ(GetTypeDevicesOfFile(catalogue, file), static_cast<int>(id)) << round;
  }
}

}  // namespace
}  // namespace quellor
