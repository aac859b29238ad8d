#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kz {

// ImageList1: the pictures the windows use, by key ("yes", "error", "logo"), drawn from the
// SVG files under :/pictures/.
namespace ImageList {

QIcon icon(const QString& key);
QPixmap pixmap(const QString& key, const QSize& size);
bool contains(const QString& key);

} // namespace ImageList
} // namespace kz
