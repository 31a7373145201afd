#pragma once
// The parameters of the Lumeda network devices as data. Besides the common
// byte encodings they have a few of their own: a device number kept in the
// low bits of a byte, the subscriber on a port, the upper-level subscriber,
// the place of a partition (one of the 125 loops of the system) and the
// display texts. A parameter (Item) is written once and feeds its row and its
// rule; a numbered family (Family) is one description with its ranges.
#include "Encodings.h"
#include "RuleList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace quellor {
class ParameterRow;
class RowBuilder;
}  // namespace quellor

namespace quellor::lumeda {

// Shows byte AND mask, "1" for a value outside 1..last. Stores a value of one
// to digits decimal digits (blanks around them allowed) that lies in
// 1..last as the whole byte; refuses any other value.
struct DeviceNumber {
  std::uint16_t address;
  std::uint8_t mask;
  int last;
  int digits;

  QStringList items() const;
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// The subscriber on a port: byte AND 0x3F is 0 for none (items[0]) and code
// for the subscriber (items[1]); any other value shows no item. Choosing none
// keeps only bit 7, any other text adds code to the byte.
struct Subscriber {
  std::uint16_t address;
  QStringList items;
  std::uint8_t code;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// The upper-level subscriber: item i stands for codes[i] (byte AND 0x3F);
// a text that is no item stores otherCode.
struct UpperSubscriber {
  std::uint16_t address;
  QStringList items;
  std::vector<std::uint8_t> codes;
  std::uint8_t otherCode;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// A place of a partition: the byte is the index of its loop in loopItems()
// (0 none, 2P - 2 + L for loop L of panel P); a byte above 124 shows no item.
// A text naming a panel and a loop stores that loop, any other text 0.
struct LoopPlace {
  std::uint16_t address;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// A display text of length characters at address, closed by a 0 byte. With
// suggestions the row offers them and still takes any text.
struct DisplayText {
  std::uint16_t address;
  int length;
  QStringList suggestions = {};

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

using Field = std::variant<Encoding, DeviceNumber, Subscriber, UpperSubscriber, LoopPlace, DisplayText>;

QString show(const Field& f, const Bytes& bytes);
SetResult write(const Field& f, Bytes& bytes, const QString& value);

// "Нет", then loops 1 and 2 of panels 1 to 62 (31 on each RS485 port).
const QStringList& loopItems();

// One parameter: its row's name and caption, and its field.
struct Item {
  QString name;
  QString caption;
  Field field;
};

// Parameters named prefix + n, or prefix + n + "_" + m when seconds is not
// empty; n runs first..last (or through only, when given), m through
// seconds, in their order.
struct Family {
  QString prefix;
  int first = 1;
  int last = 1;
  std::vector<int> seconds = {};
  std::vector<int> only = {};
  std::function<QString(int n, int m)> caption;
  std::function<Field(int n, int m)> field;
  // How the rule's pattern reads the numbers.
  QString digits = QStringLiteral("\\d{1}");
  QString secondDigits = QStringLiteral("\\d{1}");

  std::vector<int> numbers() const;
  bool has(int n, int m = 0) const;
  QString name(int n, int m = 0) const;
  Item at(int n, int m = 0) const;
};

// The row of an item, decoded from the ROM image; progress is left to the caller.
ParameterRow* addRow(RowBuilder& b, ParameterRow* parent, const Item& item);
// The rows of a family, in number order.
void addRows(RowBuilder& b, ParameterRow* parent, const Family& family);

// "^name$", storing through the item's field.
Rule ruleFor(const Item& item);
// "^(prefix){1}(digits)$" or "^(prefix){1}(digits)(_){1}(secondDigits)$": the
// numbers are read from groups 2 and 4; numbers that name no parameter of
// the family are accepted and write nothing.
Rule ruleFor(const Family& family);

}  // namespace quellor::lumeda
