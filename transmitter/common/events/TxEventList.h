#pragma once
// The transmitter event list: 256 monitoring-station events, each a name
// padded to 18 characters and a class byte (0, 1 or 2). The list index is
// what the forms show and store; the event code in the image is index - 1,
// and index 0 ("[не используется]") is an unused slot. Programs that change
// a few entries do so with a small overlay of (index, name, class) changes.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tx {

// The changes a program's forms make to the standard event list, named by
// what they change; a program's list is the standard one with the changes it
// names applied in the order of this list (they touch no entry twice with
// different results, so the order only reads naturally).
enum EventChange : unsigned {
  kPanelInterfaceEvents = 1u << 0,  // the panel interfaces' classes and names (56, 122-124, 188, 192, 193, 218, 252-255)
  kEvents28To31InClass1 = 1u << 1,
  kEvent89IsSystemTest = 1u << 2,   // 89 named "ТЕСТ СИСТЕМЫ"
  kEvent90InClass2 = 1u << 3,
  kEvent218InClass1 = 1u << 4,
};
// A set of EventChange flags; 0 is the standard list.
using EventChanges = unsigned;

struct EventOverlayEntry {
  int first;
  int last;
  const char16_t* name;  // nullptr: name unchanged
  int eventClass;        // -1: class unchanged
};

class TxEventList {
 public:
  static constexpr int kSize = 256;
  static constexpr int kNameWidth = 18;

  // The list as `txrvkex` carries it.
  static const TxEventList& standard();
  // The list of a program's forms: the standard list with `changes` applied.
  static TxEventList withChanges(EventChanges changes);

  TxEventList withOverlay(std::span<const EventOverlayEntry> overlay) const;

  // The name padded with blanks to 18 characters.
  const QString& name(int index) const { return names_.at(static_cast<std::size_t>(index)); }
  std::uint8_t classOf(int index) const { return classes_.at(static_cast<std::size_t>(index)); }
  // index - 1; nothing for index 0 (an unused slot gives an empty record).
  static std::optional<std::uint8_t> eventCode(int index);

 private:
  TxEventList() = default;
  static TxEventList build();

  std::array<QString, kSize> names_;
  std::array<std::uint8_t, kSize> classes_{};
};

}  // namespace tx
