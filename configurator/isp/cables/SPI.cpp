/*
 * Bit-bangs SPI on single parallel-port pins through the environment's port kit, timing every wait
 * with its clock at ClockSpeed. WriteByte and ReadByte pace each bit with edge and halfPeriod.
 * claim opens the driver when needed, switches to the chosen port and, on the first claim, waits
 * for the data lines to fall quiet.
 */
#include "SPI.h"

#include "CableWiring.h"
#include "ProgrammingTexts.h"

#include <QtGlobal>

#include <exception>

namespace quellor::isp {

TSPI::TSPI(const IspEnvironment& environment) : env_(environment) {
  // ClockSpeed feeds every Delay and halfPeriod; a measured 2000 gives 2200.
  ClockSpeed = env_.clock.MeasureCpuMHz() * 1.1;
}

void TSPI::SetSck(bool level) { env_.port.SetPin(cable::kSck, level); }
void TSPI::SetMosi(bool level) { env_.port.SetPin(cable::kMosi, level); }
void TSPI::SetReset(bool level) { env_.port.SetPin(cable::kReset, level); }
bool TSPI::ReadMiso() { return env_.port.GetPin(cable::kMiso); }

void TSPI::Delay(std::uint32_t microseconds) { env_.clock.DelayMicroseconds(microseconds, ClockSpeed); }

void TSPI::edge(std::uint8_t pin, bool level) {
  env_.port.SetPin(pin, level);
  lastEdge_ = env_.clock.ReadTimeStamp();
}

void TSPI::halfPeriod() {
  // A negative HalfPeriod is treated as no wait.
  env_.clock.DelayMicrosecondsSince(lastEdge_, HalfPeriod > 0 ? static_cast<std::uint32_t>(HalfPeriod) : 0u,
                                    ClockSpeed);
}

void TSPI::WriteByte(std::uint8_t value) {
  for (int bit = 7; bit >= 0; --bit) {
    edge(cable::kMosi, (value >> bit) & 1u);
    halfPeriod();
    edge(cable::kSck, true);
    halfPeriod();
    // The falling edge is not timestamped: the next bit's MOSI edge starts the low half-period.
    SetSck(false);
  }
}

std::uint8_t TSPI::ReadByte() {
  std::uint8_t value = 0;
  for (int i = 0; i < 8; ++i) {
    edge(cable::kSck, true);
    halfPeriod();
    const bool bit = ReadMiso();
    edge(cable::kSck, false);
    halfPeriod();
    value = static_cast<std::uint8_t>((value << 1) | (bit ? 1 : 0));
  }
  return value;
}

std::int32_t TSPI::ClaimPort(std::uint16_t port) {
  try {
    return claim(port);
  } catch (const std::exception& e) {
    // The run goes on; its next port call meets the same fault and reports it.
    qWarning("ClaimPort(%u) failed: %s", unsigned{port}, e.what());
    return -2;
  }
}

std::int32_t TSPI::claim(std::uint16_t port) {
  PortKit& kit = env_.port;
  if (!kit.IsDriverOpened()) {
    const bool opened = kit.OpenTVicPort();
    if (!opened || !kit.IsDriverOpened()) {
      if (env_.prompt) env_.prompt->error(text::kPortOpenError);
      return -1;
    }
  }

  // The chip object has just set its idle RESET level on the port the kit
  // pointed at; carry it over to the chosen port.
  const bool resetLevel = kit.GetPin(cable::kReset);
  kit.SetLPTNumber(port);
  kit.LPTInit();

  if (env_.claim && !env_.claim->released) {
    ProcessLabel fallback;
    ProcessLabel& label = env_.label ? *env_.label : fallback;
    const QString saved = label.text();
    int counter = kClaimCountdown;
    label.setText(text::kWaitingForPort + QString::number(counter));
    suite::pumpEvents(env_.pump);
    for (;;) {
      // Each round drives the data lines low and checks them after seven one-second sleeps; a line
      // still high means another program holds the port.
      for (std::uint8_t pin = cable::kFirstDataPin; pin <= cable::kLastDataPin; ++pin) kit.SetPin(pin, false);
      // From 99, the counter allows 14 checks, at seconds 7 through 98; the 99th sleep brings it
      // to 0 and the claim fails with -1.
      for (int i = 0; i < kClaimChecksEvery; ++i) {
        env_.clock.Sleep(1000, env_.pump);
        if (--counter == 0) {
          if (env_.prompt) env_.prompt->error(text::kPortWaitError);
          return -1;
        }
        label.setText(text::kWaitingForPort + QString::number(counter));
        suite::pumpEvents(env_.pump);
      }
      bool anyHigh = false;
      for (std::uint8_t pin = cable::kFirstDataPin; pin <= cable::kLastDataPin; ++pin)
        anyHigh = kit.GetPin(pin) || anyHigh;
      if (!anyHigh) break;
    }
    label.setText(saved);
    env_.claim->released = true;
  }

  kit.SetPin(5, false);
  kit.SetPin(4, false);
  // Restores the RESET level the chip object set before the port switch, and leaves SCK low for
  // the first bit.
  SetReset(resetLevel);
  SetSck(false);
  return 0;
}

}  // namespace quellor::isp
