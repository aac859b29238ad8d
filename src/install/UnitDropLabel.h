#pragma once

#include "ui/ClickableLabel.h"

namespace kz {

// A position's picture imgIndoorUnit(p) or caption lblUnit(p): both take a dragged unit type
// and both empty the position on a double-click. The installation tab decides what follows.
class UnitDropLabel : public ClickableLabel {
    Q_OBJECT
public:
    explicit UnitDropLabel(const QString& text = {}, QWidget* parent = nullptr);

    // 0 = no border, 1 = single line.
    int borderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int style);

signals:
    void typeDropped(int type);
    void dragMovedOver();
    void dragLeft();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace kz
