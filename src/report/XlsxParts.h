#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kz {

// The parts of a workbook that a cell import leaves out, read with QXmlStreamReader: which part
// holds which sheet, the page set-up of a sheet and where its pictures sit. Elements are matched
// by local name, so the strict and the transitional flavour of the format both read.
namespace XlsxParts {

struct Relationship {
    QString id;
    QString type;   // the type URI
    QString target; // a part name inside the package, resolved against the source part; for an
                    // external target the URI as given
    bool external = false;
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; "_rels/.rels" for the package itself ("").
QString relationshipsPart(const QString& sourcePart);
// The part a ".rels" part belongs to: the inverse of relationshipsPart.
QString sourceOfRelationships(const QString& relationshipsPart);
// A relationship target as a part name: relative to the source part's folder, or absolute.
QString resolveTarget(const QString& sourcePart, const QString& target);
// A part name as a target relative to the source part's folder ("../media/image1.png").
QString relativeTarget(const QString& sourcePart, const QString& partName);
// The relationships of a ".rels" part; nullopt with *error set for damaged XML.
std::optional<std::vector<Relationship>> relationships(const QByteArray& xml,
                                                       const QString& sourcePart, QString* error);
// A ".rels" part for the relationships, every internal target written relative to the source
// part: the form every reader follows, where some stumble over absolute targets.
QByteArray relativeRelationships(const std::vector<Relationship>& list, const QString& sourcePart);
const Relationship* findById(const std::vector<Relationship>& list, const QString& id);
// The first internal relationship whose type URI ends in "/" + kind ("worksheet", "drawing").
const Relationship* findByType(const std::vector<Relationship>& list, const QString& kind);

struct SheetEntry {
    QString name;
    QString relationshipId;
};
// The sheets the workbook part lists, in order.
std::optional<std::vector<SheetEntry>> workbookSheets(const QByteArray& xml, QString* error);

// What a worksheet part says that the cell import leaves out: its page, its default sizes and
// the texts of the cells the import does not take (inline strings, text and date values, error
// values). Lengths as the part gives them: margins in inches, widths in the file's characters,
// heights in points.
struct SheetExtras {
    struct Margins {
        double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
    };
    std::optional<Margins> margins;
    bool hasPageSetup = false;
    std::optional<int> printScale; // percent
    std::optional<int> viewZoom;   // percent
    std::optional<double> defaultColumnWidth;
    std::optional<double> baseColumnWidth;
    std::optional<double> defaultRowHeight;
    QString drawingId; // relationship id of the drawing part, if any
    std::map<std::pair<int, int>, QString> cellTexts;
};
// nullopt with *error set for damaged XML or more than maxCells texts.
std::optional<SheetExtras> sheetExtras(const QByteArray& xml, std::size_t maxCells, QString* error);

// A picture of a drawing part: the cell its top left corner sits on, its image's relationship
// id and its size at 96 dpi (empty when the part gives none).
struct PictureAnchor {
    int row = 0;
    int col = 0;
    QString imageId;
    QSize pixels;
};
std::optional<std::vector<PictureAnchor>> pictureAnchors(const QByteArray& xml, QString* error);

} // namespace XlsxParts
} // namespace kz
