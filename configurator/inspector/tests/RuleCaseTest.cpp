// The rules as a table: on a new configuration of a model, one edit of a row
// with a value either writes exactly the listed bytes (every other byte of
// the image stays) or is refused with the listed text and writes nothing.
#include "BuilderNames.h"
#include "Devices.h"
#include "RefusalTexts.h"

#include "InspectorTestSupport.h"

#include <map>

namespace quellor {
namespace {

struct RuleCase {
  ModelId model;
  const char* row;
  const char* value;
  std::map<std::uint16_t, std::uint8_t> bytes;  // the image after the edit, where it changed
  QString refusal = {};                         // set: the edit is refused with this text
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << builderClassName(c.model) << ' ' << c.row << '=' << QString::fromUtf8(c.value).toStdString();
}

class RuleCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, WriteExactlyTheirBytesOrAreRefusedWithTheirText) {
  const RuleCase& c = GetParam();
  test::InspectorWorld world;
  auto device = world.device(c.model);
  world.load(c.model, *device);
  world.settle();
  const std::vector<std::uint8_t> before = device->Image.rom;

  const EditResult r = world.host.edit(QString::fromLatin1(c.row), QString::fromUtf8(c.value));
  if (!c.refusal.isEmpty()) {
    EXPECT_EQ(r.status, EditStatus::Refused);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(device->Image.rom, before);
    return;
  }
  ASSERT_EQ(r.status, EditStatus::Accepted) << r.refusal;
  std::vector<std::uint8_t> expected = before;
  for (const auto& [address, value] : c.bytes) expected.at(address) = value;
  for (std::size_t a = 0; a < expected.size(); ++a)
    EXPECT_EQ(int{device->Image.rom[a]}, int{expected[a]}) << "at 0x" << std::hex << a;
}

const QString kWrongForm = refusal::wrongForm();
constexpr ModelId kPanel = ModelId::Tarsel;
constexpr ModelId kRavena = ModelId::TarselIMP;

// Where the Равена panel differs from the Tarsel panel, both sides; the
// factory images hold siren duration 4 (0x2F22), reaction sum 6 (0x2F23),
// 0x2F31 = 0x01 and zero at 0x2F6E to 0x2F70.
const RuleCase kRavenaDifferences[] = {
    // The reaction time: the sum with the siren duration, or the number as chosen.
    {kPanel, "Povtor", "7", {{0x2F23, 11}}},
    {kRavena, "Povtor", "7", {{0x2F23, 7}}},
    {kRavena, "Povtor", "10", {{0x2F23, 10}}},
    {kRavena, "Povtor", "11", {}, kWrongForm},
    {kPanel, "Povtor", "11", {{0x2F23, 15}}},
    // The siren duration: up to 225 minutes, or up to 255.
    {kRavena, "Dlitsiren", "200", {{0x2F22, 200}}},
    {kRavena, "Dlitsiren", "255", {{0x2F22, 255}}},
    {kPanel, "Dlitsiren", "255", {}, kWrongForm},
    {kRavena, "Dlitsiren", "Непрерывно", {{0x2F22, 0}}},
    // The special mode of every output, К1 with its reversed item order.
    {kRavena, "Sp_rely1", "1", {{0x2F70, 0x01}, {0x2F31, 0x00}, {0x2F6E, 0x01}}},
    {kRavena, "Sp_rely2", "1", {{0x2F70, 0x02}, {0x2F31, 0x03}, {0x2F6E, 0x02}}},
    {kRavena, "Sp_rely4", "1", {{0x2F70, 0x08}, {0x2F31, 0x09}, {0x2F6E, 0x08}}},
    {kPanel, "Sp_rely4", "1", {{0x2F70, 0x08}, {0x2F31, 0x09}, {0x2F6E, 0x08}}},
    {kRavena, "Sp_rely3", "0", {}},
    // Repeated-event switching of К1 and К2 can be edited.
    {kRavena, "Neodno1", "1", {{0x2F32, 0x01}}},
    {kRavena, "Neodno2", "1", {{0x2F32, 0x02}}},
    // What stays as in the panel.
    {kRavena, "Naz_sl3", "Охранный", {{0x2F26, 0xFB}}},
    {kRavena, "T_viklsl", "31", {}, refusal::outOfRange(1, 30)},
    {kRavena, "Ipaddr", "Автономный", {{0x2F20, 255}}},
    {kRavena, "Adr8", "0", {{0x2F08, 0}}},
    {kRavena, "Rel2_oxr3", "1", {{0x2F44, 0x04}}},
    {kRavena, "Razd63_1_8", "1", {{0x2EFF, 0x80}}},
};

INSTANTIATE_TEST_SUITE_P(Ravena, RuleCases, ::testing::ValuesIn(kRavenaDifferences));

}  // namespace
}  // namespace quellor
