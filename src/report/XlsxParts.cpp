/*
 * Reads the small parts of a workbook that a cell import skips, each with its own QXmlStreamReader
 * pass: relationship parts, the workbook's sheet list, one worksheet's page settings and text
 * cells, and a drawing's picture anchors. Relationship targets are resolved to part names from the
 * package root when read, and turned back into targets relative to the source part's folder when
 * written again. Every list and coordinate is capped by the constants below, and every reader
 * turns malformed XML into nullopt with a message that carries the parser's line number. The
 * functions share no state.
 */
#include "report/XlsxParts.h"

#include "report/ReportSheet.h"
#include "report/SheetUnits.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz::XlsxParts {

namespace {

// Sheets, merges and cells stay far below these; anything above is damage.
constexpr int maxRow = 1048575;
// Zero-based, like the row limit, so these are the last row and column a sheet can have.
constexpr int maxCol = 16383;
constexpr qint64 maxExtentEmu = qint64{100000} * 9525; // 100000 pixels
// Entries past this count are still parsed but dropped, so a huge part cannot grow a list without
// bound.
constexpr qsizetype maxListed = 100000;

QString xmlError(const QXmlStreamReader& reader)
{
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
}

// An attribute by local name and namespace-qualified or not: "r:id" and a plain "id" differ
// only in their namespace, which the callers say they want.
QStringView attribute(const QXmlStreamReader& reader, QStringView name, bool qualified = false)
{
    for (const QXmlStreamAttribute& attr : reader.attributes()) {
        // With qualified false only attributes without a namespace match; with true only
        // namespaced ones, so asking for "id" qualified finds "r:id" and never a plain "id".
        if (attr.name() == name && attr.namespaceUri().isEmpty() != qualified)
            return attr.value();
    }
    // A missing attribute gives an empty view, which callers treat as "not given".
    return {};
}

std::optional<double> number(QStringView text, double low, double high)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> percent(QStringView text)
{
    // Rounded to the nearest whole percent: "85.6" gives 86, while "5" and "401" give nullopt.
    const auto value = number(text, 10, 400);
    return value ? std::optional<int>(static_cast<int>(std::lround(*value))) : std::nullopt;
}

} // namespace

