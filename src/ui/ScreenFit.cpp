/*
 * Fits windows to the screen: fitted cuts a frame to the available area and shifts it on, place
 * runs a window's frame through fitted and takes the frame off again, and scrolling wraps content
 * in a frameless scroll area.
 */
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace kz::ScreenFit {

QRect fitted(QRect wanted, const QRect& available)
{
    wanted.setWidth(std::min(wanted.width(), available.width()));
    wanted.setHeight(std::min(wanted.height(), available.height()));
    // The upper bound is the last left edge that keeps the frame inside, and cutting the width
    // first keeps it at or above left: width 1000 at x 500 on 0..1279 moves to 280.
    const int x = std::clamp(wanted.x(), available.left(), available.right() - wanted.width() + 1);
    const int y = std::clamp(wanted.y(), available.top(), available.bottom() - wanted.height() + 1);
    wanted.moveTo(x, y);
    return wanted;
}

void place(QWidget& window, QSize size, QPoint at)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A shown window's frame is measured; a hidden one gets the fixed allowance.
    const QSize frame =
        window.isVisible() ? window.frameGeometry().size() - window.size() : frameAllowance;
    const QPoint corner = at.isNull() ? window.frameGeometry().topLeft() : at;
    const QRect frameRect = fitted(QRect(corner, size + frame), screen->availableGeometry());
    window.resize(frameRect.size() - frame);
    window.move(frameRect.topLeft());
}

QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // A content named "settings" gives "settingsScroll".
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace kz::ScreenFit
