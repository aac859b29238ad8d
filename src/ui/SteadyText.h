#pragma once

#include <QString>

class QLabel;

namespace kz {

// For a label whose text changes every second or every frame (a clock, the health line). A new
// text on a plain label asks every enclosing layout up to the window to work out its room again,
// and a tab widget answers that by repainting its whole page: at one text a second that was most
// of what the window did while idle. The label is held at a fixed size instead, so a new text
// repaints only the label; the size follows the text only when the text no longer fits or
// leaves clearly too much room (a couple of characters either way is absorbed).
void setSteadyText(QLabel* label, const QString& text);

} // namespace kz