QString relationshipsPart(const QString& sourcePart)
{
    // With no slash, slash is -1, so the folder is empty and the whole name is kept: "" gives
    // "_rels/.rels".
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = sourcePart.left(slash + 1);
    return folder + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

QString sourceOfRelationships(const QString& relationshipsPart)
{
    QString part = relationshipsPart;
    // "xl/_rels/workbook.xml.rels" becomes "xl/_rels/workbook.xml", and removing the last "_rels/"
    // then gives "xl/workbook.xml"; "_rels/.rels" gives "".
    if (part.endsWith(u".rels", Qt::CaseInsensitive))
        part.chop(5);
    const qsizetype marker = part.lastIndexOf(QStringLiteral("_rels/"), -1, Qt::CaseInsensitive);
    // A name without a "_rels/" folder is returned with only its ".rels" suffix removed.
    if (marker < 0)
        return part;
    return part.left(marker) + part.mid(marker + 6);
}

QString relativeTarget(const QString& sourcePart, const QString& partName)
{
    QStringList from = sourcePart.split(u'/', Qt::SkipEmptyParts);
    if (!from.isEmpty() && !sourcePart.endsWith(u'/'))
        from.removeLast(); // the source part's own name
    const QStringList to = partName.split(u'/', Qt::SkipEmptyParts);
    qsizetype common = 0;
    // The last segment of partName is never counted as shared, so the file name always stays in
    // the result. Example: from "xl/worksheets/sheet1.xml" to "xl/media/image1.png" shares only
    // "xl", which gives "../media/image1.png".
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QStringList steps;
    for (qsizetype i = common; i < from.size(); ++i)
        steps.append(QStringLiteral(".."));
    steps.append(to.mid(common));
    return steps.join(u'/');
}

QString resolveTarget(const QString& sourcePart, const QString& target)
{
    QStringList parts;
    // A target with a leading slash is absolute and starts at the package root; any other target
    // starts in the source part's folder.
    if (!target.startsWith(u'/'))
        parts = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1).split(u'/', Qt::SkipEmptyParts);
    for (const QString& segment : target.split(u'/', Qt::SkipEmptyParts)) {
        // A ".." past the root is dropped rather than kept, and empty and "." segments vanish.
        // Example: "../drawings/drawing1.xml" from "xl/worksheets/sheet1.xml" gives
        // "xl/drawings/drawing1.xml", with no leading slash.
        if (segment == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (segment != u".") {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

std::optional<std::vector<Relationship>> relationships(const QByteArray& xml,
                                                       const QString& sourcePart, QString* error)
{
    std::vector<Relationship> list;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Relationship elements are matched at any depth by local name, whatever their namespace.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        Relationship r;
        r.id = attribute(reader, u"Id").toString();
        r.type = attribute(reader, u"Type").toString();
        r.external = attribute(reader, u"TargetMode") == u"External";
        r.target = attribute(reader, u"Target").toString();
        // External targets are URIs, so they are kept exactly as written.
        if (!r.external)
            r.target = resolveTarget(sourcePart, r.target);
        if (std::ssize(list) < maxListed)
            list.push_back(std::move(r));
        // Skips whatever the element contains, so the scan goes on with the next sibling.
        reader.skipCurrentElement();
    }
    if (reader.hasError()) {
        *error = QStringLiteral("%1 is damaged (%2)")
                     .arg(relationshipsPart(sourcePart), xmlError(reader));
        return std::nullopt;
    }
    return list;
}

const Relationship* findById(const std::vector<Relationship>& list, const QString& id)
{
    for (const Relationship& r : list) {
        // External relationships never match, so a caller always gets a target that is a part
        // inside the package.
        if (r.id == id && !r.external)
            return &r;
    }
    return nullptr;
}

QByteArray relativeRelationships(const std::vector<Relationship>& list, const QString& sourcePart)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    // writeEndDocument closes the open Relationships element, so no explicit end element is
    // needed.
    writer.writeDefaultNamespace(
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    writer.writeStartElement(QStringLiteral("Relationships"));
    for (const Relationship& r : list) {
        writer.writeEmptyElement(QStringLiteral("Relationship"));
        writer.writeAttribute(QStringLiteral("Id"), r.id);
        writer.writeAttribute(QStringLiteral("Type"), r.type);
        // Every internal target is stored from the root and rewritten relative to sourcePart here,
        // so reading with relationships() and writing with this function gives back the same
        // parts.
        writer.writeAttribute(QStringLiteral("Target"),
                              r.external ? r.target : relativeTarget(sourcePart, r.target));
        if (r.external)
            writer.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
    }
    writer.writeEndDocument();
    return xml;
}

const Relationship* findByType(const std::vector<Relationship>& list, const QString& kind)
{
    for (const Relationship& r : list) {
        // Only the last segment of the type URI is compared, so type URIs that differ before the
        // final "/" still match the same kind.
        if (!r.external && r.type.endsWith(u'/' + kind))
            return &r;
    }
    return nullptr;
}

std::optional<std::vector<SheetEntry>> workbookSheets(const QByteArray& xml, QString* error)
{
    std::vector<SheetEntry> sheets;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"sheet")
            continue;
        // The relationship id is the namespaced "id" (r:id), not a plain attribute of that name.
        if (std::ssize(sheets) < maxListed)
            sheets.push_back(
                {attribute(reader, u"name").toString(), attribute(reader, u"id", true).toString()});
    }
    if (reader.hasError()) {
        *error = QStringLiteral("the workbook part is damaged (%1)").arg(xmlError(reader));
        return std::nullopt;
    }
    return sheets;
}

namespace {

// Each side keeps its default unless its attribute parses to a value from 0 to 20 inches.
SheetExtras::Margins readMargins(const QXmlStreamReader& reader)
{
    SheetExtras::Margins m;
    const auto side = [&](QStringView name, double& value) {
        if (const auto inches = number(attribute(reader, name), 0, 20))
            value = *inches;
    };
    side(u"left", m.left);
    side(u"right", m.right);
    side(u"top", m.top);
    side(u"bottom", m.bottom);
    side(u"header", m.header);
    side(u"footer", m.footer);
    return m;
}

// Where the rows and cells of the sheet data stand: each takes the place its "r" attribute
// gives, or the one after the last.
struct CellCursor {
    // Both start at -1, so a first row or cell without an "r" attribute lands at index 0.
    int row = -1;
    int col = -1;
    std::size_t maxCells = 0;
    bool tooMany = false;
};

// The text of an inline string: the text runs of <is>, without the phonetic guide (<rPh>).
QString inlineText(QXmlStreamReader& reader)
{
    QString text;
    // Depth 1 stands for the enclosing <is>, so the loop stops right after its end tag.
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.name() == u"rPh")
                ++phonetic;
            else if (reader.name() == u"t" && phonetic == 0) {
                text += reader.readElementText(QXmlStreamReader::SkipChildElements);
                // readElementText has already consumed the </t> end tag, which the loop will
                // therefore never see.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (reader.name() == u"rPh")
                --phonetic;
        }
    }
    return text;
}

