#!/usr/bin/env python3
"""Workbooks for the report reader's tests, made by another program than ours (openpyxl), so
the reader is tried on what a spreadsheet program leaves behind.

  report_workbook.py report OUT          a test report laid out as the program lays it out,
                                         with a logo at A1 and a picture at D59
  report_workbook.py edit IN OUT CELL TEXT
                                         IN opened and saved again with TEXT in CELL, as an
                                         engineer fills in a field
  report_workbook.py damaged KIND OUT    a broken workbook: no-workbook, bad-sheet-xml,
                                         bad-styles, big-part, truncated
  report_workbook.py hostile KIND OUT    a small workbook that the reader takes and that is
                                         costly to paint: pictures, long-text, overflow
"""

import io
import struct
import sys
import zipfile
import zlib

try:
    import openpyxl
    from openpyxl.styles import Alignment, Border, Font, Side
    from openpyxl.worksheet.page import PageMargins
except ImportError:  # the hostile workbooks are written part by part and need none of it
    openpyxl = None

POINTS_PER_INCH = 72.0
EMU_PER_PIXEL = 9525

# Column widths as a file stores them: the characters shown plus the padding (at a maximum digit
# width of 7 pixels), 10 and 14 characters.
WIDTH_10 = 10.7109375
WIDTH_14 = 14.7109375

LOGO_SIZE = (120, 40)
PICTURE_SIZE = (160, 60)


def png(width, height, rgb):
    """A plain one-colour PNG, made without an imaging library."""
    def chunk(kind, data):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def outline(ws, ref):
    """Thin lines round every cell of the block, medium on its outer edges."""
    rows = list(ws[ref])
    for r, cells in enumerate(rows):
        for c, cell in enumerate(cells):
            side = lambda outer: Side(style="medium" if outer else "thin")
            cell.border = Border(left=side(c == 0), right=side(c == len(cells) - 1),
                                 top=side(r == 0), bottom=side(r == len(rows) - 1))


def fill_grid(ws):
    ws["A7"] = "Unit"
    ws["C7"] = "Run 1"
    for c, header in enumerate(["Run 2", "Run 3", "Run 4", "Run 5", "Average", "Result"]):
        ws.cell(row=7, column=4 + c, value=header)
    ws["A8"] = "Outdoor"
    ws["B8"] = "Td"
    ws["C8"] = 24.6
    ws["D8"] = 3
    # The other rows as a finished test leaves them: texts, as the grid hands them over.
    for row in range(9, 45):
        ws.cell(row=row, column=2, value="Q%d" % row)
        for col in range(3, 9):
            ws.cell(row=row, column=col, value="%.1f" % (row * 1.5 + col))
        ws.cell(row=row, column=9, value="OK" if row % 7 else "NO")
    for row in range(8, 45):
        for col in range(1, 10):
            ws.cell(row=row, column=col).alignment = Alignment(horizontal="center",
                                                               vertical="center")
    ws["I8"] = "OK"
    for ref in ["A8:A19", "A20:A24", "A25:A29", "A30:A34", "A35:A39", "A40:A44"]:
        ws.merge_cells(ref)


def lay_out_header(ws):
    ws["G2"] = "Oskel Commercial Air Conditioning"
    ws["G2"].font = Font(name="Arial", size=12)
    ws["G2"].alignment = Alignment(horizontal="right", vertical="center")
    ws.merge_cells("G2:I2")
    ws["A5"] = "  K-ZENTA Test Running Report  "
    ws["A5"].font = Font(name="Arial", size=16, bold=True)
    ws["A5"].alignment = Alignment(horizontal="center", vertical="center")
    ws["A6"] = "09:41:07 Mar-14-2027"
    ws["A6"].font = Font(name="Arial", size=9)
    for ref in ["A5:I5", "A6:I6"]:
        ws.merge_cells(ref)
    outline(ws, "A5:I44")
    ws["B7"].border = Border(left=Side(style="thin"), right=Side(style="thin"),
                             top=Side(style="thin"), bottom=Side(style="thin"),
                             diagonal=Side(style="thin"), diagonalDown=True)


