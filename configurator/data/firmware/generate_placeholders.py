#!/usr/bin/env python3
"""Write the placeholder factory images that Quellor embeds.

Usage: generate_placeholders.py OUTDIR
       generate_placeholders.py --manifest

With --manifest it writes, instead of the images, one line per image:
name, family, part (ROM or EEP), the part's size and the image's length.
The configurator's tests compare these lines with its models' rows.

The maker's factory firmware images are product data that this project does
not have.  In their place the configurator carries placeholder images of the
same names.  Each placeholder has the length chosen for its image, carries the
factory values of every parameter byte that the configuration files and the
parameter rows address, and holds a recognizable filler everywhere else: the
text "QUELLOR-PLACEHOLDER-IMAGE " repeated, byte a of an image being
FILLER[a % 26].  The program recognizes a placeholder by that signature.

Standard library only; the output is the same on every run.
"""

import os
import sys

SIGNATURE = b"QUELLOR-PLACEHOLDER-IMAGE"
FILLER = SIGNATURE + b" "

# An EEP image shorter than this is too small to carry the signature.
SIGNATURE_MIN_LENGTH = 64


def hexbytes(text):
    """Bytes from a string of hexadecimal pairs separated by blanks."""
    return bytes(int(pair, 16) for pair in text.split())


class Image:
    """One factory image under construction.

    Starts as filler of the chosen length.  `put` lays parameter values over
    it; `reserve` marks bytes that a configuration file stores although no
    parameter row of the model decodes them (they keep the filler).  Both
    refuse addresses outside the image, so every stored byte lies inside the
    shipped part of the image.
    """

    def __init__(self, name, length, part_size, family=None, part=None):
        if not 0 < length <= part_size:
            raise ValueError(f"{name}: length {length} does not fit its part of {part_size} bytes")
        self.name = name
        self.family = family
        self.part = part
        self.part_size = part_size
        self.data = bytearray(FILLER[a % len(FILLER)] for a in range(length))
        self.touched = set()

    def _check(self, first, last):
        if first < 0 or last >= len(self.data):
            raise ValueError(f"{self.name}: bytes 0x{first:04X}..0x{last:04X} lie outside "
                             f"the image of {len(self.data)} bytes")

    def put(self, address, values):
        values = bytes(values)
        self._check(address, address + len(values) - 1)
        self.data[address:address + len(values)] = values
        self.touched.update(range(address, address + len(values)))

    def put_rows(self, rows):
        for address, values in rows:
            self.put(address, values)

    def reserve(self, first, last):
        self._check(first, last)
        self.touched.update(range(first, last + 1))

    def free_signature_offsets(self):
        """Offsets of complete signatures that no parameter byte overlaps."""
        offsets = []
        start = self.data.find(SIGNATURE)
        while start >= 0:
            if not self.touched.intersection(range(start, start + len(SIGNATURE))):
                offsets.append(start)
            start = self.data.find(SIGNATURE, start + 1)
        return offsets


# ---------------------------------------------------------------------------
# Memory parts of each family: (ROM part, EEP part) in bytes.

PART_SIZES = {
    "KRM": (4096, 256),
    "Tarsel": (12288, None),
    "Orvino": (8192, 512),
    "Lumeda": (16384, 512),
    "VX500": (8192, 512),
    "Kestra": (2048, 128),
}

