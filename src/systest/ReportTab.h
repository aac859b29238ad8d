#pragma once

#include <QWidget>

class QLabel;

namespace kz {

class SystemClockRow;

// Tab 2: the test report. So far it shows the test conclusion and the compressor clock.
class ReportTab : public QWidget {
    Q_OBJECT
public:
    explicit ReportTab(QWidget* parent = nullptr);

    void clearConclusion();

public slots:
    void showClock(const QString& compressor);

signals:
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

private:
    QLabel* lblOperationConlusion_1;
    SystemClockRow* clockRow;
};

} // namespace kz
