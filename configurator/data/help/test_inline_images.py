"""The manual's pictures: every one it names is there and ends up inside the page."""
import base64
import pathlib
import re
import tempfile
import unittest

import inline_images

HELP = pathlib.Path(__file__).resolve().parent


class ManualPictures(unittest.TestCase):
    def test_every_picture_of_the_manual_is_inlined_byte_for_byte(self):
        html = (HELP / "quellor.html").read_text(encoding="utf-8")
        names = re.findall(r'<img\b[^>]*\bsrc="(images/[^"]+)"', html)
        self.assertTrue(names, "the manual shows no pictures")
        page = inline_images.inline(html, HELP)
        self.assertNotRegex(page, r'<img\b[^>]*\bsrc="(?!data:)')
        for name in names:
            encoded = base64.b64encode((HELP / name).read_bytes()).decode("ascii")
            self.assertIn(f'src="data:image/png;base64,{encoded}"', page, name)

    def test_a_missing_picture_stops_the_build(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(FileNotFoundError):
                inline_images.inline('<p><img src="images/none.png" alt=""></p>', pathlib.Path(folder))


if __name__ == "__main__":
    unittest.main()
