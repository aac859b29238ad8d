/*
 * Turns an .xlsx file into one ReportSheet by running a chain of steps, each only if the one
 * before it succeeded: open the package within its limits, find the sheet and its shared parts,
 * check those parts for well-formedness, read the worksheet's extras, build a markup-only archive
 * for XlsxCellImport, and merge the imported cells with the extras. A single reason string carries
 * the first failure up to XlsxReader::read, which prefixes the file path. Pictures come last and
 * are optional: a broken drawing or image is logged and costs only pictures, never the sheet.
 */
#include "report/XlsxReader.h"

#include "LogCategories.h"
#include "report/SheetUnits.h"
#include "report/XlsxCellImport.h"
#include "report/XlsxPackage.h"
#include "report/XlsxParts.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>

namespace kz {

namespace {

constexpr int lastColumn = 16383;
constexpr std::size_t maxPictures = 100;

struct SheetPlace {
    QString name;
    QString part;
    // Targets of the workbook's "styles" and "sharedStrings" relationships, in that order,
    // resolved to part names.
    QStringList sharedParts; // the workbook's styles and string table
};

std::optional<std::vector<XlsxParts::Relationship>>
relationshipsOf(XlsxPackage& package, const QString& part, QString& reason)
{
    // A source part without a ".rels" part fails here, with the reason the package gives for the
    // missing part.
    const std::optional<QByteArray> xml = package.read(XlsxParts::relationshipsPart(part), &reason);
    if (!xml)
        return std::nullopt;
    return XlsxParts::relationships(*xml, part, &reason);
}

// The workbook part the package names; the usual one when the package does not say.
QString workbookPart(XlsxPackage& package)
{
    QString ignored;
    // The package's own relationships belong to the empty source part, which relationshipsPart
    // maps to "_rels/.rels". Any error here only leads to the fallback name.
    if (const auto rels = relationshipsOf(package, QString(), ignored)) {
        if (const XlsxParts::Relationship* r =
                XlsxParts::findByType(*rels, QStringLiteral("officeDocument")))
            return r->target;
    }
    return QStringLiteral("xl/workbook.xml");
}

// The sheet named "sheet1", as the report calls its sheet, or else the first one.
std::optional<SheetPlace> locateSheet(XlsxPackage& package, QString& reason)
{
    const QString workbook = workbookPart(package);
    if (!package.contains(workbook)) {
        reason = QStringLiteral("it is not a workbook (it has no workbook part)");
        return std::nullopt;
    }
    const std::optional<QByteArray> xml = package.read(workbook, &reason);
    const auto sheets = xml ? XlsxParts::workbookSheets(*xml, &reason) : std::nullopt;
    if (!sheets)
        return std::nullopt;
    if (sheets->empty()) {
        reason = QStringLiteral("the workbook has no worksheet");
        return std::nullopt;
    }
    auto chosen = std::find_if(sheets->begin(), sheets->end(), [](const XlsxParts::SheetEntry& s) {
        // The comparison ignores case, so "Sheet1" is chosen too; with several such names the
        // first one in workbook order wins.
        return s.name.compare(u"sheet1", Qt::CaseInsensitive) == 0;
    });
    if (chosen == sheets->end())
        chosen = sheets->begin();
    const auto rels = relationshipsOf(package, workbook, reason);
    if (!rels)
        return std::nullopt;
    const XlsxParts::Relationship* r = XlsxParts::findById(*rels, chosen->relationshipId);
    // The sheet's relationship must exist and point at a part that is really in the archive;
    // either gap is reported with the sheet's name.
    if (!r || !package.contains(r->target)) {
        reason = QStringLiteral("the worksheet \"%1\" is missing").arg(chosen->name);
        return std::nullopt;
    }
    SheetPlace place{chosen->name, r->target, {}};
    for (const char* kind : {"styles", "sharedStrings"}) {
        if (const XlsxParts::Relationship* shared =
                XlsxParts::findByType(*rels, QLatin1String(kind)))
            place.sharedParts.append(shared->target);
    }
    return place;
}

// The import reads on past a damaged style sheet or string table and leaves out the rest of it;
// a report whose texts or formats went missing that way must not pass as read.
bool sharedPartsWellFormed(XlsxPackage& package, const SheetPlace& place, QString& reason)
{
    for (const QString& part : place.sharedParts) {
        // An absent styles or string part is not an error here; only a part that exists must be
        // well-formed.
        if (!package.contains(part))
            continue;
        const std::optional<QByteArray> xml = package.read(part, &reason);
        if (!xml)
            return false;
        QXmlStreamReader reader(*xml);
        // Reads every token only to detect malformed XML; nothing is kept.
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError()) {
            reason = QStringLiteral("the part %1 is damaged (line %2: %3)")
                         .arg(part)
                         .arg(reader.lineNumber())
                         .arg(reader.errorString());
            return false;
        }
    }
    return true;
}

// Widths as the page set-up shows them, in characters: the sheet's default, then each column
// that differs from it. A width given to every column up to the last one (a file's way of
// saying "all columns") becomes the default.
void applyColumnWidths(ReportSheet& sheet, const ImportedCells& cells,
                       const XlsxParts::SheetExtras& settings)
{
    // Width conversions depend on the widest digit of the default font, so defaultStyle must be
    // set before this runs.
    const int digit = SheetUnits::maxDigitWidth(sheet.defaultStyle.font);
    if (settings.defaultColumnWidth)
        sheet.defaultColumnWidth =
            SheetUnits::charactersFromFileWidth(*settings.defaultColumnWidth, digit);
    else
        sheet.defaultColumnWidth =
            SheetUnits::charactersFromBaseWidth(settings.baseColumnWidth.value_or(8), digit);

    std::map<int, double> widths;
    for (const auto& [col, fileWidth] : cells.fileColumnWidths)
        widths[col] = SheetUnits::charactersFromFileWidth(fileWidth, digit);
    // A width set on the last column counts as the default for the whole sheet.
    if (!widths.empty() && widths.rbegin()->first == lastColumn)
        sheet.defaultColumnWidth = widths.rbegin()->second;
    for (const auto& [col, width] : widths) {
        // Columns whose width equals the default are not stored, so a sheet given one width for
        // every column ends up with no per-column widths at all.
        if (width != sheet.defaultColumnWidth)
            sheet.columnWidths[col] = width;
    }
}

void applyPage(ReportSheet& sheet, const XlsxParts::SheetExtras& settings)
{
    // Margins in inches become points; without <pageMargins> the page keeps the margins a new
    // ReportSheet starts with.
    if (settings.margins) {
        const auto& m = *settings.margins;
        constexpr double pt = SheetUnits::pointsPerInch;
        sheet.page.left = m.left * pt;
        sheet.page.right = m.right * pt;
        sheet.page.top = m.top * pt;
        sheet.page.bottom = m.bottom * pt;
        sheet.page.header = m.header * pt;
        sheet.page.footer = m.footer * pt;
    }
    // The print scale is what the page is printed at. A file without any page set-up of its own
    // has only its view's zoom to go by.
    if (settings.printScale)
        sheet.page.zoom = *settings.printScale;
    else if (!settings.hasPageSetup && settings.viewZoom)
        sheet.page.zoom = *settings.viewZoom;
    else
        sheet.page.zoom = 100;
}

bool isPicture(const QByteArray& bytes)
{
    // Only bytes that start with one of these four signatures are taken as a picture; anything
    // else is logged and left out by readPicture.
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff") ||
           bytes.startsWith("GIF8") || bytes.startsWith("BM");
}

// The size a PNG gives in its header, for a picture whose anchor gives none.
QSize pngSize(const QByteArray& bytes)
{
    // 24 bytes cover the signature, the first chunk's length and type, and the width and height of
    // the IHDR chunk.
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG") || bytes.mid(12, 4) != "IHDR")
        return {};
    // Width and height are stored big-endian at bytes 16 and 20.
    const auto width = qFromBigEndian<quint32>(bytes.constData() + 16);
    const auto height = qFromBigEndian<quint32>(bytes.constData() + 20);
    // Zero or implausibly large sizes give an empty QSize rather than a huge picture.
    if (width == 0 || height == 0 || width > 100000 || height > 100000)
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<SheetPicture> readPicture(XlsxPackage& package,
                                        const XlsxParts::PictureAnchor& anchor,
                                        const std::vector<XlsxParts::Relationship>& rels)
{
    const XlsxParts::Relationship* r = XlsxParts::findById(rels, anchor.imageId);
    QString reason;
    const std::optional<QByteArray> bytes =
        r ? package.read(r->target, &reason) : std::optional<QByteArray>();
    if (!bytes || !isPicture(*bytes)) {
        // Row and column are logged one-based, as a spreadsheet shows them.
        qCWarning(lcReport) << "picture at row" << anchor.row + 1 << "column" << anchor.col + 1
                            << "left out:" << (r ? reason : QStringLiteral("no image part"));
        return std::nullopt;
    }
    // The anchor's size wins; without it only a PNG can supply one, so other formats keep an empty
    // size.
    const QSize pixels = anchor.pixels.isEmpty() ? pngSize(*bytes) : anchor.pixels;
    return SheetPicture{anchor.row, anchor.col, *bytes, pixels};
}

// The pictures of the sheet's drawing. A damaged drawing costs its pictures, not the report:
// the texts are what the customer signs.
std::vector<SheetPicture> readPictures(XlsxPackage& package, const QString& sheetPart,
                                       const QString& drawingId)
{
    std::vector<SheetPicture> pictures;
    if (drawingId.isEmpty())
        return pictures;
    QString reason;
    const auto sheetRels = relationshipsOf(package, sheetPart, reason);
    const XlsxParts::Relationship* drawing =
        sheetRels ? XlsxParts::findById(*sheetRels, drawingId) : nullptr;
    const std::optional<QByteArray> xml =
        drawing ? package.read(drawing->target, &reason) : std::nullopt;
    const auto anchors = xml ? XlsxParts::pictureAnchors(*xml, &reason) : std::nullopt;
    // drawing is dereferenced only when anchors exist, which needs the drawing's XML and so a
    // non-null drawing.
    const auto rels = anchors ? relationshipsOf(package, drawing->target, reason) : std::nullopt;
    if (!rels) {
        qCWarning(lcReport) << "pictures left out:"
                            << (reason.isEmpty() ? QStringLiteral("no drawing part") : reason);
        return pictures;
    }
    for (const XlsxParts::PictureAnchor& anchor : *anchors) {
        // The cap counts kept pictures only, so anchors whose image fails do not use it up.
        if (pictures.size() >= maxPictures)
            break;
        if (auto picture = readPicture(package, anchor, *rels))
            pictures.push_back(std::move(*picture));
    }
    return pictures;
}

ReportSheet assemble(ImportedCells&& cells, const XlsxParts::SheetExtras& settings)
{
    ReportSheet sheet;
    sheet.defaultStyle = cells.defaultStyle;
    // Only cells, merges and row heights are moved out; applyColumnWidths still reads
    // cells.fileColumnWidths below.
    sheet.cells = std::move(cells.cells);
    for (const auto& [place, text] : settings.cellTexts)
        sheet.cell(place.first, place.second).text = text;
    sheet.merges = std::move(cells.merges);
    sheet.rowHeights = std::move(cells.rowHeights);
    if (settings.defaultRowHeight)
        sheet.defaultRowHeight = *settings.defaultRowHeight;
    applyColumnWidths(sheet, cells, settings);
    applyPage(sheet, settings);
    return sheet;
}

std::optional<ReportSheet> readSheet(const QString& path, QString& reason)
{
    std::optional<XlsxPackage> package = XlsxPackage::open(path, &reason);
    // Each step below runs only when the previous one produced a value, so reason holds the
    // message of the first failure.
    const std::optional<SheetPlace> place = package ? locateSheet(*package, reason) : std::nullopt;
    const bool sharedPartsRead = place && sharedPartsWellFormed(*package, *place, reason);
    const std::optional<QByteArray> sheetXml =
        sharedPartsRead ? package->read(place->part, &reason) : std::nullopt;
    const auto settings = sheetXml
                              ? XlsxParts::sheetExtras(*sheetXml, XlsxCellImport::maxCells, &reason)
                              : std::nullopt;
    const std::optional<QByteArray> archive =
        settings ? package->markupArchive(&reason) : std::nullopt;
    std::optional<ImportedCells> cells =
        archive ? XlsxCellImport::read(*archive, place->name, &reason) : std::nullopt;
    if (!cells)
        return std::nullopt;
    // cells is set only after settings, place and package all were, so every dereference from here
    // on has a value.
    ReportSheet sheet = assemble(std::move(*cells), *settings);
    sheet.name = place->name;
    sheet.pictures = readPictures(*package, place->part, settings->drawingId);
    return sheet;
}

} // namespace

std::optional<ReportSheet> XlsxReader::read(const QString& path, QString* error)
{
    QString reason;
    std::optional<ReportSheet> sheet = readSheet(path, reason);
    // error may be null; the path is shown with native separators in front of the reason.
    if (!sheet && error)
        *error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
    return sheet;
}

} // namespace kz
