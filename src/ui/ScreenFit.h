#pragma once

#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace kz {

// One rule for every window: it opens at its design size where the screen's available area holds
// it, and otherwise as large as that area allows, its content scrolling, so that nothing lies off
// the screen and every control can be reached. Windows stay resizable and can be maximised.
namespace ScreenFit {

// What a window's title bar and borders add before the platform has told us: a window that is
// not shown yet has no frame to measure.
inline constexpr QSize frameAllowance(8, 32);

// The frame `wanted` (title bar and borders included) cut to `available` and moved onto it as
// little as needed.
QRect fitted(QRect wanted, const QRect& available);

// Resizes and moves a top-level window so that its frame lies on the available area of its
// screen, at `size` (the window without its frame) where it fits. `at` is where the frame's
// top-left corner is wanted; a null point keeps the window where it is.
void place(QWidget& window, QSize size, QPoint at = {});

// The content of a window laid out for its design size: shown whole where there is room, and
// scrolling where the window is smaller. The content never shrinks below its minimum size.
QScrollArea* scrolling(QWidget* content, QWidget* parent = nullptr);

} // namespace ScreenFit

} // namespace kz