# Chosen image lengths.  TARSEL (12283), KRMROM (1778) and KESTRAEEP (2) are
# the lengths of the shipped images; the others are plausible lengths that
# cover every parameter byte of their model.  AVR program images hold whole
# words and so have even lengths.
IMAGE_LENGTHS = {
    "KRMEEP": 256, "KRMROM": 1778,
    "TARSEL": 12283, "TARSELPT": 12283, "TARSEL8A": 12283, "TARSEL8B": 12283,
    "TARSEL8C": 12283, "TARSEL9": 12283, "TRS_IMP": 12283, "TARSEL12": 12283,
    "ORVINOEEP": 512, "ORVINOROM": 7618,
    "ORVINO34EEP": 512, "ORVINO34ROM": 7490,
    "ORVINOTECHEEP": 512, "ORVINOTECHROM": 7234,
    "LUMEDAAEEP": 512, "LUMEDAAROM": 15614,
    "LUMEDANEEP": 512, "LUMEDANROM": 16320,
    "LUMEDAPTEEP": 512, "LUMEDAPTROM": 14590,
    "VX500P001EEP": 512, "VX500P001ROM": 5346,
    "VX500P002EEP": 512, "VX500P002ROM": 5410,
    "VX500P003ROM": 4882,
    "VX500U001": 3714, "VX500U002": 3906, "VX500U003": 4226, "VX500U004": 4418,
    "KESTRAEEP": 2, "KESTRAROM": 1862,
}

# Images of at least SIGNATURE_MIN_LENGTH bytes that cannot carry a free
# signature, with the reason.
NO_FREE_SIGNATURE = {
    # Every byte of the KRM EEP image but 0xF4, 0xF5 and 0xF8..0xFD is a
    # parameter; the KRM ROM image carries the signature for the model.
    "KRMEEP": "no run of 25 non-parameter bytes",
}


def new_image(name, family, eep=False):
    rom_part, eep_part = PART_SIZES[family]
    return Image(name, IMAGE_LENGTHS[name], eep_part if eep else rom_part, family, "EEP" if eep else "ROM")


# ---------------------------------------------------------------------------
# Tarsel family (AT89S53, 12 KB program memory, single image).
# Every parameter lives in the configuration area 0x2E80..0x2F73.

# Tarsel panel: partition membership of partitions 0..39 (own loops byte,
# additional loops byte per partition); partitions 40..63 are empty.
TARSEL_PARTITIONS = hexbytes(
    "10 00 C0 00 80 00 08 00 10 00 20 00 40 00 80 00 00 01 00 02 00 04 00 08 00 10 00 20"
    " 00 40 00 80 C0 00 30 00 0C 00 03 00 00 C0 00 30 00 0C 00 03 00 A0 00 0A 00 AA C0 AA"
    " F0 AA E0 AA FF AA FF FF 80 00 40 00 20 00 10 00 08 00 F0 00 FF 00 00 FF")

# Tarsel panel: event masks of outputs К1..К4, 0x2F33..0x2F51.
TARSEL_EVENT_MASKS = hexbytes(
    "00 FF 00 00 00 00 00 C0 30 0C 03 00 FF 00 00 00 00 00 00 00 00 FF 00 00 DC 00 FF 00 00 00 00")

# Tarsel panel: arming delay and entry delay of loops 1..8, seconds; stored
# interleaved from 0x2F5E (arming n at 0x2F5E + 2(n-1), entry n one above).
TARSEL_ARMING_DELAYS = (35, 35, 1, 1, 35, 20, 1, 5)
TARSEL_ENTRY_DELAYS = (35, 35, 30, 30, 35, 30, 1, 1)


def interleave(first, second):
    return bytes(b for pair in zip(first, second) for b in pair)


# Tarsel panel: the configuration area as shipped, (first address, bytes).
TARSEL_FACTORY = [
    (0x2E80, TARSEL_PARTITIONS),
    (0x2ED0, bytes(0x30)),                    # partitions 40..63: no loops
    (0x2F00, bytes(0x0C)),                    # 0x2F00 unused; no device declared on channel 2
    (0x2F0C, bytes(0x14)),                    # unused by the panel's rows
    # network address 1, siren mode 1, siren 4 min, siren + re-intrusion 6 min,
    # silent arming, buzzer allowed, all loops fire loops, loops 2..8 active
    # detectors, fire loop power-off 4 s
    (0x2F20, hexbytes("01 01 04 06 00 01 FF FE 04")),
    (0x2F29, bytes([13] * 8)),                # detector readiness of loops 1..8, s
    (0x2F31, hexbytes("01 00")),              # initial output states, repeated-event switching
    (0x2F33, TARSEL_EVENT_MASKS),
    (0x2F52, bytes([2, 6, 1, 5])),            # switch-on delays К1..К4, s
    (0x2F56, bytes([55, 0, 40, 43])),         # switch-on durations К1..К4, s
    (0x2F5A, bytes(4)),                       # no pulsed mode
    (0x2F5E, interleave(TARSEL_ARMING_DELAYS, TARSEL_ENTRY_DELAYS)),
    # reaction to disarming, its kind, special modes, master + standalone,
    # role byte 2 (master or standalone), last byte unused
    (0x2F6E, hexbytes("00 00 00 01 02 00")),
]

