#pragma once
// The image of a panel autotest transmitter: the template with the
// parameter block at P (autotest period, "SMS", start code, own object
// number, the object number of every served panel), no keys, and 0xFF up
// to 4096 bytes.
#include "ComposeResult.h"
#include "TemplateFile.h"

namespace tx {

struct AutotestFormProfile;
struct AutotestParameters;

// BlockSize when the block would not end exactly at the template's end.
ComposeResult composeAutotestImage(const TransmitterTemplate& tpl, const AutotestFormProfile& profile,
                                   const AutotestParameters& values);

// Bits 7-5 the start code, bit 4 set.
std::uint8_t startCodeByte(int startCode);

}  // namespace tx
