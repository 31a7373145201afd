#pragma once
// The "Common" section every program reads at start: the serial port number
// (written back at once, so a missing file is created with it), the port
// chosen by name in "Порт программатора…" (read only here) and the
// "МинВоды" switch (read only).
#include <QString>

namespace tx {

class TSimpleIniFile;

struct CommonSettings {
  int comPort = 1;
  // "PortDevice": a port that is no ttyS port (a /dev/serial/by-id link or a
  // node). When set it is the port, before "ComPort"; --port is before both.
  QString portDevice{};
  bool minVody = false;
};

CommonSettings readCommonSettings(TSimpleIniFile& ini, bool readsMinVody);

// Stores the port of `settings`: without portDevice "ComPort" n and no
// "PortDevice" key; with it "PortDevice" (and "ComPort" stays as it is).
void storePortChoice(TSimpleIniFile& ini, const CommonSettings& settings);

}  // namespace tx