# Равена variant: configuration bytes 0x2F00..0x2F6D as shipped.
TRS_IMP_SETTINGS = hexbytes(
    "00 00 00 00 00 00 00 00 08 09 0A 0B 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 01 01 04 06 00 01 FF FE 05 05 05 05 05 05 05 05"
    " 05 01 00 00 FF 00 00 00 FF 00 C0 30 0C 03 00 FF"
    " 00 00 00 FF 00 00 00 00 FF FF 00 DC 00 FF 00 00"
    " 00 00 02 06 01 05 37 00 28 2B 00 00 00 00 23 23"
    " 23 23 01 1E 01 1E 23 23 14 1E 01 01 05 01")

# Равена variant: the configuration area as shipped, (first address, bytes).
TRS_IMP_FACTORY = [
    (0x2E80, hexbytes("80 00 40 00 20 00 10 00 30 00 C0 00 F0 00 00 00")),
    (0x2E90, bytes(0x30)),
    (0x2EC0, hexbytes("40 00 40 00 20 00 00 00 10 00 F0 00")),
    (0x2ECC, bytes(0x34)),
    (0x2F00, TRS_IMP_SETTINGS),
    # reaction to disarming, its kind, special modes: none (edited by rows,
    # not stored in configuration files)
    (0x2F6E, hexbytes("00 00 00")),
]
# 0x2F71..0x2F73 belong to no row of this variant and keep the filler.

# Fire-suppression variant: its parameter bytes as shipped.
TARSELPT_FACTORY = [
    (0x2F20, [2]),                            # network address
    (0x2F27, [0x07, 5, 12, 12, 12]),          # active detectors, power-off 5 s, readiness 12 s
    (0x2F34, [0x11]),                         # fire flags that start suppression
    (0x2F3A, [0x06, 0x00, 0x00, 0x00]),       # attention event groups 1..4
    (0x2F3F, [0x00]),                         # monitoring-station fire flags (mirrored on load)
    (0x2F52, [30, 0]),                        # launch delay, station output delay
    (0x2F56, [2, 0]),                         # launch duration, station output duration
    (0x2F6E, [0x07]),                         # automation and light-board flags
]

# Output modules: devices present on channel 2, network address, initial
# output states, delays, durations and pauses of К1..К4, valve times.
OUTPUT_MODULES = {
    "TARSEL8A": dict(devices=list(range(1, 16)) + list(range(25, 28)), ipaddr=1, initial=0x01,
                     delays=(1, 1, 30, 1), durations=(0, 0, 0, 0), pauses=(0, 0, 0, 0)),
    "TARSEL8B": dict(devices=list(range(1, 9)), ipaddr=1, initial=0x01,
                     delays=(1, 1, 1, 1), durations=(55, 0, 40, 43), pauses=(0, 0, 0, 0)),
    "TARSEL8C": dict(devices=list(range(1, 30)), ipaddr=1, initial=0x01,
                     delays=(2, 6, 1, 5), durations=(55, 0, 40, 43), pauses=(0, 0, 0, 0)),
    "TARSEL9": dict(devices=list(range(5, 17)), ipaddr=1, initial=0x01,
                    delays=(2, 6, 1, 5), durations=(55, 0, 40, 43), pauses=(0, 0, 0, 0)),
    "TARSEL12": dict(valves=(5, 10, 15, 20), ipaddr=1, initial=0x01,
                     delays=(1, 1, 1, 1), durations=(0, 0, 0, 0), pauses=(0, 0, 0, 0)),
}


