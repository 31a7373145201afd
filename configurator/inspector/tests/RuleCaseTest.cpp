// The rules as a table: on a new configuration of a model, one edit of a row
// with a value either writes exactly the listed bytes (every other byte of
// the image stays) or is refused with the listed text and writes nothing.
#include "BuilderNames.h"
#include "DeviceCharset.h"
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
  // The bytes are addresses of the image part the model keeps its parameters in.
  const ImagePart part = device->format().part;
  const MemoryImage before = device->Image;

  const EditResult r = world.host.edit(QString::fromLatin1(c.row), QString::fromUtf8(c.value));
  if (!c.refusal.isEmpty()) {
    EXPECT_EQ(r.status, EditStatus::Refused);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(device->Image.rom, before.rom);
    EXPECT_EQ(device->Image.eep, before.eep);
    return;
  }
  ASSERT_EQ(r.status, EditStatus::Accepted) << r.refusal;
  MemoryImage expected = before;
  for (const auto& [address, value] : c.bytes) expected.part(part).at(address) = value;
  for (std::size_t a = 0; a < expected.part(part).size(); ++a)
    EXPECT_EQ(int{device->Image.part(part)[a]}, int{expected.part(part)[a]}) << "at 0x" << std::hex << a;
  const ImagePart other = part == ImagePart::Rom ? ImagePart::Eep : ImagePart::Rom;
  EXPECT_EQ(device->Image.part(other), before.part(other));
}

const QString kWrongForm = refusal::wrongForm();
// The wrong-form refusal of a value the row does not take, with what it takes.
QString wrongForm(const char* takes) { return kWrongForm + u'\r' + QString::fromUtf8(takes); }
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
    {kRavena, "Povtor", "11", {}, wrongForm("Значение должно быть в пределах 1-10.")},
    {kPanel, "Povtor", "11", {{0x2F23, 15}}},
    // The siren duration: up to 225 minutes, or up to 255.
    {kRavena, "Dlitsiren", "200", {{0x2F22, 200}}},
    {kRavena, "Dlitsiren", "255", {{0x2F22, 255}}},
    {kPanel, "Dlitsiren", "255", {}, wrongForm("Допустимые значения: «Непрерывно», 1-225.")},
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

// The fire-suppression panel's rules. Its factory image holds 0x2F20 = 2,
// 0x2F27 = 0x07, 0x2F28 = 5, 12 at 0x2F29 to 0x2F2B, 0x2F34 = 0x11 (copied
// into 0x2F3F on load), 0x06 0 0 0 at 0x2F3A, 30 0 at 0x2F52, 2 0 at 0x2F56
// and 0x2F6E = 0x07.
constexpr ModelId kFireSuppression = ModelId::TarselPT;
const RuleCase kFireSuppressionRules[] = {
    {kFireSuppression, "Ipaddr", "31", {{0x2F20, 31}}},
    {kFireSuppression, "Ipaddr", "Автономный", {{0x2F20, 255}}},
    {kFireSuppression, "Ipaddr", "32", {}, wrongForm("Допустимые значения: «Автономный», 1-31.")},
    {kFireSuppression, "Typ_iz2", "Пассивный", {{0x2F27, 0x05}}},
    {kFireSuppression, "Typ_iz3", "Пассивный", {{0x2F27, 0x03}}},
    {kFireSuppression, "T_viklsl", "30", {{0x2F28, 30}}},
    {kFireSuppression, "T_viklsl", "31", {}, refusal::outOfRange(1, 30)},
    {kFireSuppression, "T_viklsl", "0", {}, refusal::outOfRange(1, 30)},
    {kFireSuppression, "Zadvklsl3", "60", {{0x2F2B, 60}}},
    {kFireSuppression, "Zadvklsl1", "61", {}, refusal::outOfRange(1, 60)},
    {kFireSuppression, "Zadvklsl2", "x", {}, wrongForm("Значение должно быть в пределах 1-60.")},
    // A fire flag goes into 0x2F34 and its copy 0x2F3F alike.
    {kFireSuppression, "Rel1_p2", "1", {{0x2F34, 0x13}, {0x2F3F, 0x13}}},
    {kFireSuppression, "Rel1_p3", "1", {{0x2F34, 0x15}, {0x2F3F, 0x15}}},
    {kFireSuppression, "Rel1_p1", "0", {{0x2F34, 0x10}, {0x2F3F, 0x10}}},
    {kFireSuppression, "Rel1_ili1_sl1", "1", {{0x2F3A, 0x07}}},
    {kFireSuppression, "Rel1_ili1_sl2", "0", {{0x2F3A, 0x04}}},
    {kFireSuppression, "Rel1_ili4_sl3", "1", {{0x2F3D, 0x04}}},
    {kFireSuppression, "Zad_rel1", "Нет задержки", {{0x2F52, 0}}},
    {kFireSuppression, "Zad_rel2", "255", {{0x2F53, 255}}},
    {kFireSuppression, "Zad_rel1", "256", {}, wrongForm("Допустимые значения: «Нет задержки», 1-255.")},
    {kFireSuppression, "Dl_rel1", "Без выключения, выключение по сбросу", {{0x2F56, 0}}},
    {kFireSuppression, "Dl_rel2", "7", {{0x2F57, 7}}},
    // The automation flags keep the other bits of 0x2F6E.
    {kFireSuppression, "OnOffAutom", "0", {{0x2F6E, 0x05}}},
    {kFireSuppression, "IncludeLight", "0", {{0x2F6E, 0x06}}},
    {kFireSuppression, "OnOffAutom", "1", {}},
};

