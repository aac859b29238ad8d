#pragma once

#include <QWidget>

class QHBoxLayout;

namespace kz {

class ClickableLabel;

// "Refrigeration System Clock" with its clock (lblSysTemClock_i), as three tabs show it. A press
// on the clock is reported with its modifiers: Shift on one of them is a supervisor's gesture.
class SystemClockRow : public QWidget {
    Q_OBJECT
public:
    SystemClockRow(int clockIndex, int captionIndex, QWidget* parent = nullptr);

    int clockIndex() const { return index; }
    // Further controls of the row go after the clock.
    QHBoxLayout* rowLayout() const { return row; }

public slots:
    void showTime(const QString& text);

signals:
    void clockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

private:
    int index;
    ClickableLabel* clock;
    QHBoxLayout* row;
};

} // namespace kz