def lay_out_units(ws):
    ws["A46"] = "Tested, system is OK!"
    ws["A46"].font = Font(name="Arial", size=16, bold=True)
    ws.merge_cells("A46:I46")
    outline(ws, "A48:H50")
    for ref in ["A48:B48", "A49:B49", "A50:B50"]:
        ws.merge_cells(ref)
    ws["A49"] = "Units Model:"
    ws["A50"] = "Units Serial Number(Final 9):"
    for c, name in enumerate(["Outdoor", "Indoor A", "Indoor B", "Indoor C", "Indoor D",
                              "Indoor E"]):
        ws.cell(row=48, column=3 + c, value=name).font = Font(name="Arial", size=12, bold=True)
    ws["C49"] = "KZ30HP0DO1"
    ws["G49"] = "------"
    for ref in ["A49", "A50"]:
        ws[ref].font = Font(name="Arial", size=9, bold=True)
        ws[ref].alignment = Alignment(horizontal="general", vertical="distributed")


def lay_out_fields(ws):
    for ref in ["A52:B52", "B53:C53", "D53:E53", "G53:I53", "A56:B56"]:
        ws.merge_cells(ref)
    for row, label in zip(range(52, 56), ["Installation Date:", "Client:", "Installer:",
                                          "Dealer:"]):
        ws.cell(row=row, column=1, value=label).font = Font(name="Arial", size=10, bold=True)
    for row in range(53, 56):
        ws.cell(row=row, column=4, value="Tel:")
        ws.cell(row=row, column=6, value="Address:").alignment = Alignment(horizontal="center")
        for col in [2, 3, 7, 8, 9]:
            ws.cell(row=row, column=col).border = Border(bottom=Side(style="thin"))
    ws["A56"] = "Authority by:"
    ws["A56"].font = Font(name="Arial", size=12, bold=True)
    ws["A56"].alignment = Alignment(vertical="top")
    ws["A61"] = "Ver:  "


def page_set_up(ws):
    inch = lambda points: points / POINTS_PER_INCH
    ws.page_margins = PageMargins(left=inch(35), right=inch(48), top=inch(28), bottom=inch(6),
                                  header=inch(3), footer=inch(5))
    ws.page_setup.scale = 84
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.sheet_view.zoomScale = 120
    ws.sheet_format.defaultColWidth = WIDTH_10
    ws.column_dimensions["I"].width = WIDTH_14
    for row, height in [(5, 20), (46, 20), (56, 32)]:
        ws.row_dimensions[row].height = height


def make_report(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "sheet1"
    lay_out_header(ws)
    fill_grid(ws)
    lay_out_units(ws)
    lay_out_fields(ws)
    page_set_up(ws)
    buffer = io.BytesIO()
    wb.save(buffer)
    with open(path, "wb") as out:
        out.write(add_pictures(buffer.getvalue()))


ANCHORS = """<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
 xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>
<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="{lw}" cy="{lh}"/><xdr:pic><xdr:nvPicPr>
<xdr:cNvPr id="1" name="Logo"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>
<a:blip r:embed="rIdLogo"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>
<a:xfrm><a:off x="0" y="0"/><a:ext cx="{lw}" cy="{lh}"/></a:xfrm><a:prstGeom prst="rect"/>
</xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>
<xdr:twoCellAnchor editAs="oneCell"><xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>
<xdr:row>58</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>5</xdr:col>
<xdr:colOff>0</xdr:colOff><xdr:row>62</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic>
<xdr:nvPicPr><xdr:cNvPr id="2" name="Picture"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>
<a:blip r:embed="rIdPicture"><a:extLst><a:ext uri="{{28A0092B-C50C-407E-A947-70E740481C1C}}"/>
</a:extLst></a:blip><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm>
<a:off x="0" y="0"/><a:ext cx="{pw}" cy="{ph}"/></a:xfrm><a:prstGeom prst="rect"/></xdr:spPr>
</xdr:pic><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>"""

RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '{}</Relationships>')
REL = '<Relationship Id="{}" Type="{}" Target="{}"/>'
OFFICE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def add_pictures(workbook):
    """openpyxl needs an imaging library for pictures, so the drawing is added by hand, as a
    spreadsheet program stores a pasted picture."""
    source = zipfile.ZipFile(io.BytesIO(workbook))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                data = data.replace(
                    b"</worksheet>",
                    b'<drawing xmlns:r="' + OFFICE.encode()[:-1] + b'" r:id="rIdDrawing"/>'
                    b"</worksheet>")
            if item.filename == "[Content_Types].xml":
                data = data.replace(
                    b"</Types>",
                    b'<Default Extension="png" ContentType="image/png"/>'
                    b'<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/'
                    b'vnd.openxmlformats-officedocument.drawing+xml"/></Types>')
            target.writestr(item, data)
        px = lambda size: [v * EMU_PER_PIXEL for v in size]
        lw, lh = px(LOGO_SIZE)
        pw, ph = px(PICTURE_SIZE)
        target.writestr("xl/drawings/drawing1.xml", ANCHORS.format(lw=lw, lh=lh, pw=pw, ph=ph))
        target.writestr("xl/worksheets/_rels/sheet1.xml.rels", RELS.format(
            REL.format("rIdDrawing", OFFICE + "drawing", "/xl/drawings/drawing1.xml")))
        target.writestr("xl/drawings/_rels/drawing1.xml.rels", RELS.format(
            REL.format("rIdLogo", OFFICE + "image", "../media/image1.png")
            + REL.format("rIdPicture", OFFICE + "image", "../media/image2.png")))
        target.writestr("xl/media/image1.png", png(*LOGO_SIZE, (20, 60, 160)))
        target.writestr("xl/media/image2.png", png(*PICTURE_SIZE, (200, 40, 40)))
    return out.getvalue()


