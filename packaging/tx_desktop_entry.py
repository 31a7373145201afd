#!/usr/bin/env python3
"""Writes the menu entry and the icon of one transmitter programmer.

    tx_desktop_entry.py --table TxProgramTable.cpp --id txrvkex --icon-template transmitter.svg.in --out-dir DIR

The program's caption comes from its row in the program table (the same text
its window shows), so a program added to the table and to add_tx_program()
gets its entry without being named here. Writes DIR/ru.ostrivo.ID.desktop and
DIR/ru.ostrivo.ID.svg; fails when the table has no row for ID.
"""
import argparse
import hashlib
import pathlib
import re
import sys

# Row fields as the table writes them: .id = "txrvkex", .caption = u"...".
ROW = re.compile(r'\.id\s*=\s*"(?P<id>[^"]+)"\s*,\s*\.caption\s*=\s*u"(?P<caption>[^"]*)"')
COLORS = ["#2c5d8a", "#3a7d44", "#8a4b2c", "#5b4a8a", "#2c7a8a", "#8a2c5d"]


def caption_of(table_text, program_id):
    for row in ROW.finditer(table_text):
        if row.group("id") == program_id:
            # "Zefra + Spectra1738   Автотест по всем объектам": the product
            # name is what comes before a run of blanks.
            return re.split(r"\s{2,}", row.group("caption").strip())[0]
    return None


def label_of(program_id):
    label = program_id[2:] if program_id.startswith("tx") else program_id
    return label.upper()[:5]


def desktop_entry(program_id, caption):
    return (
        "[Desktop Entry]\n"
        "Type=Application\n"
        f"Name={caption}\n"
        "GenericName=Программатор радиопередатчика\n"
        f"Comment=Запись параметров в радиопередатчик «{caption}» через программатор на последовательном порту\n"
        f"Exec={program_id}\n"
        f"Icon=ru.ostrivo.{program_id}\n"
        "Terminal=false\n"
        "Categories=Development;Electronics;\n"
        f"Keywords=передатчик;программатор;Зефра;{program_id};\n"
        f"StartupWMClass={program_id}\n"
    )


def icon(template, program_id):
    label = label_of(program_id)
    color = COLORS[int(hashlib.sha1(program_id.encode()).hexdigest(), 16) % len(COLORS)]
    size = {1: 16, 2: 16, 3: 14, 4: 11}.get(len(label), 9)
    return (template.replace("@ID@", program_id).replace("@COLOR@", color)
            .replace("@SIZE@", str(size)).replace("@LABEL@", label))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True, type=pathlib.Path)
    parser.add_argument("--id", required=True)
    parser.add_argument("--icon-template", required=True, type=pathlib.Path)
    parser.add_argument("--out-dir", required=True, type=pathlib.Path)
    args = parser.parse_args()
    # The table may be split over several files beside the named one.
    texts = [args.table.read_text(encoding="utf-8")]
    texts += [p.read_text(encoding="utf-8") for p in sorted(args.table.parent.glob("TxProgramTable*.cpp"))]
    caption = next((c for c in (caption_of(t, args.id) for t in texts) if c), None)
    if not caption:
        sys.exit(f"tx_desktop_entry.py: no row with .id = \"{args.id}\" and its .caption in {args.table}")
    args.out_dir.mkdir(parents=True, exist_ok=True)
    (args.out_dir / f"ru.ostrivo.{args.id}.desktop").write_text(desktop_entry(args.id, caption), encoding="utf-8")
    (args.out_dir / f"ru.ostrivo.{args.id}.svg").write_text(
        icon(args.icon_template.read_text(encoding="utf-8"), args.id), encoding="utf-8")


if __name__ == "__main__":
    main()
