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
  suite::RecordingPrompt prompt;
  TDeviceCatalogue catalogue(DeviceContext{&prompt, nullptr, nullptr});
  ASSERT_EQ(catalogue.BuildCatalogue(), 23);
  for (int i = 0; i < 23; ++i) {
    EXPECT_STREQ(list.at(i)->ClassName(), expected[i]) << i;
    // The same index names the same model in both lists.
    EXPECT_EQ(QString::fromLatin1(list.at(i)->ClassName()),
              QStringLiteral("TIns") + catalogue.at(i)->ClassName().mid(1) + QStringLiteral("Devices"));
  }
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(23), nullptr);
  list.FreeList();
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace quellor
