#pragma once

#include "ui/ElidingLabel.h"

namespace kz {

// A label that reports the mouse: presses with their button and modifiers, clicks, double
// clicks and the pointer moving over it. The old window labels had these events; Qt's has not.
// Its caption ends in "…" where it does not fit, as every one-line caption does.
class ClickableLabel : public ElidingLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void released(Qt::MouseButton button);
    void clicked();
    void doubleClicked();
    void pointerMoved(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressedInside = false;
};

} // namespace kz