// A cell whose value is a text that the import leaves out: an inline string ("inlineStr"), a
// text ("str"), a date ("d") or an error value ("e").
void readCell(QXmlStreamReader& reader, CellCursor& at, SheetExtras& extras)
{
    const QStringView ref = attribute(reader, u"r");
    const std::optional<SheetRange> place =
        ref.isEmpty() ? std::nullopt : SheetRange::parse(ref.toString());
    // Only the column comes from the cell's reference; the row is always the enclosing <row>'s. A
    // missing or unparseable reference places the cell right after the previous one.
    at.col = place ? place->firstCol : at.col + 1;
    const QStringView type = attribute(reader, u"t");
    const bool inlineString = type == u"inlineStr";
    if (!inlineString && type != u"str" && type != u"d" && type != u"e") {
        // Any other cell type, its children included, is skipped and left to the cell import.
        reader.skipCurrentElement();
        return;
    }
    std::optional<QString> text;
    while (reader.readNextStartElement()) {
        if (inlineString && reader.name() == u"is")
            text = inlineText(reader);
        else if (!inlineString && reader.name() == u"v")
            text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        else
            reader.skipCurrentElement();
    }
    // A cell without a value or with coordinates outside the sheet is dropped silently, not
    // treated as damage.
    if (!text || at.row < 0 || at.row > maxRow || at.col < 0 || at.col > maxCol)
        return;
    // A date value ending in a midnight time of day loses those nine characters, so only the date
    // part remains.
    if (type == u"d" && text->endsWith(u"T00:00:00"))
        text->chop(9);
    // Once the map holds maxCells texts, any further text sets tooMany instead of being stored.
    if (extras.cellTexts.size() >= at.maxCells)
        at.tooMany = true;
    else
        extras.cellTexts[{at.row, at.col}] = *text;
}

void readSheetData(QXmlStreamReader& reader, std::size_t maxCells, SheetExtras& extras)
{
    CellCursor at;
    at.maxCells = maxCells;
    // Stops after the row in which the limit was hit; the rest of the sheet data is not read.
    while (reader.readNextStartElement() && !at.tooMany) {
        if (reader.name() != u"row") {
            reader.skipCurrentElement();
            continue;
        }
        bool ok = false;
        const int row = attribute(reader, u"r").toInt(&ok);
        // The "r" attribute is one-based, so "5" gives index 4; without it the row follows the
        // previous one.
        at.row = ok ? row - 1 : at.row + 1;
        at.col = -1;
        while (reader.readNextStartElement()) {
            if (reader.name() == u"c")
                readCell(reader, at, extras);
            else
                reader.skipCurrentElement();
        }
    }
    if (at.tooMany)
        reader.raiseError(QStringLiteral("more than %1 cells").arg(maxCells));
}

// One element directly below <worksheet>.
void readSheetElement(QXmlStreamReader& reader, std::size_t maxCells, SheetExtras& extras)
{
    // Reached for the root's children and, because two branches below return without skipping, for
    // the children of <sheetViews> and <sheetPr>.
    const QStringView name = reader.name();
    if (name == u"sheetData") {
        readSheetData(reader, maxCells, extras);
        return;
    }
    if (name == u"sheetView") {
        // Every sheetView overwrites the zoom, so the last one counts, and a view without
        // zoomScale clears it.
        extras.viewZoom = percent(attribute(reader, u"zoomScale"));
    } else if (name == u"sheetFormatPr") {
        extras.defaultColumnWidth = number(attribute(reader, u"defaultColWidth"), 0, 256);
        extras.baseColumnWidth = number(attribute(reader, u"baseColWidth"), 0, 255);
        extras.defaultRowHeight = number(attribute(reader, u"defaultRowHeight"), 0, 409);
    } else if (name == u"pageMargins") {
        extras.margins = readMargins(reader);
    } else if (name == u"pageSetup") {
        extras.hasPageSetup = true;
        extras.printScale = percent(attribute(reader, u"scale"));
    } else if (name == u"drawing") {
        extras.drawingId = attribute(reader, u"id", true).toString();
    } else if (name == u"sheetViews" || name == u"sheetPr") {
        return; // their children are read on
    }
    // Skipping the element keeps its children from reaching readSheetElement as if they stood
    // directly below <worksheet>.
    reader.skipCurrentElement();
}

} // namespace

