#include "report/ReportLayout.h"

#include "report/ReportPictures.h"

#include <QLocale>
#include <QStringList>

namespace kz {

namespace {

// What a step of the layout does to every cell of its ranges.
enum class Op {
    merge,
    fontName,
    fontSize,
    bold,
    hAlign,
    vAlign,
    outline,    // thin lines around every cell, the block's outer edges medium
    bottomLine, // the line a hand-written entry goes on
    diagonal,
    text,
    value, // a text that comes from the inputs
};

// The texts that come from the main window.
enum class Value { none, grid, time, conclusion, models, laterModels };

struct Step {
    const char* ranges; // one range or several, separated by commas
    Op op;
    double size = 0;
    HAlign hAlign = HAlign::general;
    VAlign vAlign = VAlign::bottom;
    const char* text = nullptr;
    Value value = Value::none;
};

constexpr Step merge(const char* ranges)
{
    return {ranges, Op::merge};
}
constexpr Step fontName(const char* ranges, const char* name)
{
    return {ranges, Op::fontName, 0, HAlign::general, VAlign::bottom, name};
}
constexpr Step fontSize(const char* ranges, double size)
{
    return {ranges, Op::fontSize, size};
}
constexpr Step bold(const char* ranges)
{
    return {ranges, Op::bold};
}
constexpr Step align(const char* ranges, HAlign hAlign)
{
    return {ranges, Op::hAlign, 0, hAlign};
}
constexpr Step align(const char* ranges, VAlign vAlign)
{
    return {ranges, Op::vAlign, 0, HAlign::general, vAlign};
}
constexpr Step outline(const char* ranges)
{
    return {ranges, Op::outline};
}
constexpr Step bottomLine(const char* ranges)
{
    return {ranges, Op::bottomLine};
}
constexpr Step diagonal(const char* ranges)
{
    return {ranges, Op::diagonal};
}
// Every cell of the ranges gets the text.
constexpr Step text(const char* ranges, const char* text)
{
    return {ranges, Op::text, 0, HAlign::general, VAlign::bottom, text};
}
constexpr Step value(const char* ranges, Value value)
{
    return {ranges, Op::value, 0, HAlign::general, VAlign::bottom, nullptr, value};
}

// The report's layout, in the order it is laid on: a later step overrides an earlier one where
// both touch a cell. Merges come before the texts that go into them.
constexpr Step layoutSteps[] = {
    // The report grid with its title, date and conclusion.
    outline("A5:I44"),
    merge("G2:I2,A5:I5,A6:I6,A46:I46"),
    merge("A8:A19,A20:A24,A25:A29,A30:A34,A35:A39,A40:A44"),
    fontName("A1:I62", "Arial"),
    fontSize("A1:I4", 12),
    fontSize("A5:I62", 9),
    value("A7:I44", Value::grid),
    align("G2", HAlign::right),
    text("G2", "Oskel Commercial Air Conditioning"),
    fontSize("A5", 16),
    bold("A5"),
    text("A5", "  K-ZENTA Test Running Report  "),
    value("A6", Value::time),
    fontSize("A46", 16),
    bold("A46"),
    value("A46", Value::conclusion),
    // The corner above the quantity names and beside the group labels.
    diagonal("B7"),
    text("B7", ""),
    // The units' models and serial numbers.
    outline("A48:H50"),
    merge("A48:B48,A49:B49,A50:B50"),
    text("A49", "Units Model:"),
    text("A50", "Units Serial Number(Final 9):"),
    text("C48", "Outdoor"),
    text("D48", "Indoor A"),
    text("E48", "Indoor B"),
    text("F48", "Indoor C"),
    text("G48", "Indoor D"),
    text("H48", "Indoor E"),
    value("C49:F49", Value::models),
    value("G49:H49", Value::laterModels),
    fontSize("A48:I48", 12),
    bold("A48:I48"),
    fontSize("A49:A50", 9),
    // At 9 points the serial number label is wider than its two merged columns and runs through
    // the border; at 7.5 it fits them in Arial and in its metric twin Liberation Sans.
    fontSize("A50", 7.5),
    fontSize("A52:I55", 10),
    fontSize("A56:I56", 12),
    bold("A49:I60"),
    align("A48:B50", HAlign::general),
    align("C48:H50", HAlign::centre),
    // The installation's fields, filled in by hand, and the signature.
    align("A52:I63", HAlign::general),
    align("A56:I56", VAlign::bottom),
    merge("A52:B52,B53:C53,D53:E53,G53:I53,B54:C54,D54:E54,G54:I54,B55:C55,D55:E55,G55:I55,"
          "A56:B56"),
    align("F53:F55", HAlign::centre),
    bottomLine("C52:E52,B53:E55,G53:I55,C56:E56"),
    text("A52", "Installation Date:"),
    text("A53", "Client:"),
    text("A54", "Installer:"),
    text("A55", "Dealer:"),
    text("D53:D55", "Tel:"),
    text("F53:F55", "Address:"),
    text("A56", "Authority by:"),
    text("A61", "Ver:  "),
};

struct RowHeight {
    int row; // counted from 1, as the sheet shows it
    double points;
};
constexpr RowHeight rowHeights[] = {{5, 20}, {46, 20}, {56, 32}};

constexpr double columnWidth = 10;
constexpr const char* replayNoteCell = "A64";
constexpr int columnI = 8;
constexpr double columnIWidth = 14;

// The room the pictures take at most on the sheet, in pixels at 96 dpi: the logo over columns A
// and B of the first four rows, the outdoor unit over four rows below the signature.
constexpr QSize logoBox(104, 65);
constexpr QSize unitBox(64, 64);

SheetPage reportPage()
{
    SheetPage page;
    page.top = 28;
    page.bottom = 6;
    page.left = 35;
    page.right = 48;
    page.header = 3;
    page.footer = 5;
    page.zoom = 84;
    return page;
}

std::vector<SheetRange> rangesOf(const char* ranges)
{
    std::vector<SheetRange> parsed;
    for (const QString& address : QString::fromLatin1(ranges).split(u',')) {
        const std::optional<SheetRange> range = SheetRange::parse(address);
        Q_ASSERT(range);
        if (range)
            parsed.push_back(*range);
    }
    return parsed;
}

template <typename Change>
void forEachCell(ReportSheet& sheet, const SheetRange& range, Change change)
{
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            change(sheet.cell(row, col), row, col);
    }
}

// A merged block shows the text of its top left cell only, so that is the only one kept.
void setText(ReportSheet& sheet, int row, int col, const QString& text)
{
    const std::optional<SheetRange> merged = sheet.mergeAt(row, col);
    if (merged && (merged->firstRow != row || merged->firstCol != col))
        return;
    sheet.cell(row, col).text = text;
}

void mergeRange(ReportSheet& sheet, const SheetRange& range)
{
    sheet.merges.push_back(range);
    forEachCell(sheet, range, [&](SheetCell& cell, int row, int col) {
        if (row != range.firstRow || col != range.firstCol)
            cell.text.clear();
    });
}

// Thin lines on every side of every cell, then the block's outer edges made medium.
void outlineRange(ReportSheet& sheet, const SheetRange& range)
{
    forEachCell(sheet, range, [&](SheetCell& cell, int row, int col) {
        SheetBorders& b = cell.style.borders;
        b.left = b.top = b.bottom = SheetLine::thin;
        if (col == range.lastCol)
            b.right = SheetLine::thin;
        if (col == range.firstCol)
            b.left = SheetLine::medium;
        if (row == range.firstRow)
            b.top = SheetLine::medium;
        if (row == range.lastRow)
            b.bottom = SheetLine::medium;
        if (col == range.lastCol)
            b.right = SheetLine::medium;
    });
}

QString valueText(const ReportInputs& inputs, Value value, int rowInRange, int colInRange)
{
    switch (value) {
    case Value::grid:
        return inputs
            .grid[static_cast<std::size_t>(rowInRange)][static_cast<std::size_t>(colInRange)];
    case Value::time:
        return ReportLayout::timeText(inputs.at);
    case Value::conclusion:
        return ReportLayout::conclusionText(inputs.conclusion);
    case Value::models:
        return inputs.models[static_cast<std::size_t>(colInRange)];
    case Value::laterModels:
        return ReportLayout::laterModels(inputs)[static_cast<std::size_t>(colInRange)];
    case Value::none:
        break;
    }
    return QString();
}

void writeTexts(ReportSheet& sheet, const SheetRange& range, const Step& step,
                const ReportInputs& inputs)
{
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int col = range.firstCol; col <= range.lastCol; ++col) {
            const QString text =
                step.op == Op::text
                    ? QString::fromLatin1(step.text)
                    : valueText(inputs, step.value, row - range.firstRow, col - range.firstCol);
            setText(sheet, row, col, text);
        }
    }
}

