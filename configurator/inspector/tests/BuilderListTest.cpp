#include "BuilderList.h"
#include "Devices.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

TEST(BuilderList, HoldsTheTwentyThreeBuildersInCatalogueOrder) {
  TInsDevicesList list;
  ASSERT_EQ(list.BuildList(), 23);
  const char* expected[] = {
      "TInsVX500P001Devices", "TInsVX500P002Devices",  "TInsVX500P003Devices", "TInsVX500U001Devices",
      "TInsVX500U002Devices", "TInsVX500U003Devices",  "TInsVX500U004Devices", "TInsKRMDevices",
      "TInsTarselDevices",    "TInsTarselPTDevices",   "TInsTarsel8ADevices",  "TInsTarsel8BDevices",
      "TInsTarsel8CDevices",  "TInsTarsel9Devices",    "TInsTarselIMPDevices", "TInsOrvinoDevices",
      "TInsOrvino34Devices",  "TInsOrvinoTechDevices", "TInsLumedaADevices",   "TInsLumedaNDevices",
      "TInsLumedaPTDevices",  "TInsKestraDevices",     "TInsBUKTarselDevices",
  };
  for (int i = 0; i < 23; ++i) EXPECT_STREQ(list.at(i)->ClassName(), expected[i]) << i;
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(23), nullptr);
  list.FreeList();
  EXPECT_EQ(list.count(), 0);
}

// Start-up lists the models only; a builder, with its parameter map, is
// made when its model is first opened, and then kept.
TEST(BuilderList, MakesEachBuilderWhenItsModelIsFirstAskedFor) {
  TInsDevicesList list;
  ASSERT_EQ(list.BuildList(), 23);
  for (int i = 0; i < 23; ++i) EXPECT_FALSE(list.isMade(i)) << i;
  const int tarsel = static_cast<int>(ModelId::Tarsel);
  TInsDevices* builder = list.at(tarsel);
  ASSERT_NE(builder, nullptr);
  EXPECT_STREQ(builder->ClassName(), "TInsTarselDevices");
  EXPECT_EQ(list.at(tarsel), builder);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(list.isMade(i), i == tarsel) << i;
  EXPECT_FALSE(list.isMade(-1));
  EXPECT_FALSE(list.isMade(23));
}

}  // namespace
}  // namespace quellor
