#include "install/UnitDropLabel.h"

#include "install/UnitTypePicture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace kz {

UnitDropLabel::UnitDropLabel(const QString& text, QWidget* parent) : ClickableLabel(text, parent)
{
    setAcceptDrops(true);
}

void UnitDropLabel::setBorderStyle(int style)
{
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
}

// Only unit types are taken: text or files dragged in from other programs are refused at the
// door instead of emptying a position.
void UnitDropLabel::dragEnterEvent(QDragEnterEvent* event)
{
    if (UnitTypePicture::typeOf(event->mimeData()) == 0)
        return;
    event->acceptProposedAction();
}

void UnitDropLabel::dragMoveEvent(QDragMoveEvent* event)
{
    if (UnitTypePicture::typeOf(event->mimeData()) == 0)
        return;
    event->acceptProposedAction();
    emit dragMovedOver();
}

void UnitDropLabel::dragLeaveEvent(QDragLeaveEvent*)
{
    emit dragLeft();
}

void UnitDropLabel::dropEvent(QDropEvent* event)
{
    const int type = UnitTypePicture::typeOf(event->mimeData());
    if (type == 0)
        return;
    event->acceptProposedAction();
    emit typeDropped(type);
}

} // namespace kz