void styleCells(ReportSheet& sheet, const SheetRange& range, const Step& step)
{
    forEachCell(sheet, range, [&](SheetCell& cell, int, int) {
        SheetStyle& style = cell.style;
        switch (step.op) {
        case Op::fontName:
            style.font.name = QString::fromLatin1(step.text);
            break;
        case Op::fontSize:
            style.font.size = step.size;
            break;
        case Op::bold:
            style.font.bold = true;
            break;
        case Op::hAlign:
            style.hAlign = step.hAlign;
            break;
        case Op::vAlign:
            style.vAlign = step.vAlign;
            break;
        case Op::bottomLine:
            style.borders.bottom = SheetLine::thin;
            break;
        case Op::diagonal:
            style.borders.diagonalDown = SheetLine::thin;
            break;
        default:
            break;
        }
    });
}

void applyStep(ReportSheet& sheet, const Step& step, const ReportInputs& inputs)
{
    for (const SheetRange& range : rangesOf(step.ranges)) {
        switch (step.op) {
        case Op::merge:
            mergeRange(sheet, range);
            break;
        case Op::outline:
            outlineRange(sheet, range);
            break;
        case Op::text:
        case Op::value:
            writeTexts(sheet, range, step, inputs);
            break;
        default:
            styleCells(sheet, range, step);
            break;
        }
    }
}

