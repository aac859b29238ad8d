#pragma once

#include "report/ReportSheet.h"

namespace kz {

// The units a workbook measures in and how spreadsheet programs turn them into pixels and points.
// Column widths count characters: the width of the widest digit of the default font in whole
// pixels at 96 dpi (its "maximum digit width", mdw), plus a padding of 5 pixels that every
// column carries. The number a page set-up dialog shows ("width 10") is that count of
// characters; the number stored in a file includes the padding ("10.7109375" for 10 at mdw 7).
namespace SheetUnits {

inline constexpr double pointsPerInch = 72;
inline constexpr double pixelsPerInch = 96;
inline constexpr double pointsPerPixel = pointsPerInch / pixelsPerInch;
inline constexpr double emuPerPixel = 9525;
inline constexpr int columnPadding = 5; // pixels

// The widest digit of the font in whole pixels at 96 dpi. Known families take their digit
// advance from the font's design, so that the page comes out the same whether or not the font
// is installed here (Arial 10 and Calibri 11 give 7, as on the machine that made the file);
// others are estimated with Arial's.
int maxDigitWidth(const SheetFont& font);

// The pixel width of a column `characters` wide: 0 for a hidden column (0 characters or less).
int columnPixels(double characters, int digitWidth);

// The characters of a column whose stored width is `fileWidth` (padding included), to 1/100.
double charactersFromFileWidth(double fileWidth, int digitWidth);

// The default width in characters of a sheet that only gives its base width (characters
// without padding): the pixels are rounded up to a multiple of 8, as the programs do.
double charactersFromBaseWidth(double baseWidth, int digitWidth);

} // namespace SheetUnits
} // namespace kz
