"""Checks of the placeholder factory images written by generate_placeholders.py.

The expected values here are written out from the device documentation
independently of the generator's tables; the generator is run as a program.
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generate_placeholders.py")

SIGNATURE = b"QUELLOR-PLACEHOLDER-IMAGE"
FILLER = b"QUELLOR-PLACEHOLDER-IMAGE "

TARSEL_FAMILY = ["TARSEL", "TARSELPT", "TARSEL8A", "TARSEL8B", "TARSEL8C", "TARSEL9",
                 "TRS_IMP", "TARSEL12"]

# name -> size of the memory part the image is copied into
PART_SIZE = {
    "KRMEEP": 256, "KRMROM": 4096,
    **{name: 12288 for name in TARSEL_FAMILY},
    **{p + s: size for p in ("ORVINO", "ORVINO34", "ORVINOTECH")
       for s, size in (("EEP", 512), ("ROM", 8192))},
    **{p + s: size for p in ("LUMEDAA", "LUMEDAN", "LUMEDAPT")
       for s, size in (("EEP", 512), ("ROM", 16384))},
    "VX500P001EEP": 512, "VX500P001ROM": 8192, "VX500P002EEP": 512, "VX500P002ROM": 8192,
    "VX500P003ROM": 8192, "VX500U001": 8192, "VX500U002": 8192, "VX500U003": 8192,
    "VX500U004": 8192,
    "KESTRAEEP": 128, "KESTRAROM": 2048,
}

# name -> (first, last) address of the bytes its configuration file and
# parameter rows address; images without parameters are absent.
PARAMETER_SPAN = {
    "TARSEL": (0x2E80, 0x2F73),
    "TARSELPT": (0x2F20, 0x2F6E),
    "TARSEL8A": (0x2F01, 0x2F5D), "TARSEL8B": (0x2F01, 0x2F5D),
    "TARSEL8C": (0x2F01, 0x2F5D), "TARSEL9": (0x2F01, 0x2F5D),
    "TRS_IMP": (0x2E80, 0x2F70),
    "TARSEL12": (0x2E80, 0x2F5D),
    "ORVINOROM": (0x30, 0x9A), "ORVINO34ROM": (0x30, 0x98), "ORVINOTECHROM": (0x30, 0x8A),
    "LUMEDAAROM": (0x54, 0x989), "LUMEDAPTROM": (0x54, 0x989),
    "LUMEDANROM": (0x3F8A, 0x3FA5),
    "VX500P001ROM": (0x86, 0x8A), "VX500P002ROM": (0x86, 0x8A),
    "KRMEEP": (0x00, 0xFF),
}


def run_generator(outdir):
    return subprocess.run([sys.executable, SCRIPT, outdir], capture_output=True, text=True)


def read_images(outdir):
    images = {}
    for entry in sorted(os.listdir(outdir)):
        with open(os.path.join(outdir, entry), "rb") as f:
            images[entry] = f.read()
    return images


def filler_at(address):
    return FILLER[address % len(FILLER)]


class PlaceholderImagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.outdir = os.path.join(cls.tmp.name, "not", "yet", "there")
        result = run_generator(cls.outdir)
        if result.returncode != 0:
            raise AssertionError(f"generator failed: {result.stderr}")
        files = read_images(cls.outdir)
        cls.files = files
        cls.img = {name[:-4]: data for name, data in files.items()}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    # -- set of files, lengths, filler ------------------------------------

    def test_writes_exactly_the_33_images(self):
        expected = sorted(name + ".bin" for name in PART_SIZE)
        self.assertEqual(len(expected), 33)
        self.assertEqual(sorted(self.files), expected)

    def test_documented_lengths(self):
        for name, length in (("TARSEL", 12283), ("KRMROM", 1778), ("KESTRAEEP", 2)):
            with self.subTest(name=name):
                self.assertEqual(len(self.img[name]), length)

    def test_every_image_fits_its_part_and_holds_its_parameters(self):
        for name, part in PART_SIZE.items():
            with self.subTest(name=name):
                self.assertGreater(len(self.img[name]), 0)
                self.assertLessEqual(len(self.img[name]), part)
                if name in PARAMETER_SPAN:
                    self.assertGreater(len(self.img[name]), PARAMETER_SPAN[name][1])
        for name in TARSEL_FAMILY:
            self.assertEqual(len(self.img[name]), 12283, name)

    def test_bytes_outside_the_parameters_are_filler(self):
        for name, data in self.img.items():
            first, last = PARAMETER_SPAN.get(name, (len(data), len(data)))
            outside = [a for a in range(len(data)) if not first <= a <= last]
            wrong = [a for a in outside if data[a] != filler_at(a)]
            with self.subTest(name=name):
                self.assertEqual(wrong, [])

    def test_signature_outside_the_parameters(self):
        def has_free_signature(name):
            data = self.img[name]
            first, last = PARAMETER_SPAN.get(name, (len(data), len(data)))
            start = data.find(SIGNATURE)
            while start >= 0:
                if start + len(SIGNATURE) <= first or start > last:
                    return True
                start = data.find(SIGNATURE, start + 1)
            return False

        without = sorted(name for name in self.img if not has_free_signature(name))
        # KESTRAEEP is 2 bytes long; KRMEEP consists of parameters but for
        # 8 scattered bytes, and its model's ROM image carries the signature.
        self.assertEqual(without, ["KESTRAEEP", "KRMEEP"])
        self.assertTrue(has_free_signature("KRMROM"))
        self.assertEqual(self.img["KESTRAEEP"], b"QU")

    def test_deterministic(self):
        with tempfile.TemporaryDirectory() as second:
            self.assertEqual(run_generator(second).returncode, 0)
            self.assertEqual(read_images(second), self.files)

    def test_usage_error_without_outdir(self):
        result = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage", result.stderr)

    # -- Tarsel panel -----------------------------------------------------

    def test_tarsel_partitions_and_event_masks(self):
        t = self.img["TARSEL"]
        self.assertEqual(t[0x2E80:0x2ED0], bytes.fromhex(
            "10 00 C0 00 80 00 08 00 10 00 20 00 40 00 80 00"
            "00 01 00 02 00 04 00 08 00 10 00 20 00 40 00 80"
            "C0 00 30 00 0C 00 03 00 00 C0 00 30 00 0C 00 03"
            "00 A0 00 0A 00 AA C0 AA F0 AA E0 AA FF AA FF FF"
            "80 00 40 00 20 00 10 00 08 00 F0 00 FF 00 00 FF"))
        self.assertEqual(t[0x2ED0:0x2F00], bytes(48))
        # Razd0_0_5: loop 5 in partition 0; Razd8_1_1: additional loop 9 in partition 8
        self.assertEqual(t[0x2E80 + 2 * 0 + 0], 1 << 4)
        self.assertEqual(t[0x2E80 + 2 * 8 + 1], 1 << 0)
        self.assertEqual(t[0x2F33:0x2F52], bytes.fromhex(
            "00 FF 00 00 00 00 00 C0 30 0C 03 00 FF 00 00 00 00 00 00 00 00 FF 00 00 DC 00 FF 00 00 00 00"))
        decoded = [
            (0x2F34, 0xFF),   # К1 on fire in loops 1..8
            (0x2F3A, 0xC0),   # К1 attention group 1: loops 7, 8
            (0x2F3F, 0xFF),   # К2 on fire in loops 1..8
            (0x2F48, 0xFF),   # К3 on fault in loops 1..8
            (0x2F4B, 0xDC),   # К3 other events
            (0x2F4D, 0xFF),   # К4 on fire in loops 1..8
            (0x2F51, 0x00),   # К4 loop state not normal: none
        ]
        for address, value in decoded:
            with self.subTest(address=hex(address)):
                self.assertEqual(t[address], value)

    def test_tarsel_settings(self):
        t = self.img["TARSEL"]
        cases = [
            (0x2F20, 1), (0x2F21, 1), (0x2F22, 4), (0x2F23, 6), (0x2F24, 0), (0x2F25, 1),
            (0x2F26, 0xFF), (0x2F27, 0xFE), (0x2F28, 4), (0x2F31, 0x01), (0x2F32, 0x00),
            (0x2F6E, 0), (0x2F6F, 0), (0x2F70, 0), (0x2F71, 0x01), (0x2F72, 2),
        ]
        for address, value in cases:
            with self.subTest(address=hex(address)):
                self.assertEqual(t[address], value)
        self.assertEqual(list(t[0x2F29:0x2F31]), [13] * 8)
        self.assertEqual(list(t[0x2F52:0x2F5E]), [2, 6, 1, 5, 55, 0, 40, 43, 0, 0, 0, 0])
        arming = [t[0x2F5E + 2 * (n - 1)] for n in range(1, 9)]
        entry = [t[0x2F5F + 2 * (n - 1)] for n in range(1, 9)]
        self.assertEqual(arming, [35, 35, 1, 1, 35, 20, 1, 5])
        self.assertEqual(entry, [35, 35, 30, 30, 35, 30, 1, 1])
        self.assertEqual(t[0x2F01:0x2F0C], bytes(11))

    # -- fire-suppression and Равена variants -----------------------------

    def test_fire_suppression_variant(self):
        t = self.img["TARSELPT"]
        cases = [(0x2F20, 2), (0x2F27, 0x07), (0x2F28, 5), (0x2F29, 12), (0x2F2A, 12),
                 (0x2F2B, 12), (0x2F34, 0x11), (0x2F3F, 0x00), (0x2F3A, 0x06), (0x2F3B, 0),
                 (0x2F3C, 0), (0x2F3D, 0), (0x2F52, 30), (0x2F53, 0), (0x2F56, 2), (0x2F57, 0),
                 (0x2F6E, 0x07)]
        for address, value in cases:
            with self.subTest(address=hex(address)):
                self.assertEqual(t[address], value)
        # not a parameter of this variant: filler, not the panel's value
        self.assertEqual(t[0x2F26], filler_at(0x2F26))

    def test_ravena_variant(self):
        t = self.img["TRS_IMP"]
        self.assertEqual(t[0x2E80:0x2E90], bytes.fromhex("80 00 40 00 20 00 10 00 30 00 C0 00 F0 00 00 00"))
        self.assertEqual(t[0x2EC0:0x2ECC], bytes.fromhex("40 00 40 00 20 00 00 00 10 00 F0 00"))
        self.assertEqual(t[0x2E90:0x2EC0] + t[0x2ECC:0x2F00], bytes(0x30 + 0x34))
        # Orvino devices №1..№4 declared on channel 2, nothing else
        present = [n for n in range(1, 32) if t[0x2F00 + n]]
        self.assertEqual(present, [8, 9, 10, 11])
        self.assertEqual([t[0x2F00 + n] for n in present], present)
        self.assertEqual(list(t[0x2F29:0x2F31]), [5] * 8)   # readiness 5 s
        self.assertEqual(t[0x2F23], 6)                        # Povtor shown as 6
        self.assertEqual(t[0x2F30:0x2F40], bytes.fromhex("05 01 00 00 FF 00 00 00 FF 00 C0 30 0C 03 00 FF"))
        self.assertEqual(t[0x2F50:0x2F60], bytes.fromhex("00 00 02 06 01 05 37 00 28 2B 00 00 00 00 23 23"))
        self.assertEqual(t[0x2F60:0x2F6E], bytes.fromhex("23 23 01 1E 01 1E 23 23 14 1E 01 01 05 01"))
        self.assertEqual(t[0x2F6E:0x2F71], bytes(3))          # special modes off
        # differs from the panel's event masks (К1 fire in additional loops)
        self.assertEqual((t[0x2F38], self.img["TARSEL"][0x2F38]), (0xFF, 0x00))

    # -- output modules ---------------------------------------------------

    def test_output_modules(self):
        cases = [
            ("TARSEL8A", set(range(1, 16)) | {25, 26, 27}, [1, 1, 30, 1], [0, 0, 0, 0]),
            ("TARSEL8B", set(range(1, 9)), [1, 1, 1, 1], [55, 0, 40, 43]),
            ("TARSEL8C", set(range(1, 30)), [2, 6, 1, 5], [55, 0, 40, 43]),
            ("TARSEL9", set(range(5, 17)), [2, 6, 1, 5], [55, 0, 40, 43]),
            ("TARSEL12", None, [1, 1, 1, 1], [0, 0, 0, 0]),
        ]
        for name, devices, delays, durations in cases:
            t = self.img[name]
            with self.subTest(name=name):
                self.assertEqual(t[0x2F20], 1)
                self.assertEqual(t[0x2F31], 0x01)
                self.assertEqual(list(t[0x2F52:0x2F56]), delays)
                self.assertEqual(list(t[0x2F56:0x2F5A]), durations)
                self.assertEqual(list(t[0x2F5A:0x2F5E]), [0, 0, 0, 0])
                if devices is not None:
                    for n in range(1, 32):
                        self.assertEqual(t[0x2F00 + n], n if n in devices else 0, f"Adr{n}")
        self.assertEqual(list(self.img["TARSEL12"][0x2E80:0x2E84]), [5, 10, 15, 20])

    # -- Orvino family ----------------------------------------------------

    def test_orvino_documented_bytes(self):
        rom = self.img["ORVINOROM"]
        self.assertTrue(rom[0x98] & 0x01, "Out1Notif set in the factory image")
        apollo = bytes([0xF0, 0x56, 0x2A, 0x0C])
        factory_words = bytes(rom[a] for a in (0x32, 0x34, 0x36, 0x38))
        self.assertNotEqual(factory_words, apollo)

    def test_orvino_values_decode_to_items(self):
        loop_patterns = {
            "ORVINOROM": {0x00, 0x01, 0x04, 0x05, 0x11, 0x40, 0x44, 0x45},
            "ORVINO34ROM": {0x00, 0x01},
            "ORVINOTECHROM": {0x01, 0x04, 0x11},
        }
        for name, patterns in loop_patterns.items():
            rom = self.img[name]
            with self.subTest(name=name):
                self.assertIn(rom[0x30] & 0x1F, range(1, 32))
                self.assertIn(rom[0x56] & 0x55, patterns)                # loop 1 bits 0,2,4,6
                if name != "ORVINOTECHROM":                               # loop 2 always shown there
                    self.assertIn((rom[0x56] >> 1) & 0x55, patterns)
                self.assertIn(rom[0x86], range(1, 61))
                self.assertIn(rom[0x8A], range(1, 31))
                # parameters are low bytes of program words: the high bytes are filler
                self.assertTrue(all(rom[a] == filler_at(a) for a in range(0x31, 0x9B, 2)))

    # -- Lumeda family ----------------------------------------------------

    def test_lumeda_display_texts(self):
        a = self.img["LUMEDAAROM"]
        # "Пожар", "Вним." in display codes, each followed by the 0 byte
        self.assertEqual(a[0x254:0x25A], bytes.fromhex("A8 6F B6 61 70 00"))
        self.assertEqual(a[0x25A:0x260], bytes.fromhex("42 BD B8 BC 2E 00"))
        self.assertEqual(self.img["LUMEDAPTROM"][0x5C:0x62], bytes.fromhex("A8 6F B6 61 70 00"))
        for n in range(1, 125):                       # zone names: 11 characters + 0
            field = a[0x26C + 12 * (n - 1):0x26C + 12 * n]
            self.assertEqual(field[11], 0, n)
            self.assertTrue(all(c >= 0x20 for c in field[:11]), n)
        for address in (0x87C, 0x942, 0x954, 0x966, 0x978):
            self.assertEqual(a[address + 16], 0, hex(address))
            self.assertTrue(all(c >= 0x20 for c in a[address:address + 16]), hex(address))

    def test_lumeda_values_decode_to_items(self):
        a, pt, n = self.img["LUMEDAAROM"], self.img["LUMEDAPTROM"], self.img["LUMEDANROM"]
        self.assertIn(a[0x55] & 0x1F, range(1, 32))
        self.assertTrue(all(a[0x83C + k] & 0x3F in (0, 1) for k in range(1, 63)))
        self.assertIn(a[0x87B] & 0x3F, (4, 6, 9))
        self.assertTrue(all(b <= 124 for b in a[0xD8:0x254]))     # places: loop list items
        self.assertTrue(all(pt[0x350 + k] & 0x3F in (0, 9) for k in range(1, 63)))
        self.assertIn(pt[0x38F], (4, 6))
        self.assertEqual(pt[0x3A0], 0)
        self.assertIn(n[0x3F8A], range(1, 10))                    # Knf
        self.assertIn(n[0x3F8B] & 0x3F, range(1, 64))            # Adpl

    # -- KRM, VX500 -------------------------------------------------------

    def test_krm_eep_decodes(self):
        e = self.img["KRMEEP"]

        def bcd(high, low):
            digits = f"{high:02X}{low:02X}"
            self.assertTrue(digits.isdigit(), digits)
            return int(digits)

        bcd(e[0xFE], e[0xFF])
        codes = [bcd(e[2 * k], e[2 * k + 1]) for k in range(32)]
        self.assertTrue(all(code % 2 == 0 for code in codes))
        nonzero = [code for code in codes if code]
        self.assertEqual(len(nonzero), len(set(nonzero)))
        self.assertEqual(e[0xF7] >> 4, 6)
        self.assertIn(e[0xF7] & 0x0F, range(4))
        self.assertEqual(e[0xF6] & 0x3F, 0x04 | (e[0xF7] & 0x0F))
        for address in (0xF4, 0xF5, 0xF8, 0xFD):                 # never stored: filler
            self.assertEqual(e[address], filler_at(address))

    def test_vx500_loop_times_decode(self):
        for name in ("VX500P001ROM", "VX500P002ROM"):
            rom = self.img[name]
            with self.subTest(name=name):
                self.assertIn(rom[0x86], range(1, 61))
                self.assertIn(rom[0x88], range(1, 61))
                self.assertIn(rom[0x8A], range(1, 31))


if __name__ == "__main__":
    unittest.main()