def output_module_rows(module):
    rows = []
    if "devices" in module:
        # a present device n holds its own number n at 0x2F00 + n
        rows.append((0x2F01, bytes(n if n in module["devices"] else 0 for n in range(1, 32))))
    if "valves" in module:
        rows.append((0x2E80, bytes(module["valves"])))
    rows += [
        (0x2F20, [module["ipaddr"]]),
        (0x2F31, [module["initial"]]),
        (0x2F52, module["delays"]),
        (0x2F56, module["durations"]),
        (0x2F5A, module["pauses"]),
    ]
    return rows


def tarsel_images():
    images = []
    for name, rows in (("TARSEL", TARSEL_FACTORY), ("TARSELPT", TARSELPT_FACTORY),
                       ("TRS_IMP", TRS_IMP_FACTORY)):
        image = new_image(name, "Tarsel")
        image.put_rows(rows)
        images.append(image)
    for name, module in OUTPUT_MODULES.items():
        image = new_image(name, "Tarsel")
        image.put_rows(output_module_rows(module))
        images.append(image)
    return images


# ---------------------------------------------------------------------------
# Orvino family (ATmega8).  Parameters are the low bytes of program words;
# the addresses below are byte addresses of the ROM image.

# Orvino panel: ROM parameter bytes as shipped, (address, value).
ORVINO_FACTORY = [
    (0x30, 1),     # Addr: device address 1
    (0x32, 0xE8), (0x34, 0x4B), (0x36, 0x23), (0x38, 0x0A),  # detector timing (not Apollo)
    (0x3A, 0),     # Zadvh_sl2: loop 2 reaction time
    (0x3C, 0),     # Zadpos_sl2: loop 2 arming delay
    (0x3E, 30),    # Zadvh_sl1: loop 1 entry delay
    (0x40, 30),    # Zadpos_sl1: loop 1 arming delay
    (0x42, 0x00),  # Nachsost: all outputs off
    (0x44, 0), (0x46, 0), (0x5E, 0), (0x60, 0),    # Zadvkl1..4: no delay
    (0x48, 0), (0x4A, 5), (0x62, 0), (0x64, 0),    # Dlitvkl1..4
    (0x4C, 0), (0x4E, 0), (0x66, 0), (0x68, 0),    # Dlpause1..4: no pulses
    (0x50, 0x0C),  # output 1: fire in loops 1 and 2
    (0x52, 0x03),  # output 1: alarm in loops 1 and 2
    (0x54, 0x00),  # output 1: no armed-loop activation
    (0x56, 0x02),  # Type_sl: loop 1 security (0x00), loop 2 active fire (0x01)
    (0x58, 0x00), (0x5A, 0x00), (0x5C, 0x00),      # output 2: no events
    (0x6A, 0x00), (0x6C, 0x00),                    # outputs 3, 4: no armed-loop activation
    (0x6E, 0x03),  # output 3: fault in loops 1 and 2
    (0x70, 0x0C),  # output 4: fire in loops 1 and 2
    (0x72, 0x00), (0x74, 0x00),                    # outputs 3, 4: no alarm activation
    (0x76, 0x00),  # output 2 programmed on events, lock not opened on fire
    (0x78, 0x01),  # output 1 drives the external siren
    (0x7A, 180),   # Sirenasound: 180 s
    (0x7C, 3),     # Sirenacount: 3
    (0x7E, 0x00),  # Upravout2: electromagnetic lock
    (0x80, 5),     # Dlitzam: 5 s
    (0x82, 0x03),  # Replay_sl: re-query both loops
    (0x84, 0x01),  # Typereader: Touch Memory
    (0x86, 15), (0x88, 15),                        # TimeReadyFire_sl1, 2: 15 s
    (0x8A, 3),     # TimeResetFire: 3 s
    (0x94, 0x00),  # ModeGuard: ordinary
    (0x96, 0x00),  # Porter: forbidden
    (0x98, 0x01),  # Out1Notif: output 1 on general notification
    (0x9A, 0x00),  # Tamper_sensor: none
]
# Program words 0x46..0x49 (bytes 0x8C..0x92) are not parameters.

