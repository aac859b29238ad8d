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
class SheetRenderer {
public:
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
