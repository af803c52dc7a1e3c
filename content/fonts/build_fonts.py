#!/usr/bin/env python3
"""Builds the pack's three fonts as subsets of the Noto Sans CJK collection.

    build_fonts.py <collection.ttc> <Texts.csv> <layouts dir> <code_texts.txt> <out dir>

Each font holds the characters of its language's column and of the English one (a language
column may keep an English name or link), the layouts' texts in those languages (a plain
string counts as English), the characters the game's code draws in that font,
and a base every font gets (ASCII, Latin-1, punctuation, full-width forms, kana), so that a
text a player types or a name that comes from a server still draws in the usual scripts.
"""
import csv
import glob
import io
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# Font file, the face of the collection (the regional shapes of the Han characters), the
# language columns it draws, and the lines of code_texts.txt it takes ("vnkd.ttf: ...").
FONTS = [
    ("vnkd.ttf", "Noto Sans CJK SC", ["CN", "EN"]),
    ("Korean.ttf", "Noto Sans CJK KR", ["KO", "EN"]),
    ("Japanese.ttf", "Noto Sans CJK JP", ["JP", "EN"]),
]

BASE_RANGES = [
    (0x20, 0x7E),      # ASCII
    (0xA0, 0xFF),      # Latin-1
    (0x2010, 0x2027),  # dashes, quotes, ellipsis
    (0x2030, 0x203A),
    (0x3000, 0x303F),  # CJK punctuation
    (0x3040, 0x30FF),  # kana
    (0xFF01, 0xFF5E),  # full-width forms
    (0xFFE0, 0xFFE6),
]


def column_texts(table_path):
    with open(table_path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(io.StringIO(f.read())))
    texts = {}
    for row in rows:
        for column, text in row.items():
            if column != "TID" and text:
                texts.setdefault(column, []).append(text)
    return texts


def layout_texts(layouts_dir, texts):
    def walk(value):
        if isinstance(value, dict):
            for key, member in value.items():
                if key in ("text", "title") and isinstance(member, str):
                    texts.setdefault("EN", []).append(member)
                elif key in ("text", "title") and isinstance(member, dict):
                    for column, text in member.items():
                        texts.setdefault(column, []).append(text)
                else:
                    walk(member)
        elif isinstance(value, list):
            for member in value:
                walk(member)

    for path in sorted(glob.glob(os.path.join(layouts_dir, "*.json"))):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))


def code_texts(path):
    by_font = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            font, _, text = line.partition(": ")
            by_font.setdefault(font, []).append(text)
    return by_font


def face_index(collection_path, family):
    for index, font in enumerate(TTCollection(collection_path).fonts):
        if font["name"].getDebugName(4) == family:
            return index
    raise SystemExit("build_fonts: %s has no face %r" % (collection_path, family))


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    collection_path, table_path, layouts_dir, code_path, out_dir = sys.argv[1:]
    texts = column_texts(table_path)
    layout_texts(layouts_dir, texts)
    extra = code_texts(code_path)
    os.makedirs(out_dir, exist_ok=True)
    for file_name, family, columns in FONTS:
        chars = set()
        for first, last in BASE_RANGES:
            chars.update(range(first, last + 1))
        for column in columns:
            if column not in texts:
                raise SystemExit("build_fonts: %s has no column %s" % (table_path, column))
            for text in texts[column]:
                chars.update(ord(c) for c in text if c >= " ")
        for text in extra.get(file_name, []):
            chars.update(ord(c) for c in text)
        options = subset.Options()
        options.font_number = face_index(collection_path, family)
        options.name_IDs = ["*"]  # keeps the licence and its link with the font
        options.name_languages = ["*"]
        options.layout_features = ["*"]
        options.notdef_outline = True
        options.hinting = False
        font = subset.load_font(collection_path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(chars))
        subsetter.subset(font)
        subset.save_font(font, os.path.join(out_dir, file_name), options)


if __name__ == "__main__":
    main()