# Orvino mod. 3 and 4: ROM parameter bytes as shipped.
ORVINO34_FACTORY = [
    (0x30, 1),     # Addr
    (0x42, 0x00),  # Nachsost: all outputs off
    (0x44, 0), (0x46, 0), (0x5E, 0), (0x60, 0),    # Zadvkl1..4
    (0x48, 0), (0x4A, 0), (0x62, 0), (0x64, 0),    # Dlitvkl1..4: on until reset
    (0x4C, 0), (0x4E, 0), (0x66, 0), (0x68, 0),    # Dlpause1..4
    (0x50, 0x0C), (0x58, 0x0C),                    # outputs 1, 2: fire in loops 1 and 2
    (0x6E, 0x03), (0x70, 0x03),                    # outputs 3, 4: fault in loops 1 and 2
    (0x56, 0x03),  # Type_sl: both loops active fire
    (0x82, 0x03),  # Replay_sl: re-query both loops
    (0x86, 15), (0x88, 15), (0x8A, 3),             # readiness, reset time
    (0x98, 0x05),  # Out1Notif and Out2Notif
]

# Orvino mod. 5: ROM parameter bytes as shipped.
ORVINOTECH_FACTORY = [
    (0x30, 1),     # Addr
    (0x56, 0x01),  # Type_sl1: active fire; loop 2 technological
    (0x82, 0x01),  # Replay_sl1: re-query
    (0x86, 15),    # TimeReadyFire_sl1
    (0x8A, 3),     # TimeResetFire
    (0x42, 0x00),  # Nachsost: outputs off
    (0x44, 0), (0x46, 0), (0x60, 0),               # Zadvkl1, 2, 4
    (0x48, 0), (0x4A, 0), (0x64, 0),               # Dlitvkl1, 2, 4: on until reset
    (0x4C, 0), (0x4E, 0), (0x68, 0),               # Dlpause1, 2, 4
    (0x50, 0x04),  # output 1: fire in loop 1
    (0x58, 0x04),  # output 2: fire in loop 1
    (0x5A, 0x00),  # output 2: no tamper activation
    (0x70, 0x01),  # output 4: fault in loop 1
    (0x74, 0x00),  # output 4: no tamper activation
]


def orvino_images():
    images = []
    for prefix, rows in (("ORVINO", ORVINO_FACTORY), ("ORVINO34", ORVINO34_FACTORY),
                         ("ORVINOTECH", ORVINOTECH_FACTORY)):
        images.append(new_image(prefix + "EEP", "Orvino", eep=True))
        rom = new_image(prefix + "ROM", "Orvino")
        rom.put_rows((address, [value]) for address, value in rows)
        images.append(rom)
    return images


# ---------------------------------------------------------------------------
# Lumeda family (ATmega161).  Parameters are bytes of the ROM image.

# Display character generator codes of the Cyrillic letters.
CYRILLIC_CODES = dict(zip(
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё",
    hexbytes("41 A0 42 A1 E0 45 A3 A4 A5 A6 4B A7 4D 48 4F A8"
             " 50 43 54 A9 AA 58 E1 AB AC E2 AD AE 62 AF B0 B1"
             " 61 B2 B3 B4 E3 65 B6 B7 B8 B9 BA BB BC BD 6F BE"
             " 70 63 BF 79 E4 78 E5 C0 C1 E6 C2 C3 C4 C5 C6 C7"
             " A2 B5")))


# Printable ASCII characters the display shows with their own codes.
DISPLAY_ASCII = set(chr(c) for c in range(0x20, 0x7E)) - set("'@\\^`")


def display_field(text, length):
    """A display text field: device codes, blanks up to length, then a 0 byte."""
    if len(text) > length or any(c not in CYRILLIC_CODES and c not in DISPLAY_ASCII for c in text):
        raise ValueError(f"text {text!r} does not fit a display field of {length}")
    codes = bytes(CYRILLIC_CODES[c] if c in CYRILLIC_CODES else ord(c) for c in text)
    return codes + b" " * (length - len(codes)) + b"\0"


