#pragma once
// The headless model under a transmitter programmer's window (QtCore only):
// it holds the form's values and decides everything that goes into a
// settings file, an image or a chip. The window shows it and forwards the
// user's actions to it; the --image command and the tests drive the same
// model without a window. There is one model per form kind.
#include "ComposeResult.h"

#include <QString>

#include <optional>

namespace tx {

class TSimpleIniFile;
struct CommonSettings;
struct TransmitterTemplate;
struct TxProgramInfo;

class TxProgramModel {
 public:
  explicit TxProgramModel(const TxProgramInfo& program) : program_(program) {}
  virtual ~TxProgramModel() = default;
  TxProgramModel(const TxProgramModel&) = delete;
  TxProgramModel& operator=(const TxProgramModel&) = delete;

  const TxProgramInfo& program() const { return program_; }

  // Start-up: "Common" has been read; runs before the port opens.
  virtual void commonSettingsRead(const CommonSettings& common) = 0;
  // The checks of "Запись" and "В файл" in their order: the message of the
  // first that fails, or nothing.
  virtual std::optional<QString> writeCheck() const = 0;
  // The section "Tx" + object number. Saving writes every key of the
  // program in its order; restoring reads every value first (a damaged
  // value throws SettingsError and changes nothing), then puts the values
  // in one by one as the controls would take them, handlers included.
  // Both run inside runSettingsTask or readSettingsTask, where the
  // SettingsError ends the task with its message.
  virtual void saveObject(TSimpleIniFile& ini) const = 0;
  virtual void restoreObject(const TSimpleIniFile& ini) = 0;
  // The image of the values over a checked template.
  virtual ComposeResult compose(const TransmitterTemplate& tpl) const = 0;

  virtual int objectNumber() const = 0;
  virtual void setObjectNumber(int number) = 0;
  virtual void setStartCode(int code) = 0;
  // Programs with a key reader: true while the key contact is selected
  // (the programmer does not read keys then).
  virtual bool keyContactSelected() const { return false; }

 private:
  const TxProgramInfo& program_;
};

}  // namespace tx
