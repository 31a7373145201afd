#pragma once
// The registers of one real parallel port through the Linux ppdev driver
// (/dev/parportN). The only code that issues ioctls. The port is opened,
// claimed exclusively and set to drive its data lines on construction, and
// released and closed on destruction. Every failed call raises PortError.
#include "PortRegisters.h"
#include "SystemCalls.h"

#include <QString>

namespace quellor::isp {

class PpdevRegisters final : public PortRegisters {
 public:
  PpdevRegisters(const QString& devicePath, SystemCalls& calls);
  ~PpdevRegisters() override;
  PpdevRegisters(const PpdevRegisters&) = delete;
  PpdevRegisters& operator=(const PpdevRegisters&) = delete;

  std::uint8_t readData() override;
  void writeData(std::uint8_t value) override;
  std::uint8_t readStatus() override;
  std::uint8_t readControl() override;
  void writeControl(std::uint8_t value) override;

 private:
  void call(unsigned long request, void* argument, const char* what);
  [[noreturn]] void fail(const char* what, int error) const;

  QString path_;
  SystemCalls& calls_;
  int fd_ = -1;
  bool claimed_ = false;
};

// "Ошибка обмена с LPT портом" with the device and the system's reason, and
// for a busy or vanished port what the user can do about it.
QString portIoErrorText(const QString& devicePath, const char* operation, int error);

}  // namespace quellor::isp