void setUpPage(ReportSheet& sheet)
{
    // Every cell not formatted otherwise is centred; vertically the text spreads over the cell.
    sheet.defaultStyle.hAlign = HAlign::centre;
    sheet.defaultStyle.vAlign = VAlign::distributed;
    sheet.page = reportPage();
    for (const RowHeight& height : rowHeights)
        sheet.rowHeights[height.row - 1] = height.points;
    sheet.defaultColumnWidth = columnWidth;
    sheet.columnWidths[columnI] = columnIWidth;
}

// Many readers draw a merged block with the borders of its top left cell alone, so that cell
// takes the block's right and bottom edges from the cells that have them; the frames' medium
// edges then show under the group labels and beside the title too.
void settleMergedBorders(ReportSheet& sheet)
{
    for (const SheetRange& range : sheet.merges) {
        const SheetLine right = sheet.cellAt(range.firstRow, range.lastCol).style.borders.right;
        const SheetLine bottom = sheet.cellAt(range.lastRow, range.firstCol).style.borders.bottom;
        SheetBorders& first = sheet.cell(range.firstRow, range.firstCol).style.borders;
        first.right = right;
        first.bottom = bottom;
    }
}

// The picture as large as its room allows, in its own proportions.
void addPicture(ReportSheet& sheet, const char* cell, const QByteArray& png, QSize box)
{
    if (png.isEmpty())
        return;
    const std::optional<SheetRange> at = SheetRange::parse(QString::fromLatin1(cell));
    Q_ASSERT(at);
    const std::optional<QSize> size = ReportPictures::pngSize(png);
    const QSize pixels = size ? size->scaled(box, Qt::KeepAspectRatio) : QSize();
    sheet.pictures.push_back(SheetPicture{at->firstRow, at->firstCol, png, pixels});
}

} // namespace

ReportInputs::GridTexts ReportInputs::gridTexts(const ReportGridModel& grid)
{
    GridTexts texts;
    for (int row = 0; row < ReportGridModel::rowCount; ++row) {
        for (int col = 0; col < ReportGridModel::columnCount; ++col)
            texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                grid.text(row, col);
    }
    return texts;
}

QString ReportLayout::conclusionText(const QString& conclusion)
{
    return conclusion.size() >= 2 ? conclusion : QStringLiteral("Conlusion...");
}

QString ReportLayout::timeText(const QDateTime& at)
{
    return QLocale::c().toString(at, QStringLiteral("hh:mm:ss MMM-dd-yyyy"));
}

std::array<QString, 2> ReportLayout::laterModels(const ReportInputs& inputs)
{
    // Only the larger outdoor models offer Unit D (index 2 on) and Unit E (index 5). The old
    // report wrote "'------" here: the apostrophe only told the spreadsheet to keep the dashes as
    // text, and our cells always hold text, so the dashes alone are the cell's text.
    const QString none = QStringLiteral("------");
    const int n = inputs.outdoorIndex;
    if (n < 2)
        return {none, none};
    if (n < 5)
        return {inputs.models[4], none};
    return {inputs.models[4], inputs.models[5]};
}

// A test replayed from a capture says so below the form, left aligned on one line: the
// customer's copy must not pass a replay off as a measurement taken that day.
static void addReplayNote(ReportSheet& sheet, const QString& replayedFrom)
{
    if (replayedFrom.isEmpty())
        return;
    const std::optional<SheetRange> at = SheetRange::parse(QString::fromLatin1(replayNoteCell));
    SheetCell& cell = sheet.cell(at->firstRow, at->firstCol);
    cell.text = QStringLiteral("Replayed from %1").arg(replayedFrom);
    cell.style.hAlign = HAlign::left;
}

ReportSheet ReportLayout::build(const ReportInputs& inputs)
{
    ReportSheet sheet;
    setUpPage(sheet);
    addPicture(sheet, "A1", inputs.logoPng, logoBox);
    addPicture(sheet, "D59", inputs.unitPng, unitBox);
    for (const Step& step : layoutSteps)
        applyStep(sheet, step, inputs);
    settleMergedBorders(sheet);
    addReplayNote(sheet, inputs.replayedFrom);
    return sheet;
}

} // namespace kz
