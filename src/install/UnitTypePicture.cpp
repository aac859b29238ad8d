/*
 * Shows the picture of one indoor unit type. A left press starts a copy drag whose data holds the
 * type as decimal text under mimeType. Drop targets call typeOf to read that type back.
 */
#include "install/UnitTypePicture.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace kz {

UnitTypePicture::UnitTypePicture(int type, const QPixmap& picture, QWidget* parent)
    : QLabel(parent), unitType(type)
{
    setObjectName(QStringLiteral("imgPicture_%1").arg(type));
    setPixmap(picture);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::OpenHandCursor);
}

int UnitTypePicture::typeOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(mimeType))
        return 0;
    bool ok = false;
    // Text that is not a whole number gives 0, the same answer as data of another format.
    const int type = QString::fromLatin1(data->data(mimeType)).toInt(&ok);
    return ok ? type : 0;
}

void UnitTypePicture::mousePressEvent(QMouseEvent* event)
{
    // The drag starts with the press, not after a move: the pictures exist only to be dragged.
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    auto* data = new QMimeData;
    data->setData(mimeType, QByteArray::number(unitType));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(pixmap());
    drag->setHotSpot(event->position().toPoint());
    // exec blocks until the drop is done or cancelled.
    drag->exec(Qt::CopyAction);
}

} // namespace kz
