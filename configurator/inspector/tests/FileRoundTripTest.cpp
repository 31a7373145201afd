// What a saved configuration file keeps: a value whose bytes lie outside
// the file's keys is lost on the next open, one that the load steps rebuild
// (a mirrored byte) or that the file stores is kept.
#include "FileRoundTrip.h"

#include "Devices.h"
#include "InspectorTestSupport.h"

namespace quellor {
namespace {

TEST(FileRoundTrip, ValuesOutsideTheFileAreLostOnTheNextOpen) {
  struct Case {
    ModelId model;
    const char* row;
    QStringList lostRows;                              // in creation order
    std::vector<std::pair<int, std::uint8_t>> lostBits;  // ROM address, mask
  };
  const Case cases[] = {
      // Checking the special mode forces the output's disarm rows too: the
      // reaction is lost with the mode, the kind ("Выключить", bit clear)
      // is the factory's anyway, and the forced initial state (0x2F31) is in
      // the file.
      {ModelId::TarselIMP, "Sp_rely2", {"Snit_rel2", "Sp_rely2"}, {{0x2F6E, 0x02}, {0x2F70, 0x02}}},
      {ModelId::TarselIMP, "Snit_rel3", {"Snit_rel3"}, {{0x2F6E, 0x04}}},
      {ModelId::TarselIMP, "Naz_sl1", {}, {}},
      {ModelId::TarselPT, "Rel1_p3", {}, {}},
      {ModelId::Tarsel, "Sp_rely4", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    test::InspectorWorld world;
    const std::unique_ptr<TDevices> device = world.device(c.model);
    world.load(c.model, *device);
    const ParameterRow& row = world.row(QString::fromLatin1(c.row));
    // The value that differs from the new configuration's.
    const QString value = row.isCheck() ? (row.text() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"))
                                        : row.items().at(row.items().indexOf(row.text()) == 0 ? 1 : 0);
    ASSERT_TRUE(world.host.edit(row.name(), value).accepted());
    world.settle();

    const FileRoundTrip trip = reopenSaved(*device, world.host.inspector());
    ASSERT_TRUE(trip.done);
    EXPECT_EQ(trip.lostRows, c.lostRows);
    std::vector<std::pair<int, std::uint8_t>> lost;
    for (std::size_t a = 0; a < trip.lostBits.rom.size(); ++a)
      if (trip.lostBits.rom[a] != 0) lost.emplace_back(static_cast<int>(a), trip.lostBits.rom[a]);
    EXPECT_EQ(lost, c.lostBits);
    EXPECT_EQ(trip.keepsEverything(), c.lostRows.isEmpty());
  }
}

}  // namespace
}  // namespace quellor
