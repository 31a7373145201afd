#include "IspTestSupport.h"

#include "CableWiring.h"

#include <optional>
#include <random>

namespace quellor::isp::test {
namespace {

using K = TraceEvent::Kind;
constexpr int kHalfPeriodLimit = 10;  // waits this short belong to the SPI clock

bool isHalfPeriod(const TraceEvent& e) { return e.kind == K::Delay && e.value <= kHalfPeriodLimit; }

bool isSet(const TraceEvent& e, int pin) { return e.kind == K::SetPin && e.value == pin; }

std::size_t skipHalfPeriods(const Trace& t, std::size_t i) {
  while (i < t.size() && isHalfPeriod(t[i])) ++i;
  return i;
}

// One written byte: 8 x (MOSI, SCK high, SCK low) with half-periods between.
std::optional<std::pair<int, std::size_t>> writtenByte(const Trace& t, std::size_t i) {
  int value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (i >= t.size() || !isSet(t[i], cable::kMosi)) return std::nullopt;
    value = (value << 1) | (t[i].level ? 1 : 0);
    i = skipHalfPeriods(t, i + 1);
    if (i >= t.size() || !isSet(t[i], cable::kSck) || !t[i].level) return std::nullopt;
    i = skipHalfPeriods(t, i + 1);
    if (i >= t.size() || !isSet(t[i], cable::kSck) || t[i].level) return std::nullopt;
    ++i;
  }
  return std::make_pair(value, i);
}

// One read byte: 8 x (SCK high, read MISO, SCK low) with half-periods.
std::optional<std::size_t> readByte(const Trace& t, std::size_t i) {
  for (int bit = 0; bit < 8; ++bit) {
    if (i >= t.size() || !isSet(t[i], cable::kSck) || !t[i].level) return std::nullopt;
    i = skipHalfPeriods(t, i + 1);
    if (i >= t.size() || t[i].kind != K::GetPin || t[i].value != cable::kMiso) return std::nullopt;
    ++i;
    if (i >= t.size() || !isSet(t[i], cable::kSck) || t[i].level) return std::nullopt;
    i = skipHalfPeriods(t, i + 1);
  }
  return i;
}

}  // namespace

QString decodeTrace(const Trace& t, std::size_t i) {
  QStringList tokens;
  while (i < t.size()) {
    const TraceEvent& e = t[i];
    if (auto byte = writtenByte(t, i)) {
      tokens << QStringLiteral("%1").arg(byte->first, 2, 16, QLatin1Char('0')).toUpper();
      i = byte->second;
      continue;
    }
    if (auto next = readByte(t, i)) {
      tokens << QStringLiteral("r");
      i = *next;
      continue;
    }
    switch (e.kind) {
      case K::SetPin:
        if (e.value == cable::kReset) tokens << (e.level ? QStringLiteral("RST1") : QStringLiteral("RST0"));
        else if (e.value == cable::kSck) tokens << (e.level ? QStringLiteral("SCK1") : QStringLiteral("SCK0"));
        else tokens << QStringLiteral("P%1=%2").arg(e.value).arg(e.level ? 1 : 0);
        break;
      case K::GetPin: tokens << QStringLiteral("G%1").arg(e.value); break;
      case K::Delay:
        if (e.value > kHalfPeriodLimit) tokens << QStringLiteral("w%1").arg(e.value);
        break;
      case K::Sleep: tokens << QStringLiteral("s%1").arg(e.value); break;
      case K::Measure: tokens << QStringLiteral("M"); break;
    }
    ++i;
  }
  return tokens.join(QLatin1Char(' '));
}

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() & 0xFF);
  return bytes;
}

}  // namespace quellor::isp::test
