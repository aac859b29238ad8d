// A label shown through setSteadyText inside a tab page: a new text of about the same width
// must not make the tab widget lay out (and so repaint) its whole page, and a text that needs
// more room must still get it.
#include "ui/SteadyText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using kz::setSteadyText;

namespace {

// Counts the layout requests that reach the tab widget.
class LayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

} // namespace

class SteadyTextTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTabWidget> tabs;
    QLabel* clock = nullptr;
    LayoutRequests requests;

    // Layout requests travel up one level per pass of the event loop.
    void settle()
    {
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        tabs = std::make_unique<QTabWidget>();
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->addWidget(new QLabel(QStringLiteral("Refrigeration System Clock")));
        clock = new QLabel;
        row->addWidget(clock);
        row->addStretch();
        tabs->addTab(page, QStringLiteral("Operation"));
        tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(tabs.get()));
        setSteadyText(clock, QStringLiteral("00:00:00"));
        settle();
        tabs->installEventFilter(&requests);
        requests.count = 0;
    }
    void cleanup() { tabs.reset(); }

    void aTickingClockLeavesThePageLayoutAlone()
    {
        for (int second = 1; second < 30; ++second) {
            setSteadyText(clock, QStringLiteral("00:00:%1").arg(second, 2, 10, QLatin1Char('0')));
            settle();
        }
        QCOMPARE(clock->text(), QStringLiteral("00:00:29"));
        QCOMPARE(requests.count, 0);
    }

    void aLongerTextGetsItsRoom()
    {
        const QString longer = QStringLiteral("1234:00:00 (compressor hours)");
        setSteadyText(clock, longer);
        settle();
        QCOMPARE(clock->text(), longer);
        QVERIFY(clock->width() >= clock->sizeHint().width());
        // and gives it back when the text is short again
        setSteadyText(clock, QStringLiteral("00:00:01"));
        settle();
        QCOMPARE(clock->width(), clock->sizeHint().width());
    }
};

QTEST_MAIN(SteadyTextTest)
#include "SteadyTextTest.moc"
