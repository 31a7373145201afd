// A refused value is answered with what the row takes: a refusal that only
// says the form is wrong gets a second line made from the row itself (its
// list, its digit code, its length), and a refusal that already says what is
// allowed stays as it is.
#include "BuilderNames.h"
#include "Devices.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

struct RefusalCase {
  ModelId model;
  const char* row;
  const char* value;
  const char* refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << builderClassName(c.model) << ' ' << c.row << '=' << c.value;
}

class RefusalsSayWhatTheRowTakes : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalsSayWhatTheRowTakes, OnTheirSecondLine) {
  const RefusalCase& c = GetParam();
  test::InspectorWorld world;
  auto device = world.device(c.model);
  world.load(c.model, *device);
  world.settle();
  const MemoryImage before = device->Image;
  const QString shown = world.text(QString::fromLatin1(c.row));

  const EditResult r = world.host.edit(QString::fromLatin1(c.row), QString::fromUtf8(c.value));
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
  EXPECT_EQ(device->Image.rom, before.rom);
  EXPECT_EQ(device->Image.eep, before.eep);
  EXPECT_EQ(world.text(QString::fromLatin1(c.row)), shown);
}

#define WRONG "Проверьте правильность ввода поля.\r"

const RefusalCase kCases[] = {
    // A list of numbers: their range.
    {ModelId::Orvino, "Addr", "40", WRONG "Значение должно быть в пределах 1-31."},
    {ModelId::Orvino34, "Addr", "0", WRONG "Значение должно быть в пределах 1-31."},
    {ModelId::KRM, "Addr", "5", WRONG "Значение должно быть в пределах 1-4."},
    {ModelId::LumedaA, "Addr", "32", WRONG "Значение должно быть в пределах 1-31."},
    // A list with texts: the texts, and the numbers as a range.
    {ModelId::Tarsel8A, "Zad_rel1", "0", WRONG "Допустимые значения: «Нет задержки», 1-255."},
    {ModelId::BUKTarsel, "Zad_rel4", "0", WRONG "Допустимые значения: «Нет задержки», 1-255."},
    {ModelId::Tarsel, "Ipaddr", "123", WRONG "Допустимые значения: «Автономный», 1-31."},
    {ModelId::Orvino, "Typereader", "Карта", WRONG "Допустимые значения: «Кнопка», «Touch Memory»."},
    {ModelId::Tarsel, "ModeJob", "Сетевой",
     WRONG "Допустимые значения: «Автономный», «В составе сети \"Тавила\"»."},
    // A list too long to name: where to look.
    {ModelId::LumedaA, "Place1_3", "шлейф 3", WRONG "Выберите значение из списка."},
    // A check row, set by name from the command line.
    {ModelId::Tarsel8A, "Adr5", "2", WRONG "Допустимые значения: 0, 1."},
    // A digit code.
    {ModelId::KRM, "MasterCode", "12345", WRONG "Значение должно состоять из 1-4 цифр."},
    {ModelId::KRM, "AccessCode7", "12a", WRONG "Значение должно состоять из 1-4 цифр."},
    // Refusals that already say what is allowed keep their own second line.
    {ModelId::Tarsel, "T_viklsl", "31", WRONG "Значение должно быть в пределах 1-30."},
    {ModelId::KRM, "AccessCode7", "1235", WRONG "Данные должны быть четными."},
    {ModelId::LumedaA, "CaptionZone1", "Очень длинная подпись", WRONG "Текст должен быть не длиннее 11 символов."},
    {ModelId::LumedaA, "AlarmMessage1", "Пожар!!", WRONG "Текст должен быть не длиннее 5 символов."},
};

#undef WRONG

INSTANTIATE_TEST_SUITE_P(Rows, RefusalsSayWhatTheRowTakes, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace quellor
