#!/usr/bin/env python3
"""Draws every beat face of a catalogue and tiles them into one contact sheet per pack.

Each variation is one block of two rows, its even list above its odd list, with the SKU,
name and tempo over it, so a whole pack can be read the way a drummer reads the spinners.
Needs the built program and ImageMagick's montage (Debian: imagemagick):
    scripts/contact_sheets.py --tamboro build/dev/desktop/tamboro --out /tmp/sheets
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"  # fonts-dejavu-core


def snapshot(tamboro, catalogue, sku, beat_list, index, out):
    subprocess.run([tamboro, "--catalogue", catalogue, "snapshot", "face", "--variation", sku,
                    "--list", beat_list, "--index", str(index), "--out", str(out)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def variation_block(args, variation, work):
    faces = []
    count = len(variation["even"])
    for beat_list in ("even", "odd"):
        for index in range(count):
            face = work / f"{variation['sku']}-{beat_list}-{index}.png"
            snapshot(args.tamboro, args.catalogue, variation["sku"], beat_list, index, face)
            faces.append(str(face))
    block = args.blocks / f"{variation['sku']}.png" if args.blocks else work / f"{variation['sku']}.png"
    title = f"{variation['sku']}  {variation['name']}  {variation['bpm']} bpm  (top: even, bottom: odd)"
    subprocess.run(["montage", *faces, "-tile", f"{count}x2", "-geometry", "150x224+4+4",
                    "-font", FONT, "-title", title, "-pointsize", "14", str(block)], check=True)
    return str(block)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tamboro", required=True, help="the built tamboro program")
    parser.add_argument("--catalogue", default=str(ROOT / "assets" / "catalogue.json"))
    parser.add_argument("--out", required=True, help="folder for the sheets")
    parser.add_argument("--pack", action="append", help="only this pack SKU (repeatable)")
    parser.add_argument("--blocks", type=pathlib.Path,
                        help="also keep one picture per variation in this folder")
    args = parser.parse_args()
    if args.blocks:
        args.blocks.mkdir(parents=True, exist_ok=True)

    catalogue = json.loads(pathlib.Path(args.catalogue).read_text(encoding="utf-8"))
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        for pack in catalogue["packs"]:
            if args.pack and pack["sku"] not in args.pack:
                continue
            blocks = [variation_block(args, v, work) for v in pack["variations"]]
            sheet = out / f"{pack['sku']}.png"
            subprocess.run(["montage", *blocks, "-tile", "1x", "-geometry", "+0+12",
                            "-font", FONT, "-title", f"{pack['sku']}  {pack['title']}", "-pointsize", "20",
                            str(sheet)], check=True)
            print(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