INSTANTIATE_TEST_SUITE_P(FireSuppression, RuleCases, ::testing::ValuesIn(kFireSuppressionRules));

// The output modules 8A, 8Б, 8C, 9 and the valve control unit.
constexpr ModelId k8A = ModelId::Tarsel8A;
constexpr ModelId k8B = ModelId::Tarsel8B;
constexpr ModelId k8C = ModelId::Tarsel8C;
constexpr ModelId k9 = ModelId::Tarsel9;
constexpr ModelId kValveUnit = ModelId::BUKTarsel;

// Factory images: 0x2F20 = 1, 0x2F31 = 0x01, Dl_paus 0; devices present:
// 8A 1-15 and 25-27, 8Б 1-8, 8C 1-29, 9 5-16; valves 5, 10, 15, 20 (0x2E80..).
const RuleCase kOutputModuleRules[] = {
    // "Ipaddr": a number 1 to 31, or "Автономный" stored as 255.
    {k8A, "Ipaddr", "Автономный", {{0x2F20, 255}}},
    {kValveUnit, "Ipaddr", "Автономный", {{0x2F20, 255}}},
    {k8B, "Ipaddr", "31", {{0x2F20, 31}}},
    {k9, "Ipaddr", "32", {}, wrongForm("Допустимые значения: «Автономный», 1-31.")},
    {kValveUnit, "Ipaddr", "abc", {}, wrongForm("Допустимые значения: «Автономный», 1-31.")},
    // "Nachrel"n: bit n-1 of 0x2F31, К1 with its reversed items.
    {k8A, "Nachrel1", "Активен", {{0x2F31, 0x00}}},
    {k8C, "Nachrel1", "Пассивен", {}},
    {k9, "Nachrel4", "Активен", {{0x2F31, 0x09}}},
    {kValveUnit, "Nachrel2", "Активен", {{0x2F31, 0x03}}},
    // The timing of К1 to К4: 0x2F51 + n, 0x2F55 + n, 0x2F59 + n.
    {k8A, "Zad_rel3", "Нет задержки", {{0x2F54, 0}}},
    {kValveUnit, "Zad_rel4", "255", {{0x2F55, 255}}},
    {k8B, "Dl_rel1", "Без выключения, выключение по сбросу", {{0x2F56, 0}}},
    {k8C, "Dl_rel2", "17", {{0x2F57, 17}}},
    {k9, "Dl_paus1", "100", {{0x2F5A, 100}}},
    {kValveUnit, "Dl_paus2", "3", {{0x2F5B, 3}}},
    {k8A, "Zad_rel1", "256", {}, wrongForm("Допустимые значения: «Нет задержки», 1-255.")},
    // "Adr"n of the modules: n for checked, 0 for unchecked, at 0x2F00 + n.
    {k8A, "Adr31", "1", {{0x2F1F, 31}}},
    {k8A, "Adr25", "0", {{0x2F19, 0}}},
    {k8B, "Adr9", "1", {{0x2F09, 9}}},
    {k8C, "Adr30", "1", {{0x2F1E, 30}}},
    {k9, "Adr1", "1", {{0x2F01, 1}}},
    {k9, "Adr16", "0", {{0x2F10, 0}}},
    {k8B, "Adr5", "2", {}, wrongForm("Допустимые значения: 0, 1.")},
    // "Klapan"n of the valve unit: the number at 0x2E7F + n.
    {kValveUnit, "Klapan2", "0", {{0x2E81, 0}}},
    {kValveUnit, "Klapan4", "255", {{0x2E83, 255}}},
    {kValveUnit, "Klapan1", "256", {}, wrongForm("Значение должно быть в пределах 0-255.")},
    {kValveUnit, "Klapan3", "-1", {}, wrongForm("Значение должно быть в пределах 0-255.")},
};

