#pragma once

#include "report/ReportSheet.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace kz {

// Paints a report sheet the way the spreadsheet program prints it: one A4 portrait page, the
// sheet's margins, its zoom as the print scale, from A1 to the last row and column anything
// reaches. Print preview, printing and the PDF copy all go through paint(), so they show the
// same page.
//
// Sizes: a row is as high as its height in points, or, without one, as the default height or
// the height its largest font needs. A column is as wide as the spreadsheet programs make it:
// its width in characters times the maximum digit width of the default font (whole pixels at
// 96 dpi, SheetUnits::maxDigitWidth), plus 5 pixels of padding, a pixel being 3/4 point. Where
// the printed area at its scale is larger than the space between the margins, the page is
// shrunk to fit: the report is one page, where the spreadsheet program would start a second.
//
// Any sheet the workbook reader gives is painted in bounded time and memory: pictures as
// PagePictures bounds them, texts cut to what a page can show, and merges and the neighbours a
// text runs on into found by search. Painting reads nothing but the sheet and the painter, so it
// may run on any thread.
class SheetRenderer {
public:
    // The characters of a cell that are measured and drawn. An A4 page is 595 points wide, and
    // at 1 point, the smallest font a cell can have, hardly a letter is narrower than 0.15 point:
    // fewer than 4000 characters stand across the page at the sheet's own size.
    static constexpr qsizetype maxCellCharacters = 4096;
    // The characters of all the cells of a page together: more than eight A4 pages of 8-point
    // type hold. Where more cells have a text than it allows for at maxCellCharacters each,
    // every cell gets an equal share of it.
    static constexpr qsizetype maxPageCharacters = 100000;
    // The different characters a page draws: each costs a glyph set up in a cache or a PDF font,
    // tens of microseconds for a Chinese one. A dense A4 page of 10-point Chinese holds about
    // 3800 characters; a text is cut before a character past these.
    static constexpr qsizetype maxPageGlyphs = 4096;
    // The fonts (family, size and weight) a page sets up, the sheet's default font among them. A
    // report has a handful; setting one up costs up to a millisecond, so a text in a font past
    // these is drawn in the sheet's default font.
    static constexpr int maxPageFonts = 64;

    // A4 portrait, in points.
    static QSizeF paperSize();

    // Paints the sheet onto `paper`: the whole sheet of paper in the painter's coordinates. Any
    // painter state is restored afterwards.
    static void paint(QPainter& painter, const QRectF& paper, const ReportSheet& sheet);

    // Sets the device to one A4 portrait page with no margins of its own (a printer keeps the
    // ones it cannot print into) and paints the sheet on it. False with *error set when no
    // painter can start on the device.
    static bool paintPage(QPagedPaintDevice& device, const ReportSheet& sheet, QString* error);
};

} // namespace kz