std::optional<SheetExtras> sheetExtras(const QByteArray& xml, std::size_t maxCells, QString* error)
{
    SheetExtras extras;
    QXmlStreamReader reader(xml);
    // Steps past the root <worksheet> so its own start element is not handed to readSheetElement.
    if (reader.readNextStartElement()) {
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                readSheetElement(reader, maxCells, extras);
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("the worksheet is damaged (%1)").arg(xmlError(reader));
        return std::nullopt;
    }
    return extras;
}

namespace {

int cellIndex(const QString& text, int last)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Unparseable text gives 0, and values out of range are clamped: a row of 20000000 becomes
    // maxRow.
    return ok ? std::clamp(value, 0, last) : 0;
}

QSize extent(const QXmlStreamReader& reader)
{
    bool okX = false;
    bool okY = false;
    const qint64 cx = attribute(reader, u"cx").toLongLong(&okX);
    const qint64 cy = attribute(reader, u"cy").toLongLong(&okY);
    // Either size missing, not positive or above the limit gives an empty QSize, so a later <ext>
    // can still supply the size.
    if (!okX || !okY || cx <= 0 || cy <= 0 || cx > maxExtentEmu || cy > maxExtentEmu)
        return {};
    return QSize(static_cast<int>(std::lround(cx / SheetUnits::emuPerPixel)),
                 static_cast<int>(std::lround(cy / SheetUnits::emuPerPixel)));
}

// One anchor, read to its end: the corner it starts at (<from>), its size (the anchor's own
// <ext> or the picture's <a:ext>) and its image (<a:blip r:embed>). Other objects, such as
// shapes and charts, have no blip and are left out.
std::optional<PictureAnchor> readAnchor(QXmlStreamReader& reader)
{
    PictureAnchor anchor;
    bool inFrom = false;
    // Depth 1 stands for the anchor element itself; readElementText consumes the end tags of <col>
    // and <row>, hence the decrements after it.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (reader.name() == u"from")
                inFrom = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = reader.name();
        // Only <from> sets the cell, so the <col> and <row> of a two-cell anchor's <to> corner are
        // ignored.
        if (name == u"from") {
            inFrom = true;
        } else if (inFrom && name == u"col") {
            anchor.col = cellIndex(reader.readElementText(), maxCol);
            --depth;
        } else if (inFrom && name == u"row") {
            anchor.row = cellIndex(reader.readElementText(), maxRow);
            --depth;
        } else if (name == u"ext" && anchor.pixels.isEmpty()) {
            anchor.pixels = extent(reader);
        } else if (name == u"blip") {
            // If an anchor holds several blips, the last one's relationship id is kept.
            anchor.imageId = attribute(reader, u"embed", true).toString();
        }
    }
    if (anchor.imageId.isEmpty())
        return std::nullopt;
    return anchor;
}

} // namespace

std::optional<std::vector<PictureAnchor>> pictureAnchors(const QByteArray& xml, QString* error)
{
    std::vector<PictureAnchor> anchors;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Other anchor kinds are not matched and add no picture.
        if (reader.name() != u"oneCellAnchor" && reader.name() != u"twoCellAnchor")
            continue;
        // readAnchor reads through the anchor's end, so its children never reach this loop.
        if (auto anchor = readAnchor(reader); anchor && std::ssize(anchors) < maxListed)
            anchors.push_back(std::move(*anchor));
    }
    if (reader.hasError()) {
        *error = QStringLiteral("the drawing is damaged (%1)").arg(xmlError(reader));
        return std::nullopt;
    }
    return anchors;
}

} // namespace kz::XlsxParts
