/*
 * Maps each display colour to a real colour and writes it into a widget's palette: Base for text
 * boxes, Window and WindowText for labels, Text and WindowText for a text colour alone. Each
 * setter first compares the wanted colours with the palette and returns without setting it when
 * they already match.
 */
#include "ui/DisplayColours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kz {

QColor toQColor(DisplayColour colour)
{
    switch (colour) {
    case DisplayColour::ButtonFace:
        // Read from the application palette at each call, so it follows a palette change.
        return QApplication::palette().color(QPalette::Button);
    case DisplayColour::Black:
        return QColor(0, 0, 0);
    case DisplayColour::White:
        return QColor(255, 255, 255);
    case DisplayColour::Green:
        return QColor(0, 255, 0);
    case DisplayColour::Red:
        return QColor(255, 0, 0);
    case DisplayColour::Yellow:
        return QColor(255, 255, 0);
    case DisplayColour::Idle:
        return QColor(224, 224, 224);
    case DisplayColour::LampOff:
        return QColor(255, 128, 128);
    }
    // Reached only by a value outside the enum; it gives an invalid colour.
    return {};
}

void setBoxColours(QWidget* box, DisplayColour background)
{
    QPalette palette = box->palette();
    const QColor colour = toQColor(background);
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

void setLabelColours(QWidget* label, DisplayColour background, DisplayColour text)
{
    QPalette palette = label->palette();
    const QColor back = toQColor(background);
    const QColor fore = toQColor(text);
    // Fill is part of the check: a label with matching colours but no fill does not draw its
    // Window colour, so it is still set.
    if (label->autoFillBackground() && palette.color(QPalette::Window) == back &&
        palette.color(QPalette::WindowText) == fore)
        return;
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    label->setAutoFillBackground(true);
    label->setPalette(palette);
}

void setTextColour(QWidget* widget, DisplayColour text)
{
    setTextColour(widget, toQColor(text));
}

void setTextColour(QWidget* widget, const QColor& text)
{
    // Hover colours are set on every pointer move; an unchanged palette costs no repaint.
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Text) == text && palette.color(QPalette::WindowText) == text)
        return;
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

} // namespace kz
