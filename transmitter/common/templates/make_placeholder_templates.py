#!/usr/bin/env python3
"""Writes the placeholder transmitter templates (*.tsk).

The maker's templates are product data this project does not have. These
stand-ins have each template's exact length, its version bytes and its
parameter block offset P (bytes 6-7, high byte first); the rest is a
recognizable filler. The code part is an 8051 "SJMP $" at address 0, so a
placeholder that reaches a real chip only loops on itself. Offset 10 carries
the marker the programs use to recognize a placeholder.

Usage: make_placeholder_templates.py OUTPUT_DIR [NAME ...]
Writes the named templates, or all of them when no name is given. The
output depends on nothing but this file.
"""
import os
import sys

MARKER = b"QUELLOR PLACEHOLDER TEMPLATE"

# file name, length S, version bytes, parameter block offset P
TEMPLATES = [
    ("RVK_Ex.tsk", 2371, (2, 0), 1973),
    ("Mono_Ex.tsk", 2280, (2, 0), 1882),
    ("MonoBrd2.tsk", 2016, (1, 3), 1717),
    ("ZefraRVK.tsk", 2125, (1, 2), 1826),
    ("NZefraS.tsk", 1965, (4, 7), 1666),
    ("txrsk.tsk", 2195, (2, 2), 1790),
    ("Dipl_mn.tsk", 1715, (1, 4), 1382),
    ("MonoPl_M.tsk", 2590, (1, 1), 1320),
    ("Dipl_lp.tsk", 1690, (1, 3), 1357),
    ("Zefra_FM.tsk", 2562, (1, 0), 1292),
    ("Orvino1.tsk", 1833, (1, 1), 1765),
]


def template_bytes(name, size, version, offset):
    head = bytes([0x80, 0xFE, 0x00, 0x00, 0x00, 0x00, offset >> 8, offset & 0xFF, version[0], version[1]])
    text = MARKER + b" " + name.encode("ascii") + b" "
    filler = (name.encode("ascii") + b" PLACEHOLDER ") * (size // 8 + 1)
    data = head + text + filler
    return data[:size]


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    wanted = argv[2:]
    known = [t[0] for t in TEMPLATES]
    for name in wanted:
        if name not in known:
            sys.stderr.write("unknown template: %s\n" % name)
            return 2
    os.makedirs(out_dir, exist_ok=True)
    for name, size, version, offset in TEMPLATES:
        if wanted and name not in wanted:
            continue
        data = template_bytes(name, size, version, offset)
        assert len(data) == size and offset < size
        path = os.path.join(out_dir, name)
        # Rewrite only when different, so that the build does not redo the resources.
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
