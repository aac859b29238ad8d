#include "ui/ImageList.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace kz::ImageList {

namespace {

QString pathOf(const QString& key)
{
    return QStringLiteral(":/pictures/%1.svg").arg(key);
}

// Kept to plain names, so that a key can never reach a resource outside the pictures.
bool isPlainKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(u'/') && !key.contains(u'\\');
}

// The picture fitted into the size with its proportions kept and centred, on a transparent
// ground, so a wide logo asked for in a square does not come out squashed.
QPixmap render(QSvgRenderer& renderer, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSizeF drawn = renderer.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = renderer.defaultSize();
    drawn.scale(size, Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0),
        drawn);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    return pixmap;
}

} // namespace

bool contains(const QString& key)
{
    return isPlainKey(key) && QFile::exists(pathOf(key));
}

QIcon icon(const QString& key)
{
    // Every tab mark change asks again; the pictures never change while the program runs.
    static QHash<QString, QIcon> drawn;
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    if (!contains(key))
        return QIcon();
    // Drawn here rather than left to an icon engine plugin, so that the tab marks show even
    // where the plugin is missing.
    QSvgRenderer renderer(pathOf(key));
    if (!renderer.isValid())
        return QIcon();
    QIcon result;
    // Tab marks are small; the two sizes cover normal and doubled pixel density, Qt scales
    // for anything else.
    for (int side : {16, 32})
        result.addPixmap(render(renderer, QSize(side, side)));
    drawn.insert(key, result);
    return result;
}

QPixmap pixmap(const QString& key, const QSize& size)
{
    if (!contains(key))
        return QPixmap();
    QSvgRenderer renderer(pathOf(key));
    if (!renderer.isValid())
        return QPixmap();
    return render(renderer, size.isEmpty() ? renderer.defaultSize() : size);
}

} // namespace kz::ImageList
