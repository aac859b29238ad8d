// Arbitrary bytes through the workbook reader that print preview, printing and the PDF copy use,
// and every sheet it gives through the page painter they use.
// An input that starts like a zip archive ("PK") is handed over as the workbook file itself.
// Any other input becomes the worksheet part of an otherwise sound workbook: the archive checks
// every part's checksum, so bytes changed inside a whole file rarely get past it, and the XML
// readers behind it would go untried. Beside "no crash, no hang, bounded memory" it checks the
// reader's promises: a sheet or a reason, and a sheet within the reader's limits. Any broken
// invariant aborts, so libFuzzer keeps the input. The page is painted onto a small image: the
// painter's bounds on pictures, texts and merges hold at any resolution, and a small page keeps
// the runs quick. The seeds named hostile-* are workbooks that once cost minutes and gigabytes
// to paint (tests/data/report_workbook.py hostile KIND OUT makes them again).

#include "report/SheetRenderer.h"
#include "report/XlsxCellImport.h"
#include "report/XlsxReader.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "kzfuzz_xlsx: invariant broken: %s\n", what);
        std::abort();
    }
}

const QString& workbookPath()
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    return path;
}

// The workbook around a worksheet part: strings, styles and a drawing with a picture, so that
// cells of every kind, their formats and a picture anchor can all be reached from the sheet.
const std::vector<std::pair<const char*, QByteArray>>& templateParts()
{
    static const QByteArray pixel =
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAM"
                               "BAQDJ/pLvAAAAAElFTkSuQmCC");
    static const std::vector<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
         "<font><b/><sz val=\"16\"/><name val=\"Arial\"/></font></fonts>"
         "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
         "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border diagonalDown=\"1\"><left style=\"medium\"/><right style=\"thin\"/>"
         "<top style=\"thin\"/><bottom style=\"dashed\"/><diagonal style=\"thin\"/></border>"
         "</borders><cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" borderId=\"0\"/>"
         "<xf numFmtId=\"164\" fontId=\"1\" borderId=\"1\" applyAlignment=\"1\">"
         "<alignment horizontal=\"center\" vertical=\"center\"/></xf>"
         "<xf numFmtId=\"14\" fontId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml",
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><t>Client:</t></si><si><r><t>Client </t></r><r><rPr><b/></rPr><t>Kim</t></r>"
         "</si></sst>"},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>"},
        {"xl/drawings/drawing1.xml",
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
         "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<xdr:oneCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:row>58</xdr:row></xdr:from>"
         "<xdr:ext cx=\"9525\" cy=\"9525\"/><xdr:pic><xdr:blipFill><a:blip r:embed=\"rId1\"/>"
         "</xdr:blipFill></xdr:pic></xdr:oneCellAnchor></xdr:wsDr>"},
        {"xl/drawings/_rels/drawing1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/image\" Target=\"../media/image1.png\"/></Relationships>"},
        {"xl/media/image1.png", pixel},
    };
    return parts;
}

// The template workbook with the input as its worksheet, written as the file to read.
void writeWorkbook(const QByteArray& sheetXml)
{
    zip_t* archive =
        zip_open(QFile::encodeName(workbookPath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    check(archive != nullptr, "the workbook is made");
    const auto add = [&](const char* name, const QByteArray& bytes) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(),
                                                 static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
        check(index >= 0, "a part is added");
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    for (const auto& [name, bytes] : templateParts())
        add(name, bytes);
    add("xl/worksheets/sheet1.xml", sheetXml);
    check(zip_close(archive) == 0, "the workbook is written");
}

void writeFile(const QByteArray& bytes)
{
    QFile file(workbookPath());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(bytes) == bytes.size(),
          "the input is written to its file");
}

void checkSheet(const kz::ReportSheet& sheet)
{
    check(sheet.cells.size() <= 2 * kz::XlsxCellImport::maxCells, "cells within the limit");
    check(sheet.merges.size() <= kz::XlsxCellImport::maxMerges, "merges within the limit");
    check(sheet.pictures.size() <= 100, "pictures within the limit");
    check(sheet.page.zoom >= 10 && sheet.page.zoom <= 400, "a zoom a page can be printed at");
    for (const auto& [place, cell] : sheet.cells)
        check(place.first >= 0 && place.first < 1048576 && place.second >= 0 &&
                  place.second < 16384,
              "every cell on the sheet");
    for (const auto& [col, width] : sheet.columnWidths)
        check(width >= 0 && width <= 256, "column widths a sheet can have");
    for (const auto& [row, height] : sheet.rowHeights)
        check(height >= 0 && height <= 409.5, "row heights a sheet can have");
}

// The page at 36 dpi, as print preview shows it small.
void paintPage(const kz::ReportSheet& sheet)
{
    constexpr double dpi = 36;
    static QImage page((kz::SheetRenderer::paperSize() * dpi / 72).toSize(), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    kz::SheetRenderer::paint(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), sheet);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false\nqt.*=false"));
    // Fonts and images need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Fonts and image plugins keep caches for the rest of the run: they are made here, before the
    // first input, so that they do not count as memory an input leaves behind.
    kz::ReportSheet warmUp;
    warmUp.cell(0, 0).text = QStringLiteral("Client: Kim");
    warmUp.cell(0, 0).style.borders.bottom = kz::SheetLine::thin;
    for (const auto& [name, bytes] : templateParts()) {
        if (QByteArray(name).endsWith(".png"))
            warmUp.pictures.push_back({1, 1, bytes, {}});
    }
    paintPage(warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.startsWith("PK"))
        writeFile(bytes);
    else
        writeWorkbook(bytes);
    QString error;
    const std::optional<kz::ReportSheet> sheet = kz::XlsxReader::read(workbookPath(), &error);
    check(sheet || !error.isEmpty(), "a sheet, or else a reason");
    check(sheet || error.startsWith(QStringLiteral("Cannot read ")), "the reason names the file");
    if (sheet) {
        checkSheet(*sheet);
        paintPage(*sheet);
    }
    return 0;
}
