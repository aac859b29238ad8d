#!/usr/bin/env python3
"""Reads the workbook that kzreport writes with openpyxl, a reader that shares no code with the
program, and checks it against kzreport's own JSON result and the report's fixed layout.

Usage: check_report_xlsx.py KZREPORT KZSIM

Makes a capture of a passed cooling test with kzsim, writes its report, and checks texts, merged
blocks, fonts, the frames' borders, row heights, column widths, the page set-up and the two
pictures. Then writes the report again for outdoor models at positions 0, 1, 2, 4 and 5 of the
outdoor list (Unit D and E appear only where the model offers them), and for a capture too short
for a test to finish (no conclusion yet). Exit status 1 with one line per fault.
"""

import json
import posixpath
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET
from pathlib import Path

import openpyxl
from openpyxl.cell.cell import MergedCell
from openpyxl.utils import get_column_letter

AT = "2024-03-07 14:05:09"
AT_TEXT = "14:05:09 Mar-07-2024"
NO_INDOOR = "No Indoor Unit"
MODELS = ["MO36-K4-OT", "WV07-K4-IN", "", "CS12-K4-IN", "SD14-K4-IN", "FC18-K4-IN"]
DASHES = "------"
# Outdoor models by list position; the position decides on Unit D (from 2) and Unit E (5).
OUTDOOR = {0: "MO18-K4-OT", 1: "MO22-K4-OT", 2: "MO25-K4-OT", 4: "MO34-K4-OT", 5: "MO36-K4-OT"}

MERGED = [
    "G2:I2", "A5:I5", "A6:I6", "A46:I46",
    "A8:A19", "A20:A24", "A25:A29", "A30:A34", "A35:A39", "A40:A44",
    "A48:B48", "A49:B49", "A50:B50",
    "A52:B52", "B53:C53", "D53:E53", "G53:I53", "B54:C54", "D54:E54", "G54:I54",
    "B55:C55", "D55:E55", "G55:I55", "A56:B56",
]

# cell, font size, bold; every font in A1:I62 is Arial.
FONTS = [
    ("A1", 12, False), ("G2", 12, False), ("A5", 16, True), ("A6", 9, False),
    ("C20", 9, False), ("I44", 9, False), ("A46", 16, True), ("C48", 12, True),
    ("A49", 9, True), ("E49", 9, True), ("A52", 10, True), ("F54", 10, True),
    ("A56", 12, True), ("A61", 9, False), ("I62", 9, False),
]

EMU_PER_PIXEL = 9525
PIXELS_PER_POINT = 96 / 72

faults = []


def expect(actual, expected, what):
    if actual != expected:
        faults.append(f"{what}: {actual!r}, expected {expected!r}")


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed ({done.returncode}): "
                 f"{done.stderr.decode(errors='replace')}")
    return done.stdout


def capture(kzsim, path, frames):
    run([kzsim, "--fast", "--count", str(frames), "--comp-time", "900", "--file", str(path)])


def report(kzreport, capture_path, xlsx, models):
    output = run([kzreport, "--xlsx", str(xlsx), "--models", ",".join(models), "--at", AT,
                  str(capture_path)])
    lines = output.decode().splitlines()
    if len(lines) != 1:
        sys.exit(f"kzreport printed {len(lines)} lines, expected one JSON line")
    return json.loads(lines[0])


def sheet_of(xlsx):
    book = openpyxl.load_workbook(xlsx)
    expect(book.sheetnames, ["sheet1"], "worksheets")
    return book["sheet1"]


def shown(text):
    """A cell written with no text reads back as empty."""
    return text if text else None


def hidden_by_merge(ws, address):
    return isinstance(ws[address], MergedCell)


def check_grid(ws, grid):
    expect(len(grid), 38, "grid rows in the JSON")
    for r, row in enumerate(grid):
        for c, text in enumerate(row):
            address = f"{get_column_letter(c + 1)}{r + 7}"
            if address == "B7":
                expected = None  # the corner with the diagonal line
            elif hidden_by_merge(ws, address):
                expected = None
            else:
                expected = shown(text)
            expect(ws[address].value, expected, address)