INSTANTIATE_TEST_SUITE_P(OutputModules, RuleCases, ::testing::ValuesIn(kOutputModuleRules));

// The Orvino family. Factory images: TOrvino 0x30 = 1, 0x3E = 0x40 = 30,
// 0x42 = 0, 0x4A = 5, 0x50 = 0x0C, 0x52 = 0x03, 0x56 = 0x02 (loop 1
// security, loop 2 active fire), 0x6E = 0x03, 0x70 = 0x0C, 0x76 = 0,
// 0x78 = 1 (siren), 0x7A = 180, 0x7C = 3, 0x82 = 0x03, 0x84 = 1, 0x98 = 1;
// TOrvino34 0x50 = 0x58 = 0x0C, 0x6E = 0x70 = 0x03, 0x56 = 0x03,
// 0x98 = 0x05; TOrvinoTech 0x56 = 0x01, 0x82 = 0x01, 0x50 = 0x58 = 0x04,
// 0x70 = 0x01; the other parameter bytes 0 or as their rows show them.
// Rows the factory panel shows disabled (output 1, the lock) are edited in
// OrvinoTest.
constexpr ModelId kOrvino = ModelId::Orvino;
constexpr ModelId kOrvino34 = ModelId::Orvino34;
constexpr ModelId kOrvinoTech = ModelId::OrvinoTech;
const RuleCase kOrvinoRules[] = {
    {kOrvino, "Addr", "31", {{0x30, 31}}},
    {kOrvino, "Addr", "32", {}, wrongForm("Значение должно быть в пределах 1-31.")},
    {kOrvino, "Addr", "+5", {}, wrongForm("Значение должно быть в пределах 1-31.")},
    {kOrvino34, "Addr", "12", {{0x30, 12}}},
    {kOrvinoTech, "Addr", "0", {}, wrongForm("Значение должно быть в пределах 1-31.")},
    {kOrvino, "DetectorsApollo", "1", {{0x32, 0xF0}, {0x34, 0x56}, {0x36, 0x2A}, {0x38, 0x0C}}},
    // The loop's four bits change, the other loop's stay.
    {kOrvino, "Type_sl2", "Комбинированный пожарный", {{0x56, 0x22}}},
    {kOrvino, "Type_sl1", "Тревожный (аварийный)", {{0x56, 0x42}}},
    {kOrvino34, "Type_sl1", "Пожарный пассивный", {{0x56, 0x02}}},
    {kOrvino34, "Type_sl2", "Пожарный пассивный", {{0x56, 0x01}}},
    {kOrvinoTech, "Type_sl1", "Комбинированный пожарный", {{0x56, 0x11}}},
    {kOrvinoTech, "Type_sl1", "Пожарный пассивный", {{0x56, 0x04}}},
    {kOrvino, "Tamper_sensor1", "1", {{0x9A, 0x01}}},
    {kOrvino, "Zadvh_sl1", "255", {{0x3E, 255}}},
    {kOrvino, "Zadpos_sl1", "7", {{0x40, 7}}},
    {kOrvino, "Nachsost4", "Включен", {{0x42, 0x08}}},
    {kOrvino34, "Nachsost3", "Включен", {{0x42, 0x04}}},
    {kOrvinoTech, "Nachsost2", "Включен", {{0x42, 0x02}}},
    {kOrvino, "Out1Notif", "0", {{0x98, 0x00}}},
    {kOrvino34, "Out1Notif", "0", {{0x98, 0x04}}},
    {kOrvino34, "Out2Notif", "0", {{0x98, 0x01}}},
    {kOrvino, "Zadvkl3", "9", {{0x5E, 9}}},
    {kOrvinoTech, "Zadvkl4", "8", {{0x60, 8}}},
    {kOrvino, "Dlitvkl2", "Включение до операции взятия/снятия", {{0x4A, 0}}},
    {kOrvino, "Dlitvkl4", "200", {{0x64, 200}}},
    {kOrvino34, "Dlitvkl1", "15", {{0x48, 15}}},
    {kOrvinoTech, "Dlitvkl4", "10", {{0x64, 10}}},
    {kOrvino, "Dlpause2", "4", {{0x4E, 4}}},
    {kOrvinoTech, "Dlpause1", "3", {{0x4C, 3}}},
    // Output events: alarm bits 0, 1 and tamper bit 7; fault bits 0, 1 and
    // fire bits 2, 3; armed loops bits 6, 7.
    {kOrvino, "Acttrv2_sl2", "1", {{0x5A, 0x02}}},
    {kOrvino, "Acttrv4_sl1", "1", {{0x74, 0x01}}},
    {kOrvino, "Acttamper3", "1", {{0x72, 0x80}}},
    {kOrvinoTech, "Acttamper4", "1", {{0x74, 0x80}}},
    {kOrvino, "Actposh2_sl2", "1", {{0x58, 0x08}}},
    {kOrvino, "Actposh3_sl1", "1", {{0x6E, 0x07}}},
    {kOrvino34, "Actposh4_sl2", "1", {{0x70, 0x0B}}},
    {kOrvinoTech, "Actposh4_sl1", "1", {{0x70, 0x05}}},
    {kOrvino, "Actneis4_sl2", "1", {{0x70, 0x0E}}},
    {kOrvino34, "Actneis2_sl1", "1", {{0x58, 0x0D}}},
    {kOrvinoTech, "Actneis2_sl2", "1", {{0x58, 0x06}}},
    {kOrvino, "Actohr2_sl2", "1", {{0x5C, 0x80}}},
    {kOrvino, "Actohr3_sl1", "1", {{0x6A, 0x40}}},
    {kOrvino, "Naznout1", "Программируется на события", {{0x78, 0x00}}},
    {kOrvino, "Naznout2", "Электромагнитный замок или задвижка", {{0x76, 0x01}}},
    {kOrvino, "Sirenasound", "Без выключения", {{0x7A, 0}}},
    {kOrvino, "Sirenacount", "1", {{0x7C, 1}}},
    {kOrvino, "Replay_sl2", "Нет", {{0x82, 0x01}}},
    {kOrvino34, "Replay_sl1", "Нет", {{0x82, 0x02}}},
    {kOrvinoTech, "Replay_sl1", "Нет", {{0x82, 0x00}}},
    {kOrvino, "Typereader", "Кнопка", {{0x84, 0x00}}},
    {kOrvino, "TimeReadyFire_sl2", "60", {{0x88, 60}}},
    {kOrvino34, "TimeReadyFire_sl1", "1", {{0x86, 1}}},
    {kOrvinoTech, "TimeReadyFire_sl1", "30", {{0x86, 30}}},
    {kOrvino, "TimeResetFire", "30", {{0x8A, 30}}},
    {kOrvinoTech, "TimeResetFire", "1", {{0x8A, 1}}},
    {kOrvino, "ModeGuard", "Режим День/Ночь", {{0x94, 0x01}}},
    {kOrvino, "Porter", "Разрешена", {{0x96, 0x01}}},
};

