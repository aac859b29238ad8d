#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace kz {

// The two pictures of the printed report, kept as PNG files so that the report can be built
// without a picture renderer: the company logo in the top left corner and the outdoor unit beside
// the signature. They are drawn at twice the size the report gives them, for a sharp print.
namespace ReportPictures {

QByteArray logoPng();
QByteArray unitPng();

// Width and height from a PNG's header; nullopt when the bytes do not start like a PNG file.
std::optional<QSize> pngSize(const QByteArray& png);
// Dots per inch across and down from the PNG's physical size chunk; 96 when it has none, as
// spreadsheet programs take it.
QSizeF pngDpi(const QByteArray& png);

} // namespace ReportPictures
} // namespace kz