def check_texts(ws, result):
    expect(result["state"], "finished", "test state")
    fixed = {
        "G2": "Oskel Commercial Air Conditioning",
        "A5": "  K-ZENTA Test Running Report  ",
        "A6": AT_TEXT,
        "A46": result["conclusion"],
        "A52": "Installation Date:", "A53": "Client:", "A54": "Installer:", "A55": "Dealer:",
        "A56": "Authority by:", "A61": "Ver:  ",
    }
    for row in (53, 54, 55):
        fixed[f"D{row}"] = "Tel:"
        fixed[f"F{row}"] = "Address:"
    # The units' block, every cell of it: serial numbers and merged cells stay empty.
    units = {
        "C48": "Outdoor", "D48": "Indoor A", "E48": "Indoor B", "F48": "Indoor C",
        "G48": "Indoor D", "H48": "Indoor E",
        "A49": "Units Model:", "C49": MODELS[0], "D49": MODELS[1], "E49": NO_INDOOR,
        "F49": MODELS[3], "G49": MODELS[4], "H49": MODELS[5],
        "A50": "Units Serial Number(Final 9):",
    }
    for row in (48, 49, 50):
        for col in "ABCDEFGH":
            fixed[f"{col}{row}"] = units.get(f"{col}{row}")
    for address, text in fixed.items():
        expect(ws[address].value, text, address)
    check_grid(ws, result["grid"])


def check_merges(ws):
    expect(sorted(str(r) for r in ws.merged_cells.ranges), sorted(MERGED), "merged blocks")


def check_fonts(ws):
    for address, size, bold in FONTS:
        font = ws[address].font
        expect((font.name, font.sz, bool(font.b)), ("Arial", size, bold), f"font of {address}")


def side(ws, address, name):
    return getattr(ws[address].border, name).style


def check_frame(ws, first_col, first_row, last_col, last_row):
    """Medium lines on the block's outer edges, thin ones between its cells."""
    frame = f"{get_column_letter(first_col)}{first_row}:{get_column_letter(last_col)}{last_row}"
    for row in range(first_row, last_row + 1):
        expect(side(ws, f"{get_column_letter(first_col)}{row}", "left"), "medium",
               f"{frame} left edge, row {row}")
        expect(side(ws, f"{get_column_letter(last_col)}{row}", "right"), "medium",
               f"{frame} right edge, row {row}")
    for col in range(first_col, last_col + 1):
        letter = get_column_letter(col)
        expect(side(ws, f"{letter}{first_row}", "top"), "medium", f"{frame} top edge, {letter}")
        expect(side(ws, f"{letter}{last_row}", "bottom"), "medium",
               f"{frame} bottom edge, {letter}")
    merged = [r for r in ws.merged_cells.ranges]
    for row in range(first_row, last_row + 1):
        for col in range(first_col + 1, last_col + 1):
            address = f"{get_column_letter(col)}{row}"
            if any(address in r for r in merged):
                continue
            expect(side(ws, address, "left"), "thin", f"{address} left")
            if row > first_row:
                expect(side(ws, address, "top"), "thin", f"{address} top")
            if row < last_row:
                expect(side(ws, address, "bottom"), "thin", f"{address} bottom")


def check_borders(ws):
    check_frame(ws, 1, 5, 9, 44)
    check_frame(ws, 1, 48, 8, 50)
    expect(ws["B7"].border.diagonalDown, True, "B7 diagonal")
    expect(ws["B7"].border.diagonal.style, "thin", "B7 diagonal line")
    for address in ("C52", "E52", "B53", "E55", "G53", "I55", "C56", "E56"):
        expect(side(ws, address, "bottom"), "thin", f"{address} line to write on")
    expect(side(ws, "F54", "bottom"), None, "F54 bottom")


def column_characters(ws, col):
    """A workbook stores a width with the cell padding: 5 pixels at 7 pixels a character."""
    for dimension in ws.column_dimensions.values():
        if dimension.min <= col <= dimension.max:
            return round(dimension.width - 5 / 7, 2)
    return None


