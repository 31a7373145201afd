#pragma once
// The sound played after a successful run ("ENDPROGWAV"): a short rising
// two-note chime of our own, PCM WAV, mono, 11025 samples per second, 8 bits.
#include <QByteArray>

namespace quellor::isp {

inline constexpr int kSuccessSoundRate = 11025;

const QByteArray& successSoundWav();

}  // namespace quellor::isp
