#include "report/SheetUnits.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

// Advance of the digits in font units per em (they share one width in these fonts).
struct DigitAdvance {
    const char16_t* family;
    double perEm;
};

// Metric-compatible substitutes share the advance of the font they stand in for.
constexpr DigitAdvance digitAdvances[] = {
    {u"arial", 1139.0 / 2048},           {u"helvetica", 1139.0 / 2048},
    {u"liberation sans", 1139.0 / 2048}, {u"arimo", 1139.0 / 2048},
    {u"calibri", 1038.0 / 2048},         {u"carlito", 1038.0 / 2048},
    {u"times new roman", 1024.0 / 2048}, {u"liberation serif", 1024.0 / 2048},
    {u"courier new", 1229.0 / 2048},     {u"liberation mono", 1229.0 / 2048},
    {u"tahoma", 1118.0 / 2048},          {u"verdana", 1302.0 / 2048},
};

double digitAdvancePerEm(const QString& family)
{
    const QString key = family.trimmed().toLower();
    for (const DigitAdvance& entry : digitAdvances) {
        if (key == QStringView(entry.family))
            return entry.perEm;
    }
    return digitAdvances[0].perEm;
}

} // namespace

int SheetUnits::maxDigitWidth(const SheetFont& font)
{
    const double size = font.size > 0 && std::isfinite(font.size) ? std::min(font.size, 409.0) : 10;
    const double pixelsPerEm = size / pointsPerPixel;
    return std::max(1, static_cast<int>(std::lround(digitAdvancePerEm(font.name) * pixelsPerEm)));
}

int SheetUnits::columnPixels(double characters, int digitWidth)
{
    if (!(characters > 0) || !std::isfinite(characters))
        return 0;
    characters = std::min(characters, 255.0);
    // What a file stores for that many characters, truncated to 1/256 as the programs store
    // it, then back to whole pixels: the round trip the programs make when they draw a column.
    const double fileWidth =
        std::trunc((characters * digitWidth + columnPadding) / digitWidth * 256) / 256;
    return static_cast<int>(
        std::trunc((256 * fileWidth + std::trunc(128.0 / digitWidth)) / 256 * digitWidth));
}

double SheetUnits::charactersFromFileWidth(double fileWidth, int digitWidth)
{
    if (!(fileWidth > 0) || !std::isfinite(fileWidth))
        return 0;
    fileWidth = std::min(fileWidth, 256.0);
    const double pixels =
        std::trunc((256 * fileWidth + std::trunc(128.0 / digitWidth)) / 256 * digitWidth);
    if (pixels <= columnPadding)
        return 0;
    return std::trunc((pixels - columnPadding) / digitWidth * 100 + 0.5) / 100;
}

double SheetUnits::charactersFromBaseWidth(double baseWidth, int digitWidth)
{
    if (!(baseWidth > 0) || !std::isfinite(baseWidth))
        return 0;
    baseWidth = std::min(baseWidth, 255.0);
    const double pixels = std::ceil((baseWidth * digitWidth + columnPadding) / 8) * 8;
    return std::trunc((pixels - columnPadding) / digitWidth * 100 + 0.5) / 100;
}

} // namespace kz
