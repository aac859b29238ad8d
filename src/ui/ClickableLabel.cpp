/*
 * Turns the label's mouse events into signals; a press notes whether the left button went down, so
 * that clicked is emitted only when a left release ends that press inside the label. Presses,
 * releases and double clicks are accepted, so they reach no parent.
 */
#include "ui/ClickableLabel.h"

#include <QMouseEvent>

namespace kz {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : ElidingLabel(text, parent)
{
    // Without tracking, move events and so pointerMoved would come only while a button is held.
    setMouseTracking(true);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    pressedInside = event->button() == Qt::LeftButton;
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A left press dragged out and released outside the rectangle gives released but no clicked.
    const bool click = pressedInside && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressedInside = false;
    emit released(event->button());
    if (click)
        emit clicked();
    event->accept();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved(event->position().toPoint());
    ElidingLabel::mouseMoveEvent(event);
}

} // namespace kz
