/*
 * Sets a label's text and fixes its size to the new size hint only when it is not yet fixed, too
 * small, or too roomy.
 */
#include "ui/SteadyText.h"

#include <QLabel>

namespace kz {

void setSteadyText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    const QSize wanted = label->sizeHint();
    const QSize held = label->maximumSize();
    // Slack is two average characters, e.g. 14 pixels at an average width of 7.
    const int slack = 2 * label->fontMetrics().averageCharWidth();
    // Equal minimum and maximum means an earlier call fixed the size.
    const bool isHeld = label->minimumSize() == held;
    const bool fits = wanted.width() <= held.width() && wanted.height() <= held.height();
    const bool tooRoomy =
        held.width() - wanted.width() > slack || held.height() - wanted.height() > slack;
    if (!isHeld || !fits || tooRoomy)
        label->setFixedSize(wanted);
}

} // namespace kz
