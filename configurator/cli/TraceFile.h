#pragma once
// The SPI trace of a programming run, written where "--trace" names. Into a
// regular file it is written whole when the run ends, through the same
// writer as every other output: a full disk leaves no part of it and says
// why. Into a FIFO or a terminal it goes line by line as the run goes, for
// whoever reads the other end.
#include "SpiTrace.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <csignal>

namespace quellor {

class TraceFile final : public isp::SpiTrace {
 public:
  explicit TraceFile(QString path);
  ~TraceFile() override;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Checks that the trace can be written and opens a FIFO or a terminal. A
  // FIFO opens only once a reader opens its other end; the run waits for
  // that, and says so on err first. Empty when the trace can be written,
  // else why not.
  QString open(QTextStream& err);
  void instruction(isp::Operation operation, const std::vector<isp::TracedByte>& bytes,
                   std::uint32_t waitUs) override;
  // Ends the trace; a regular file is written now. Empty when every line
  // reached it, else why not.
  QString close();

 private:
  void closeStream();

  QString path_;
  QByteArray lines_;  // for a regular file, until close()
  int stream_ = -1;   // the FIFO or terminal, when the trace goes to one
  int streamError_ = 0;
  struct sigaction pipeAction_ {};
};

}  // namespace quellor
