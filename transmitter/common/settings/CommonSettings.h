#pragma once
// The "Common" section every program reads at start: the serial port number
// (written back at once, so a missing file is created with it) and the
// "МинВоды" switch (read only).
namespace tx {

class TSimpleIniFile;

struct CommonSettings {
  int comPort = 1;
  bool minVody = false;
};

CommonSettings readCommonSettings(TSimpleIniFile& ini, bool readsMinVody);

}  // namespace tx
