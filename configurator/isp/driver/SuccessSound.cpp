/*
 * Synthesizes a short WAV of two rising sine notes, once, on the first request. makeChime
 * generates 8-bit unsigned mono samples and puts the 44-byte little-endian RIFF header in front of
 * them. successSoundWav then returns the cached bytes.
 */
#include "SuccessSound.h"

#include <QtEndian>

#include <cmath>
#include <numbers>

namespace quellor::isp {
namespace {

void appendLe32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

QByteArray makeChime() {
  struct Note {
    double hz;
    double seconds;
  };
  const Note notes[] = {{880.0, 0.12}, {1318.5, 0.22}};
  QByteArray samples;
  for (const Note& note : notes) {
    // 0.12 s gives 1323 samples and 0.22 s gives 2425, since 2425.5 is truncated.
    const int count = static_cast<int>(note.seconds * kSuccessSoundRate);
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSuccessSoundRate;
      // The level rises linearly over the first 80 samples and falls linearly to zero at the
      // note's end.
      const double envelope = std::min(1.0, i / 80.0) * (1.0 - static_cast<double>(i) / count);
      const double value = 0.6 * envelope * std::sin(2.0 * std::numbers::pi * note.hz * t);
      // With the 0.6 scale, samples stay in 52..204 around silence at 128.
      samples.append(static_cast<char>(static_cast<quint8>(std::lround(128.0 + 127.0 * value))));
    }
  }

  QByteArray wav;
  wav.append("RIFF");
  // This is the size of everything that follows: 4 + 24 + 8 header bytes plus the samples, 3784
  // here.
  appendLe32(wav, static_cast<quint32>(36 + samples.size()));
  wav.append("WAVEfmt ");
  appendLe32(wav, 16);                 // format chunk size
  appendLe16(wav, 1);                  // PCM
  appendLe16(wav, 1);                  // mono
  appendLe32(wav, kSuccessSoundRate);  // samples per second
  appendLe32(wav, kSuccessSoundRate);  // bytes per second
  appendLe16(wav, 1);                  // block align
  appendLe16(wav, 8);                  // bits per sample
  wav.append("data");
  appendLe32(wav, static_cast<quint32>(samples.size()));
  wav.append(samples);
  return wav;
}

}  // namespace

const QByteArray& successSoundWav() {
  static const QByteArray wav = makeChime();
  return wav;
}

}  // namespace quellor::isp