INSTANTIATE_TEST_SUITE_P(Orvino, RuleCases, ::testing::ValuesIn(kOrvinoRules));

// The KRM keypad: addresses of its EEPROM image. The factory image holds
// access codes 0000, user 1 with every partition and the others with none,
// 0xF6 = 0x04, 0xF7 = 0x60 (address 1) and master code 1234.
constexpr ModelId kKrm = ModelId::KRM;
const RuleCase kKrmRules[] = {
    // The master code: four BCD digits, the first two at 0xFE.
    {kKrm, "MasterCode", "5678", {{0xFE, 0x56}, {0xFF, 0x78}}},
    {kKrm, "MasterCode", "7", {{0xFE, 0x00}, {0xFF, 0x07}}},
    {kKrm, "MasterCode", " 9999 ", {{0xFE, 0x99}, {0xFF, 0x99}}},
    {kKrm, "MasterCode", "0", {{0xFE, 0x00}, {0xFF, 0x00}}},
    {kKrm, "MasterCode", "12345", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    {kKrm, "MasterCode", "12a", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    {kKrm, "MasterCode", "", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    {kKrm, "MasterCode", "-12", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    {kKrm, "MasterCode", "\u0661\u0662", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},  // digits, but not the keypad's
    // Access codes: even, four BCD digits at 2(n-1), short ones with leading zeros.
    {kKrm, "AccessCode1", "1234", {{0x00, 0x12}, {0x01, 0x34}}},
    {kKrm, "AccessCode32", "8", {{0x3E, 0x00}, {0x3F, 0x08}}},
    {kKrm, "AccessCode17", "0", {}},
    {kKrm, "AccessCode2", "1233", {}, refusal::notEven()},
    {kKrm, "AccessCode2", "1", {}, refusal::notEven()},
    {kKrm, "AccessCode2", "10000", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    {kKrm, "AccessCode2", "12 34", {}, wrongForm("Значение должно состоять из 1-4 цифр.")},
    // Partition k of user n: bit k-1 of the word at 0x40 + 4(n-1), lowest byte first.
    {kKrm, "Partition45_32", "1", {{0xF3, 0x80}}},
    {kKrm, "Partition2_9", "1", {{0x45, 0x01}}},
    {kKrm, "Partition1_1", "0", {{0x40, 0xFE}}},
    {kKrm, "Partition1_32", "0", {{0x43, 0x7F}}},
    {kKrm, "Partition1_5", "1", {}},
    // The address: 0x60 | (a-1) at 0xF7, bits 0-2 of 0xF6 set to 1, (a-1).
    {kKrm, "Addr", "3", {{0xF7, 0x62}, {0xF6, 0x06}}},
    {kKrm, "Addr", "4", {{0xF7, 0x63}, {0xF6, 0x07}}},
    {kKrm, "Addr", "1", {}},
    {kKrm, "Addr", "5", {}, wrongForm("Значение должно быть в пределах 1-4.")},
};

INSTANTIATE_TEST_SUITE_P(Krm, RuleCases, ::testing::ValuesIn(kKrmRules));

// The Lumeda controllers and relay unit. Factory images: Lumeda A 0x54 = 0,
// Addr 1, 0x56 = 0xC0, 0x57 = 0x30, no delays, 0x5A = 0xFD, loops 0,
// partition 1 places 1 2, subscriber 1 = 1, 0x87B = 4; Lumeda PT 0x56 = 0xC0,
// 0x5A = 0xDD, 0x351 = 9; Lumeda N 0x3F8A = 1, 0x3F8B = 1, 0x3F8C = 0x80,
// 0x3F8D = 0x60, Con 5, the other timings 0.
constexpr ModelId kLumedaA = ModelId::LumedaA;
constexpr ModelId kLumedaPT = ModelId::LumedaPT;
constexpr ModelId kLumedaN = ModelId::LumedaN;
const RuleCase kLumedaRules[] = {
    {kLumedaA, "Addr", "31", {{0x55, 31}}},
    {kLumedaA, "Addr", "32", {}, wrongForm("Значение должно быть в пределах 1-31.")},
    {kLumedaA, "Abon5", "Орвино", {{0x841, 0x01}}},
    {kLumedaA, "Abon1", "Нет", {{0x83D, 0x00}}},
    {kLumedaA, "Abon63", "Оповещение о пожаре по \"кольцу\"", {{0x87B, 9}}},
    {kLumedaA, "Abon63", "Система отчетов", {{0x87B, 6}}},
    {kLumedaA, "TypeSl40_2", "Охранный", {{0xAB, 0x01}}},
    {kLumedaA, "BlockReGuard1_1", "1", {{0x5C, 0x02}}},
    {kLumedaA, "BlockGuard62_2", "1", {{0xD7, 0x04}}},
    {kLumedaA, "OutsRelState2", "Включено", {{0x54, 0x02}}},
    {kLumedaA, "MaskRel1_1", "1", {{0x56, 0xC1}}},
    {kLumedaA, "MaskRel2_6", "0", {{0x57, 0x10}}},
    {kLumedaA, "RelDelay1", "5", {{0x58, 5}}},
    {kLumedaA, "RelDelay2", "255", {{0x59, 255}}},
    {kLumedaA, "Place1_3", "RS485/2  ППКОП Орвино 40 (9)  шлейф 2", {{0xDA, 80}}},
    {kLumedaA, "Place1_1", "Нет", {{0xD8, 0}}},
    {kLumedaA, "Part90Place124", "RS485/1  ППКОП Орвино 1 шлейф 1", {{0x253, 1}}},
    {kLumedaA, "Summer6", "0", {{0x5A, 0xDD}}},
    {kLumedaA, "AlarmMessage2", "Тест", {{0x25A, 0x54}, {0x25B, 0x65}, {0x25C, 0x63}, {0x25D, 0xBF}, {0x25E, 0x20}, {0x25F, 0}}},
    {kLumedaA, "AlarmMessage4", "Ab№", {}, charset::badCharacter(3)},
    {kLumedaA, "CaptionZone124", "Ёё", {{0x830, 0xA2}, {0x831, 0xB5}, {0x832, 0x20}}},
    {kLumedaA, "UserMessageProg2", "{|}", {{0x954, 0x7B}, {0x955, 0x7C}, {0x956, 0x7D}, {0x957, 0x20}, {0x958, 0x20}, {0x959, 0x20}, {0x95A, 0x20}, {0x95B, 0x20}, {0x95C, 0x20}, {0x95D, 0x20}, {0x95E, 0x20}, {0x95F, 0x20}, {0x960, 0x20}, {0x961, 0x20}, {0x962, 0x20}, {0x963, 0x20}, {0x964, 0}}},
    {kLumedaA, "UserMessageProg5", "Я", {{0x87C, 0xB1}, {0x87D, 0x20}, {0x87E, 0x20}, {0x87F, 0x20}, {0x880, 0x20}, {0x881, 0x20}, {0x882, 0x20}, {0x883, 0x20}}},
    {kLumedaPT, "Addr", "0", {}, wrongForm("Значение должно быть в пределах 1-31.")},
    {kLumedaPT, "Abon1", "Нет", {{0x351, 0x00}}},
    {kLumedaPT, "Abon2", "Тарсель с МЗАСП", {{0x352, 0x09}}},
    {kLumedaPT, "Abon63", "Система отчетов", {{0x38F, 6}}},
    {kLumedaPT, "MaskRel2_8", "1", {{0x57, 0x88}}},
    {kLumedaPT, "Summer8", "0", {{0x5A, 0x5D}}},
    {kLumedaPT, "AlarmMessage2", "W", {{0x62, 0x57}, {0x63, 0x20}, {0x64, 0x20}, {0x65, 0x20}, {0x66, 0x20}, {0x67, 0}}},
    {kLumedaPT, "CaptionZone1", "Z", {{0x68, 0x5A}}},
    {kLumedaPT, "CaptionZone62", "~", {}, charset::badCharacter(1)},
    {kLumedaPT, "UserMessageProg1", "Люмеда-ПТ 2", {{0x39A, 0x32}}},
    {kLumedaN, "Adpl", "63", {{0x3F8B, 63}}},
    {kLumedaN, "Adpl", "64", {}, wrongForm("Значение должно быть в пределах 1-63.")},
    {kLumedaN, "Knf", "9", {{0x3F8A, 9}}},
    {kLumedaN, "Msk1_6", "1", {{0x3F8C, 0xC0}}},
    {kLumedaN, "Msk2_5", "0", {{0x3F8D, 0x40}}},
    {kLumedaN, "Con6", "0", {{0x3F93, 0}}},
    {kLumedaN, "Copz3", "17", {{0x3F96, 17}}},
    {kLumedaN, "Copz1", "Однократное включение", {}},
    {kLumedaN, "Cozd4", "255", {{0x3F9D, 255}}},
    {kLumedaN, "Cko2", "3", {{0x3FA1, 3}}},
    {kLumedaN, "Cko6", "Постоянно", {}},
};

INSTANTIATE_TEST_SUITE_P(Lumeda, RuleCases, ::testing::ValuesIn(kLumedaRules));

}  // namespace
}  // namespace quellor
