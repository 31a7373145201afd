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

// Which changes to the standard event list a program's forms use.
enum class EventListKind { Standard, Rlk, Rvk, Zefra, Panel, PanelRsk, PanelTest, None };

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
  // The list of a program's forms (standard list plus the program's overlays).
  static TxEventList forKind(EventListKind kind);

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
