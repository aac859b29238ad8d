#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// One-colour pictures as a workbook holds them. A palette image keeps even a picture of 16
// megapixels at a byte a pixel while it is made, and a few kilobytes as a PNG file.
namespace kz::test {

inline QByteArray plainPicture(QSize size, QColor colour, const char* format = "PNG")
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({colour.rgb()});
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace kz::test
