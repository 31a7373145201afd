#!/usr/bin/env python3
"""Writes the manual with its pictures inlined.

    inline_images.py SOURCE.html OUTPUT.html

Every <img src="images/NAME.png"> of SOURCE becomes a data: URL holding the
picture, so that the one page Quellor writes out at start (and opens with the
Help command) shows its pictures without files beside it. Fails when a
picture the page names is missing.
"""
import base64
import pathlib
import re
import sys

IMG_SRC = re.compile(r'(<img\b[^>]*?\bsrc=")(images/[^"]+)(")')


def inline(html, folder):
    def data_url(match):
        picture = folder / match.group(2)
        if not picture.is_file():
            raise FileNotFoundError(f"the manual names {match.group(2)}, which is not in {folder}")
        encoded = base64.b64encode(picture.read_bytes()).decode("ascii")
        return f"{match.group(1)}data:image/png;base64,{encoded}{match.group(3)}"

    return IMG_SRC.sub(data_url, html)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: inline_images.py SOURCE.html OUTPUT.html")
    source, output = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    try:
        page = inline(source.read_text(encoding="utf-8"), source.parent)
    except FileNotFoundError as e:
        sys.exit(f"inline_images.py: {e}")
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
