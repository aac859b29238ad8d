#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kz {

// One worksheet as the test report needs it: what the report layout builds, what the workbook
// writer stores, what the workbook reader gives back from a file (possibly edited by another
// program since) and what the page renderer draws. Rows and columns count from 0 (A1 is 0, 0).
struct SheetRange {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;

    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool operator==(const SheetRange&) const = default;
    // "A7:I44"-style address, upper case; a single cell gives "B7".
    static std::optional<SheetRange> parse(const QString& address);
    QString address() const;
};

struct SheetFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool operator==(const SheetFont&) const = default;
};

enum class HAlign { general, left, centre, right };
enum class VAlign { top, centre, bottom, distributed };

// A border line: thin is the continuous line of a form field or a grid cell, medium the heavier
// outer edge of a table.
enum class SheetLine { none, thin, medium };

struct SheetBorders {
    SheetLine left = SheetLine::none;
    SheetLine top = SheetLine::none;
    SheetLine bottom = SheetLine::none;
    SheetLine right = SheetLine::none;
    SheetLine diagonalDown = SheetLine::none; // from the top left to the bottom right corner
    bool operator==(const SheetBorders&) const = default;
};

struct SheetStyle {
    SheetFont font;
    HAlign hAlign = HAlign::general;
    VAlign vAlign = VAlign::bottom;
    SheetBorders borders;
    bool operator==(const SheetStyle&) const = default;
};

struct SheetCell {
    QString text;
    SheetStyle style;
    bool operator==(const SheetCell&) const = default;
};

// A picture whose top left corner sits on the top left corner of a cell.
struct SheetPicture {
    int row = 0;
    int col = 0;
    QByteArray png;
    QSize pixels; // natural size at 96 dpi
    bool operator==(const SheetPicture&) const = default;
};

// Margins in points, as page set-up dialogs give them.
struct SheetPage {
    double top = 54;
    double bottom = 54;
    double left = 50.4;
    double right = 50.4;
    double header = 21.6;
    double footer = 21.6;
    int zoom = 100; // percent
    bool operator==(const SheetPage&) const = default;
};

class ReportSheet {
public:
    QString name = QStringLiteral("sheet1");
    // The style of every cell not listed in `cells`.
    SheetStyle defaultStyle;
    double defaultColumnWidth = 8.43; // characters of the default font's digits
    double defaultRowHeight = 12.75;  // points
    std::map<int, double> columnWidths;
    std::map<int, double> rowHeights;
    std::map<std::pair<int, int>, SheetCell> cells;
    std::vector<SheetRange> merges;
    std::vector<SheetPicture> pictures;
    SheetPage page;

    // The cell at (row, col), created with the default style when it is not there yet.
    SheetCell& cell(int row, int col);
    // The cell as it reads: its own entry, or an empty cell of the default style.
    SheetCell cellAt(int row, int col) const;
    QString text(int row, int col) const { return cellAt(row, col).text; }

    double columnWidth(int col) const;
    double rowHeight(int row) const;
    // The merge that covers the cell, if any.
    std::optional<SheetRange> mergeAt(int row, int col) const;
    // The last row and column any cell, merge or picture reaches (-1 for an empty sheet).
    int lastRow() const;
    int lastCol() const;
};

} // namespace kz
