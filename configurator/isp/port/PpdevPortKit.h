#pragma once
// The port kit on Linux ppdev. The ports are the /dev/parportN devices in
// ascending N; the kit is "open" when ppdev is there and the user may use
// its devices. A port is claimed (exclusively) at its first pin operation
// and released when another port is selected or the kit is closed.
#include "PpdevRegisters.h"
#include "RegisterPortKit.h"
#include "SystemCalls.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quellor::isp {

struct PpdevPaths {
  QString devices = QStringLiteral("/dev");
  QString proc = QStringLiteral("/proc/sys/dev/parport");
  QString module = QStringLiteral("/sys/module/ppdev");
};

class PpdevPortKit final : public RegisterPortKit {
 public:
  explicit PpdevPortKit(PpdevPaths paths = {}, SystemCalls& calls = hostSystemCalls());
  ~PpdevPortKit() override;

  bool OpenTVicPort() override;
  void CloseTVicPort() override;
  bool IsDriverOpened() const override { return opened_; }
  std::uint16_t GetLPTNumPorts() override;
  void SetLPTNumber(std::uint16_t number) override;
  std::uint16_t GetLPTBasePort() override;

  bool isSimulated() const override { return false; }
  QString driverProblem() const override { return problem_; }

  // Device paths of the ports found by the last OpenTVicPort.
  const QStringList& ports() const { return ports_; }

 protected:
  PortRegisters& selectedRegisters() override;
  void portFailed() override { releaseSelected(); }

 private:
  void releaseSelected();

  PpdevPaths paths_;
  SystemCalls& calls_;
  bool opened_ = false;
  QString problem_;
  QStringList ports_;    // device paths, port number n is ports_[n - 1]
  QList<int> numbers_;   // N of /dev/parportN, same order
  std::uint16_t selected_ = 1;
  std::unique_ptr<PpdevRegisters> registers_;
};

// Reads the first number of a ppdev "base-addr" file ("888\t1912"); 0 when
// the text holds none.
std::uint16_t parseBaseAddress(const QByteArray& text);

}  // namespace quellor::isp