def edit(source, path, ref, text):
    wb = openpyxl.load_workbook(source)
    wb.active[ref] = text
    wb.save(path)


def replace_part(source, path, part, data):
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as new:
        for item in old.infolist():
            if item.filename != part:
                new.writestr(item, old.read(item.filename))
        if data is not None:
            new.writestr(part, data)


def make_damaged(kind, path):
    good = path + ".good.xlsx"
    make_report(good)
    if kind == "no-workbook":
        replace_part(good, path, "xl/workbook.xml", None)
    elif kind == "bad-sheet-xml":
        replace_part(good, path, "xl/worksheets/sheet1.xml", b"<worksheet><sheetData><row>")
    elif kind == "bad-styles":
        replace_part(good, path, "xl/styles.xml", b"<styleSheet><fonts><font><b/>")
    elif kind == "big-part":
        # Compresses to a few kilobytes, unpacks to 17 MiB.
        filler = b"<worksheet><sheetData/>" + b" " * (17 * 1024 * 1024) + b"</worksheet>"
        replace_part(good, path, "xl/worksheets/sheet1.xml", filler)
    elif kind == "truncated":
        with open(good, "rb") as whole, open(path, "wb") as half:
            data = whole.read()
            half.write(data[: len(data) // 2])
    else:
        raise SystemExit("unknown kind: " + kind)


SPREADSHEET = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
DRAWING = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"


def cell_name(row, col):
    """The address of a cell: "A1" for (0, 0)."""
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return "%s%d" % (letters, row + 1)


def package(path, sheet, extra_parts=None, extra_rels=""):
    """A workbook of one sheet, written part by part: nothing but what the reader needs, so the
    file stays a few kilobytes however much it unpacks to."""
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Default Extension="png" ContentType="image/png"/></Types>',
        "_rels/.rels": RELS.format(REL.format("rId1", OFFICE + "officeDocument",
                                              "xl/workbook.xml")),
        "xl/workbook.xml":
            '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="sheet1" sheetId="1" '
            'r:id="rId1"/></sheets></workbook>' % (SPREADSHEET, OFFICE[:-1]),
        "xl/_rels/workbook.xml.rels": RELS.format(
            REL.format("rId1", OFFICE + "worksheet", "worksheets/sheet1.xml") + extra_rels),
        "xl/worksheets/sheet1.xml": sheet,
    }
    parts.update(extra_parts or {})
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
        for name, data in parts.items():
            # A fixed date, so that the same workbook comes out byte for byte every time.
            item = zipfile.ZipInfo(name, date_time=(2026, 12, 12, 0, 0, 0))
            item.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(item, data)


def worksheet(rows, before_data="", after_data=""):
    """rows: {row: [(col, xml of the cell's content and type attribute)]}."""
    body = []
    for row in sorted(rows):
        cells = "".join('<c r="%s"%s</c>' % (cell_name(row, col), content)
                        for col, content in rows[row])
        body.append('<row r="%d">%s</row>' % (row + 1, cells))
    return ('<worksheet xmlns="%s" xmlns:r="%s">%s<sheetData>%s</sheetData>%s</worksheet>'
            % (SPREADSHEET, OFFICE[:-1], before_data, "".join(body), after_data))


def hostile_pictures(path):
    """One 5500 x 5500 picture, a few kilobytes packed and 115 MiB as pixels, anchored as often
    as the reader takes pictures, each at its full size."""
    side = 5500
    anchors = []
    for i in range(100):
        ext = side * EMU_PER_PIXEL
        anchors.append(
            '<xdr:oneCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff>'
            '<xdr:row>%d</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>'
            '<xdr:ext cx="%d" cy="%d"/><xdr:pic><xdr:blipFill><a:blip r:embed="rIdImage"/>'
            '</xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>'
            % (i % 10, 3 * i, ext, ext))
    drawing = ('<xdr:wsDr xmlns:xdr="%s" xmlns:a="http://schemas.openxmlformats.org/drawingml/'
               '2006/main" xmlns:r="%s">%s</xdr:wsDr>' % (DRAWING, OFFICE[:-1], "".join(anchors)))
    sheet = worksheet({0: [(0, ' t="inlineStr"><is><t>Client:</t></is>')]},
                      after_data='<drawing r:id="rIdDrawing"/>')
    package(path, sheet, {
        "xl/worksheets/_rels/sheet1.xml.rels": RELS.format(
            REL.format("rIdDrawing", OFFICE + "drawing", "../drawings/drawing1.xml")),
        "xl/drawings/drawing1.xml": drawing,
        "xl/drawings/_rels/drawing1.xml.rels": RELS.format(
            REL.format("rIdImage", OFFICE + "image", "../media/image1.png")),
        "xl/media/image1.png": png(side, side, (200, 40, 40)),
    })


def hostile_long_text(path):
    """One shared string of 15 MB shown in 60 cells."""
    words = b"K-ZENTA " * (15 * 1024 * 1024 // 8)
    strings = (b'<sst xmlns="' + SPREADSHEET.encode() + b'" count="60" uniqueCount="1"><si><t>'
               + words + b"</t></si></sst>")
    rows = {row: [(0, ' t="s"><v>0</v>')] for row in range(60)}
    rows[0].append((9, ' t="inlineStr"><is><t>end</t></is>'))
    package(path, worksheet(rows), {"xl/sharedStrings.xml": strings},
            REL.format("rId2", OFFICE + "sharedStrings", "sharedStrings.xml"))


def hostile_overflow(path):
    """1000 texts wider than column A, every other column hidden up to the last one (XFD), and
    9999 merged ranges far below the printed rows."""
    text = ' t="inlineStr"><is><t>Outdoor unit serial number, checked on site</t></is>'
    rows = {row: [(0, text)] for row in range(1000)}
    cols = '<cols><col min="1" max="1" width="10.7109375" customWidth="1"/>' \
           '<col min="2" max="16384" width="0" hidden="1" customWidth="1"/></cols>'
    merges = "".join('<mergeCell ref="B%d:XFD%d"/>' % (70001 + 2 * i, 70001 + 2 * i)
                     for i in range(9999))
    sheet = worksheet(rows, before_data=cols,
                      after_data='<mergeCells count="9999">%s</mergeCells>' % merges)
    package(path, sheet)


HOSTILE = {"pictures": hostile_pictures, "long-text": hostile_long_text,
           "overflow": hostile_overflow}


def main(args):
    if len(args) == 2 and args[0] == "report":
        make_report(args[1])
    elif len(args) == 5 and args[0] == "edit":
        edit(*args[1:])
    elif len(args) == 3 and args[0] == "damaged":
        make_damaged(args[1], args[2])
    elif len(args) == 3 and args[0] == "hostile" and args[1] in HOSTILE:
        HOSTILE[args[1]](args[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
