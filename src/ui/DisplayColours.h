#pragma once

#include "ui/DisplayColour.h"

#include <QColor>

class QWidget;

namespace kz {

// The real colour of a display colour. ButtonFace is the application palette's button colour.
QColor toQColor(DisplayColour colour);

// Text boxes take the colour as their base (the field), labels and lamps as their window
// background; the text colour is set as well when given.
void setBoxColours(QWidget* box, DisplayColour background);
void setLabelColours(QWidget* label, DisplayColour background, DisplayColour text);
void setTextColour(QWidget* widget, DisplayColour text);
void setTextColour(QWidget* widget, const QColor& text);

} // namespace kz