# Lumeda A: ROM parameter bytes as shipped, (address, bytes).
LUMEDAA_FACTORY = [
    (0x54, [0x00]),                           # relays 1, 2 off
    (0x55, [1]),                              # Addr
    (0x56, [0xC0, 0x30]),                     # relay 1: attention, fire; relay 2: tampers, alarm
    (0x58, [0, 0]),                           # relay delays: none
    (0x5A, [0xFD]),                           # buzzers on every event
    (0x5C, bytes(124)),                       # loops of panels 1..62: fire, no blocking
    (0xD8, [1, 2] + [0] * 6),                 # partition 1: panel 1 loops 1, 2
    (0xE0, bytes(31 * 8)),                    # partitions 2..32: empty
    (0x1D8, bytes(124)),                      # partition 90: empty
    (0x254, display_field("Пожар", 5) + display_field("Вним.", 5)
     + display_field("Трев.", 5) + display_field("Вмеш.", 5)),
    (0x26C, display_field("", 11) * 124),     # zone names: blank
    (0x83D, [1] + [0] * 61),                  # subscriber 1 is an Orvino panel
    (0x87B, [4]),                             # upper level: integrator
    (0x87C, display_field("Люмеда-А", 16)),   # main screen message
    (0x942, display_field("", 16)),           # programmable messages 1..4: blank
    (0x954, display_field("", 16)),
    (0x966, display_field("", 16)),
    (0x978, display_field("", 16)),
]
LUMEDAA_STORED = [(0x054, 0x88D), (0x942, 0x989)]

# Lumeda PT: ROM parameter bytes as shipped.
LUMEDAPT_FACTORY = [
    (0x54, [0x00]),                           # relays 1, 2 off
    (0x55, [1]),                              # Addr
    (0x56, [0xC0, 0x08]),                     # relay 1: attention, fire; relay 2: fault
    (0x58, [0, 0]),                           # relay delays: none
    (0x5A, [0xDD]),                           # buzzers on every event
    (0x5C, display_field("Пожар", 5) + display_field("Вним.", 5)),
    (0x68, display_field("", 11) * 62),       # suppression direction names: blank
    (0x351, [9] + [0] * 61),                  # subscriber 1 is a Tarsel with МЗАСП
    (0x38F, [4]),                             # upper level: integrator
    (0x390, display_field("Люмеда-ПТ", 16)),  # main screen message
]
LUMEDAPT_STORED = LUMEDAA_STORED

# Lumeda N: ROM parameter bytes 0x3F8A..0x3FA5 as shipped.
LUMEDAN_FACTORY = [
    (0x3F8A, [1]),                            # Knf: one leading panel
    (0x3F8B, [1]),                            # Adpl: address 1
    (0x3F8C, [0x80, 0x60]),                   # output 1: fire; output 2: loop and power faults
    (0x3F8E, [5] * 6),                        # Con: switch-on durations, s
    (0x3F94, [0] * 6),                        # Copz: single switch-on
    (0x3F9A, [0] * 6),                        # Cozd: no delay
    (0x3FA0, [0] * 6),                        # Cko: permanently
]
LUMEDAN_STORED = [(0x3F8A, 0x3FA5)]


def lumeda_images():
    images = []
    for prefix, rows, stored in (("LUMEDAA", LUMEDAA_FACTORY, LUMEDAA_STORED),
                                 ("LUMEDAN", LUMEDAN_FACTORY, LUMEDAN_STORED),
                                 ("LUMEDAPT", LUMEDAPT_FACTORY, LUMEDAPT_STORED)):
        images.append(new_image(prefix + "EEP", "Lumeda", eep=True))
        rom = new_image(prefix + "ROM", "Lumeda")
        for first, last in stored:
            rom.reserve(first, last)
        rom.put_rows(rows)
        images.append(rom)
    return images


