#!/usr/bin/env python3
"""Writes a zone-input transmitter programmer's settings file with one key.

    tx-settings-with-key.py FILE OBJECT

FILE gets the section [TxOBJECT] with one touch-memory key (family 01,
serial 01 02 03 04 05 06, its CRC-8), stored scrambled as the programs store
keys; every other value is left to the program's defaults. Used by
scripts/check-package.sh to build an image with the installed programs.
"""
import sys

SCRAMBLE_CONSTANT = 0x5A17
SCRAMBLE_RANGE = 65521


def crc8(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8C if crc & 1 else crc >> 1
    return crc


def key_text(family, serial):
    rom = [family, *serial]
    rom.append(crc8(rom))
    return "".join(f"{b:02X}" for b in reversed(rom))


def scramble(text):
    seed = int(text[0:2], 16) ^ SCRAMBLE_CONSTANT
    out = list(text)
    for pos in range(2, 13, 2):
        seed = (seed * 134775813 + 1) & 0xFFFFFFFF
        b = int(text[pos:pos + 2], 16) ^ (((seed * SCRAMBLE_RANGE) >> 32) & 0xFF)
        out[pos:pos + 2] = f"{b:02X}"
    return "".join(out)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    path, obj = argv[1], int(argv[2])
    text = f"[Tx{obj}]\r\nKey1={scramble(key_text(0x01, [1, 2, 3, 4, 5, 6]))}\r\n"
    with open(path, "wb") as f:
        f.write(text.encode("cp1251"))


if __name__ == "__main__":
    main(sys.argv)