def check_sizes(ws):
    for row, height in ((5, 20), (46, 20), (56, 32)):
        expect(ws.row_dimensions[row].height, height, f"height of row {row}")
    for col in range(1, 9):
        expect(column_characters(ws, col), 10, f"width of column {get_column_letter(col)}")
    expect(column_characters(ws, 9), 14, "width of column I")


def check_page(ws):
    margins = ws.page_margins
    for name, points in (("top", 28), ("bottom", 6), ("left", 35), ("right", 48),
                         ("header", 3), ("footer", 5)):
        actual = getattr(margins, name)
        if abs(actual - points / 72) > 1e-6:
            faults.append(f"{name} margin: {actual} in, expected {points / 72} in")
    expect(ws.page_setup.scale, 84, "print scale")


def relations(book, part):
    path = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    tree = ET.fromstring(book.read(path))
    return {r.get("Id"): posixpath.normpath(posixpath.join(posixpath.dirname(part),
                                                           r.get("Target")))
            for r in tree}


def check_pictures(xlsx):
    """The drawing part is read directly: openpyxl drops pictures without an imaging library."""
    ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
    embed = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"
    with zipfile.ZipFile(xlsx) as book:
        drawings = [t for t in relations(book, "xl/worksheets/sheet1.xml").values()
                    if "drawings/" in t]
        expect(len(drawings), 1, "drawings of sheet1")
        if not drawings:
            return
        media = relations(book, drawings[0])
        placed = {}
        for anchor in ET.fromstring(book.read(drawings[0])):
            start = anchor.find("xdr:from", ns)
            cell = (int(start.find("xdr:col", ns).text), int(start.find("xdr:row", ns).text))
            ext = anchor.find(".//a:xfrm/a:ext", ns)
            blip = anchor.find(".//a:blip", ns)
            png = book.read(media[blip.get(embed)])
            placed[cell] = (int(ext.get("cy")) / EMU_PER_PIXEL, png.startswith(b"\x89PNG"))
    expect(sorted(placed), [(0, 0), (3, 58)], "pictures at A1 and D59")
    # Each stays within four default rows: the logo above the title, the unit above row 63.
    four_rows = 4 * 12.75 * PIXELS_PER_POINT
    for cell, (height, is_png) in placed.items():
        expect(is_png, True, f"picture at {cell} is a PNG")
        if not 0 < height <= four_rows:
            faults.append(f"picture at {cell} is {height} pixels high")


def check_later_models(kzreport, capture_path, folder):
    for index, outdoor in OUTDOOR.items():
        xlsx = folder / f"outdoor{index}.xlsx"
        report(kzreport, capture_path, xlsx, [outdoor] + MODELS[1:])
        ws = sheet_of(xlsx)
        expected = {0: (DASHES, DASHES), 1: (DASHES, DASHES), 2: (MODELS[4], DASHES),
                    4: (MODELS[4], DASHES), 5: (MODELS[4], MODELS[5])}[index]
        expect((ws["G49"].value, ws["H49"].value), expected, f"G49, H49 for outdoor {index}")
        expect(ws["C49"].value, outdoor, f"C49 for outdoor {index}")


def check_short_capture(kzreport, kzsim, folder):
    short = folder / "short.bin"
    capture(kzsim, short, 50)
    result = report(kzreport, short, folder / "short.xlsx", MODELS)
    expect(result["conclusion"], "", "conclusion of an unfinished test")
    expect(sheet_of(folder / "short.xlsx")["A46"].value, "Conlusion...", "A46 without conclusion")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kzreport, kzsim = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        full = folder / "test.bin"
        capture(kzsim, full, 800)
        xlsx = folder / "kznt_report.xlsx"
        result = report(kzreport, full, xlsx, MODELS)
        ws = sheet_of(xlsx)
        check_texts(ws, result)
        check_merges(ws)
        check_fonts(ws)
        check_borders(ws)
        check_sizes(ws)
        check_page(ws)
        check_pictures(xlsx)
        check_later_models(kzreport, full, folder)
        check_short_capture(kzreport, kzsim, folder)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
