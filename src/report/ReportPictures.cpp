/*
 * Loads the report's two pictures from the Qt resources and reads a PNG's pixel size and
 * resolution straight from its header bytes, without decoding the image. pngSize checks the
 * signature and header chunk; pngDpi relies on that check before walking the chunks that follow.
 */
#include "report/ReportPictures.h"

#include <QFile>

namespace kz {

namespace {

// An empty array when the resource cannot be opened; the layout's addPicture then places no
// picture.
QByteArray resource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The caller keeps four bytes from at inside the array; pngSize's length check covers offsets 16
// and 20.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

constexpr qsizetype signatureLength = 8;
constexpr double screenDpi = 96;
constexpr double metresPerInch = 0.0254;

} // namespace

QByteArray ReportPictures::logoPng()
{
    return resource(":/report/logo.png");
}

QByteArray ReportPictures::unitPng()
{
    return resource(":/report/unit.png");
}

std::optional<QSize> ReportPictures::pngSize(const QByteArray& png)
{
    // The signature, then the header chunk first of all: length 13, "IHDR", width, height.
    static const QByteArray start = QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR");
    // Eight signature bytes, then the header chunk's length, type, width and height at four bytes
    // each.
    constexpr qsizetype headerEnd = 24;
    if (png.size() < headerEnd || !png.startsWith(start))
        return std::nullopt;
    const quint32 width = bigEndian32(png, 16);
    const quint32 height = bigEndian32(png, 20);
    // Both values must fit a positive int for the cast to QSize.
    constexpr quint32 largest = 0x7fffffff;
    if (width == 0 || height == 0 || width > largest || height > largest)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QSizeF ReportPictures::pngDpi(const QByteArray& png)
{
    const QSizeF unknown(screenDpi, screenDpi);
    if (!pngSize(png))
        return unknown;
    // Chunks: length, type, data, checksum. The physical size comes before the image data.
    constexpr qsizetype chunkFrame = 12;
    // Walks the chunks in order while a whole length, type and checksum frame still fits.
    for (qsizetype at = signatureLength; at + chunkFrame <= png.size();) {
        const quint32 length = bigEndian32(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        // A length running past the end stops the walk, so the next offset never leaves the array.
        if (type == "IDAT" || type == "IEND" || length > quint64(png.size() - at - chunkFrame))
            break;
        constexpr quint32 physLength = 9;
        constexpr char perMetre = 1;
        // The chunk's data holds x and y per unit, then a unit byte at data offset 8; only
        // per-metre values convert to inches.
        if (type == "pHYs" && length == physLength && png[at + 16] == perMetre) {
            const quint32 x = bigEndian32(png, at + 8);
            const quint32 y = bigEndian32(png, at + 12);
            if (x == 0 || y == 0)
                break;
            // For example 3780 per metre times 0.0254 gives 96.012 dpi.
            return {x * metresPerInch, y * metresPerInch};
        }
        // Skips this chunk's data and frame to the next chunk's length.
        at += chunkFrame + static_cast<qsizetype>(length);
    }
    return unknown;
}

} // namespace kz
