/*
 * Builds a row holding the caption and a clock label, shows times through setSteadyText, and turns
 * presses on the clock into clockPressed, carrying this row's clock index.
 */
#include "ui/SystemClockRow.h"

#include "ui/ClickableLabel.h"
#include "ui/NamedLabel.h"
#include "ui/SteadyText.h"

#include <QHBoxLayout>

namespace kz {

SystemClockRow::SystemClockRow(int clockIndex, int captionIndex, QWidget* parent)
    : QWidget(parent), index(clockIndex)
{
    row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A long caption ends in "…"; the clock itself is never cut.
    row->addWidget(namedCaption(QStringLiteral("lblOutdoorDisp_%1").arg(captionIndex),
                                QStringLiteral("Refrigeration System Clock"), this));
    // The placeholder text sets the clock's first fixed size before any time arrives.
    clock = new ClickableLabel(QStringLiteral("00:00:00"), this);
    clock->setObjectName(QStringLiteral("lblSysTemClock_%1").arg(clockIndex));
    // A Fixed horizontal policy keeps the clock at its own width, so only the caption is shortened
    // when room is short.
    clock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(clock);
    connect(clock, &ClickableLabel::pressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers, QPoint) {
                emit clockPressed(index, modifiers);
            });
}

void SystemClockRow::showTime(const QString& text)
{
    setSteadyText(clock, text);
}

} // namespace kz
