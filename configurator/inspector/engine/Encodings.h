#pragma once
// The encodings that tie a row to bytes of the memory image: how a byte is
// shown as the row's text and how an accepted text is stored. Rows and rules
// of one parameter use the same encoding object, so display and storage
// cannot drift apart. The shared encodings are named here; a family brings
// its own through FamilyEncoding, which the engine sees only as an interface.
#include "SetResult.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quellor {

using Bytes = std::vector<std::uint8_t>;

// The byte at address; an address outside the image throws MapError.
std::uint8_t& byteAt(Bytes& bytes, std::uint16_t address);
std::uint8_t byteAt(const Bytes& bytes, std::uint16_t address);

// A decimal integer, blanks around it allowed; nothing for any other text.
std::optional<int> decimalValue(const QString& text);

// The decimal number of value as a byte value: refused with the wrong-form
// text when value is no number or lies outside 0..255.
std::optional<std::uint8_t> byteValue(const QString& value, SetResult& result);

// Two items, the item of index b shown for bit value b.
struct BitChoice {
  enum class Store {
    FirstClears,  // the first item clears the bit, any other text sets it
    SecondSets,   // the second item sets the bit, any other text clears it
  };
  std::uint16_t address;
  int bit;
  QStringList items;
  Store store = Store::FirstClears;
  bool wholeByte = false;  // bit 0 is shown, the whole byte is written as 0 or 1

  QString show(const Bytes& bytes) const;
  bool storedBit(const QString& value) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Check row on one bit: "1" sets it, "0" clears it, any other text changes nothing.
struct BitCheck {
  std::uint16_t address;
  int bit;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Item 0 is a none text for 0, then "1" to "N" for their own numbers.
struct IndexedChoice {
  std::uint16_t address;
  QStringList items;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Items "lo" to "hi"; the byte is shown as its decimal text, also outside the
// items unless blankOutside (then a byte outside lo..hi shows no value).
// With rangeChecked, a number outside lo..hi is refused.
struct NumberChoice {
  std::uint16_t address;
  int lo;
  int hi;
  bool rangeChecked = false;
  bool blankOutside = false;

  QStringList items() const;
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Item 0 is a special text, then "1" to "N". Bytes 1..N show their number,
// any other byte the special item; the special item stores its own code.
struct NumberWithSpecial {
  std::uint16_t address;
  QStringList items;
  std::uint8_t specialCode;

  int last() const { return static_cast<int>(items.size()) - 1; }
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Check row for a byte that holds a code or 0: checked when the byte is not 0.
struct PresenceCheck {
  std::uint16_t address;
  std::uint8_t code;

  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Items "lo" to "hi", stored as the chosen number plus the byte at addend at
// the moment of choosing; shown as the difference of the two bytes (the
// chosen item as long as the addend has not changed since). A sum beyond a
// byte is refused.
struct SumChoice {
  std::uint16_t address;
  std::uint16_t addend;
  int lo;
  int hi;

  QStringList items() const;
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// What an encoding of a family's own offers: the row's text of the bytes and
// the store of an accepted text; the items of a pick row when it has any
// (items() or a member items), and isCheck() for a check row.
template <class T>
concept OwnEncoding = requires(const T& e, const Bytes& in, Bytes& out, const QString& value) {
  { e.show(in) } -> std::convertible_to<QString>;
  { e.write(out, value) } -> std::same_as<SetResult>;
};

// The items of a pick row of encoding type T: its items() or its member
// items; none for an encoding that has neither (a check row).
template <class T>
QStringList itemsOfEncoding(const T& encoding) {
  if constexpr (requires { encoding.items(); })
    return encoding.items();
  else if constexpr (requires { encoding.items; })
    return encoding.items;
  else
    return {};
}

// An encoding that a family defines for bytes the shared ones do not cover.
// The engine shows, stores and lists items through it without knowing its
// type; copies share the one description, which never changes.
class FamilyEncoding {
 public:
  template <OwnEncoding T>
    requires(!std::same_as<std::remove_cvref_t<T>, FamilyEncoding>)
  FamilyEncoding(T encoding)  // NOLINT(google-explicit-constructor): a family's encoding is an Encoding
      : self_(std::make_shared<const Held<T>>(std::move(encoding))) {}

  bool isCheck() const { return self_->isCheck(); }
  QStringList items() const { return self_->items(); }
  QString show(const Bytes& bytes) const { return self_->show(bytes); }
  SetResult write(Bytes& bytes, const QString& value) const { return self_->write(bytes, value); }

 private:
  struct Interface {
    virtual ~Interface() = default;
    virtual bool isCheck() const = 0;
    virtual QStringList items() const = 0;
    virtual QString show(const Bytes& bytes) const = 0;
    virtual SetResult write(Bytes& bytes, const QString& value) const = 0;
  };
  template <class T>
  struct Held final : Interface {
    explicit Held(T e) : encoding(std::move(e)) {}
    bool isCheck() const override {
      if constexpr (requires { encoding.isCheck(); })
        return encoding.isCheck();
      else
        return false;
    }
    QStringList items() const override { return itemsOfEncoding(encoding); }
    QString show(const Bytes& bytes) const override { return encoding.show(bytes); }
    SetResult write(Bytes& bytes, const QString& value) const override { return encoding.write(bytes, value); }
    T encoding;
  };
  std::shared_ptr<const Interface> self_;
};

// Any one of the encodings: what a parameter description holds.
using Encoding = std::variant<BitChoice, BitCheck, IndexedChoice, NumberChoice, NumberWithSpecial, PresenceCheck,
                              SumChoice, FamilyEncoding>;

// Check rows: bit check and presence check; every other encoding is a pick row.
bool isCheck(const Encoding& e);
// The items of a pick row (none for a check row).
QStringList itemsOf(const Encoding& e);
QString show(const Encoding& e, const Bytes& bytes);
SetResult write(const Encoding& e, Bytes& bytes, const QString& value);

}  // namespace quellor