# ---------------------------------------------------------------------------
# KRM (AT90LS4433).  Parameters live in the 256-byte EEP image.

KRM_FACTORY = [
    (0x00, bytes(64)),                        # access codes of partitions 1..32: 0000
    (0x40, hexbytes("FF FF FF FF")),          # user 1: every partition
    (0x44, bytes(44 * 4)),                    # users 2..45: no partition
    (0xF6, [0x04]),                           # address 1 (bits 0-1 = 0, bit 2 set)
    (0xF7, [0x60]),                           # 0x60 | (address - 1)
    (0xFE, hexbytes("12 34")),                # master code 1234, BCD, high byte first
]


def krm_images():
    eep = new_image("KRMEEP", "KRM", eep=True)
    eep.put_rows(KRM_FACTORY)
    return [eep, new_image("KRMROM", "KRM")]


# ---------------------------------------------------------------------------
# VX500 (ATmega8) and Kestra (ATtiny26).

# VX500 P001 and P002: readiness of loops 1 and 2, detector reset time.
VX500_FACTORY = [
    (0x86, [15]),
    (0x88, [15]),
    (0x8A, [3]),
]


def vx500_images():
    images = []
    for model in ("P001", "P002"):
        images.append(new_image(f"VX500{model}EEP", "VX500", eep=True))
        rom = new_image(f"VX500{model}ROM", "VX500")
        rom.put_rows(VX500_FACTORY)
        images.append(rom)
    images.append(new_image("VX500P003ROM", "VX500"))
    for model in ("U001", "U002", "U003", "U004"):
        images.append(new_image(f"VX500{model}", "VX500"))
    return images


def kestra_images():
    return [new_image("KESTRAEEP", "Kestra", eep=True), new_image("KESTRAROM", "Kestra")]


# ---------------------------------------------------------------------------

IMAGE_NAMES = (
    "KRMEEP KRMROM TARSEL TARSELPT TARSEL8A TARSEL8B TARSEL8C TARSEL9 TRS_IMP TARSEL12"
    " ORVINOEEP ORVINOROM ORVINO34EEP ORVINO34ROM ORVINOTECHEEP ORVINOTECHROM"
    " LUMEDAAEEP LUMEDAAROM LUMEDANEEP LUMEDANROM LUMEDAPTEEP LUMEDAPTROM"
    " VX500P001EEP VX500P001ROM VX500P002EEP VX500P002ROM VX500P003ROM"
    " VX500U001 VX500U002 VX500U003 VX500U004 KESTRAEEP KESTRAROM").split()


def build_images(manifest=None):
    """All placeholder images, name -> bytes, in IMAGE_NAMES order.

    With a list as manifest, appends each image's manifest line to it.
    """
    built = {}
    for family in (krm_images, tarsel_images, orvino_images, lumeda_images,
                   vx500_images, kestra_images):
        for image in family():
            if image.name in built:
                raise ValueError(f"{image.name} built twice")
            if (len(image.data) >= SIGNATURE_MIN_LENGTH and image.name not in NO_FREE_SIGNATURE
                    and not image.free_signature_offsets()):
                raise ValueError(f"{image.name}: no signature outside the parameter bytes")
            built[image.name] = bytes(image.data)
            if manifest is not None:
                manifest.append(f"{image.name} {image.family} {image.part} {image.part_size} {len(image.data)}")
    if sorted(built) != sorted(IMAGE_NAMES):
        raise ValueError("image set differs from the expected names")
    return {name: built[name] for name in IMAGE_NAMES}


def main(argv):
    if len(argv) == 2 and argv[1] == "--manifest":
        lines = []
        build_images(lines)
        sys.stdout.write("".join(line + "\n" for line in lines))
        return 0
    if len(argv) != 2:
        sys.stderr.write(f"usage: {os.path.basename(argv[0])} OUTDIR\n")
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, data in build_images().items():
        path = os.path.join(outdir, name + ".bin")
        temporary = path + ".tmp"
        with open(temporary, "wb") as out:
            out.write(data)
        os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
