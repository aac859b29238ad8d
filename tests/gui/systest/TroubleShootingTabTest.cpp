// Tab 4 through its controls: the fixed texts, the frames a verdict shows and where they sit,
// and that the lines stay whole inside the main window's tab area.
#include "systest/TroubleShootingTab.h"
#include "systest/TestVerdict.h"
#include "systest/TroubleShootingLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace kz;

namespace {

// About the size the tab has in the main window.
const QSize tabSize(1000, 600);

using Layout = TroubleShootingLayout;

// Builds a verdict judged as heat only when the string is exactly "heat" and as cool for anything
// else, then clears the pass flag at each listed index of that mode's array. The other mode's
// array and unlisted indices stay as TestVerdict constructs them. testPassed is true only for an
// empty list. Example: ("cool", {1, 2, 5}) clears coolPass[1], [2] and [5] and leaves testPassed
// false.
TestVerdict failedVerdict(const QString& judged, const QList<int>& failed)
{
    TestVerdict verdict;
    const bool heat = judged == QLatin1String("heat");
    verdict.judged = heat ? TestVerdict::Judged::heat : TestVerdict::Judged::cool;
    // The indices go straight into the array, so the data rows must stay within its bounds; they
    // use indices 1 to 7.
    for (int i : failed)
        (heat ? verdict.heatPass : verdict.coolPass)[i] = false;
    verdict.testPassed = failed.isEmpty();
    return verdict;
}

} // namespace

// Each slot runs against a fresh tab that init sizes like the main window's tab area and shows,
// and that cleanup destroys, so no verdict or font carries over from one case to the next.
class TroubleShootingTabTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TroubleShootingTab> tab;

    // A missing control gives a warning with its name and a null result, so the failing QVERIFY or
    // dereference that follows can be traced to the control.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = tab->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    // Turns a frame index into its object name through Layout::Frame; the loops over 0 to
    // frameCount - 1 rely on each index naming a group box.
    QGroupBox* frame(int f) { return child<QGroupBox>(Layout::frameName(Layout::Frame(f))); }
    QWidget* shownContainer()
    {
        // Follows the layout's own choice: fraCool when it picked that container, fraHeat for any
        // other value.
        return child(tab->shownLayout().container == Layout::Container::fraCool
                         ? QStringLiteral("fraCool")
                         : QStringLiteral("fraHeat"));
    }
    // The scale of the tab's font, before any fitting to the tab's size.
    double fontScale() { return tab->fontMetrics().height() / 13.0 / 15.0; }

private slots:
    void init()
    {
        tab = std::make_unique<TroubleShootingTab>();
        tab->resize(tabSize);
        tab->show();
        // Geometry and visibility are only meaningful once the window is exposed, so every test
        // starts from a drawn tab.
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    }
    void cleanup() { tab.reset(); }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("frameName");
        QTest::addColumn<QString>("text");
        // The group boxes the labels below must sit in.
        const char* cool1 = "fraCoolReason_1";
        const char* cool2 = "fraCoolReason_2";
        const char* cool3 = "fraCoolReason_3";
        const char* heat1 = "fraHeatReason_1";
        const char* heat2 = "fraHeatReason_2";
        const char* rows[][2] = {
            {cool1, "1. Td temp. sensor is dropped down from the exchanger"},
            {cool1, "2. Outdoor ambient temperature is too low"},
            {cool1, "Td < Tc + Coolz1"},
            {cool2, "1. Tc temp. sensor is dropped down from the exchanger"},
            {cool2, "2. Lack of refrigerant"},
            {cool2, "3. Stop valve is not open"},
            {cool2, "4. Some hot part is near outdoor ambient sensor"},
            {cool2, "Tc < Tao + Coolz2"},
            {cool3, "1. Frequency is too low:"},
            {cool3, "a) Lack of refrigerant"},
            {cool3, "b) The voltage of input powersource is too low"},
            {cool3, "c) Outdoor ambient temperature is too high"},
            {cool3, "d) Outdoor fan is working abnormally"},
            {cool3, "2. Possible reason with indoor unit:  "},
            {cool3, "a) Indoor capacity is much higher than outdoor capacity"},
            {cool3, "b) The indoor unit filter is too dirty"},
            {cool3, "c) The humidity of indoor air is too high"},
            {cool3, "3. Possible reason with  pipe system:   "},
            {cool3, "a) Stop valve is not open"},
            {cool3, "b) Indoor TC1,TC2 temp. sensor is abnormal   "},
            {cool3,
             "c) PMV is abnormal. Check the wire of EEV is connected with PCB well or not  "},
            {cool3, "d) Pipe system is blocked"},
            {cool3, "Tai - AVE(Tc1,Tc2,Tm) < Coolz3"},
            {heat1, "1. Td temp. sensor is dropped down from the exchanger"},
            {heat1, "2.  Indoor capacity is much higher than outdoor capacity"},
            {heat2, "1. Frequency is too low:"},
            {heat2, "a) Lack of refrigerant"},
            {heat2, "b) The voltage of input powersource is too low"},
            {heat2, "c) Outdoor ambient temperature is too low"},
            {heat2, "2. Possible reason with indoor unit:  "},
            {heat2, "a) Indoor capacity is much higher than outdoor capacity"},
            {heat2, "3. Possible reason with  pipe system:   "},
            {heat2, "a) Stop valve is not open"},
            {heat2, "b) Indoor TC1,TC2 temp. sensor is abnormal   "},
            {heat2,
             "c) PMV is abnormal. Check the wire of EEV is connected with PCB well or not  "},
            {heat2, "d) Pipe system is blocked"},
        };
        // The data tag doubles as the label's object name: row i is tagged lblTrblShooting_i, so
        // the third row is checked against lblTrblShooting_2. Inserting or removing a row shifts
        // every later name.
        int i = 0;
        for (const auto& row : rows)
            QTest::addRow("lblTrblShooting_%d", i++) << row[0] << row[1];
    }
    void fixedTexts()
    {
        QFETCH(QString, frameName);
        QFETCH(QString, text);
        auto* label = child<QLabel>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        // With plain text, a formula line such as "Td < Tc + Coolz1" is shown as written instead
        // of having its "<" read as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->parentWidget()->objectName(), frameName);
        // The cast is only reached after the parent's name has matched the frame, so the parent is
        // one of the group boxes.
        QCOMPARE(static_cast<QGroupBox*>(label->parentWidget())->title(),
                 QStringLiteral("Diagnostic Possible Reason:"));
    }

    // Places in twips, as drawn; the tab shows them at its scale.
    void framesOfTheFailedCriteria_data()
    {
        QTest::addColumn<QString>("judged");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("shownFrames");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("cool, only b)")
            << "cool" << QList<int>{2} << "fraCool" << QStringList{"fraCoolReason_2"}
            << QList<QRect>{{60, 0, 11625, 2535}};
        // places[i] belongs to shownFrames[i], as x, y, width, height. These frames overlap: the
        // second starts at x 5580 while the first runs to 5685, and the third starts at y 2160
        // while the first two end at 2535. verifyLinesWhole therefore checks that no label lies
        // under a later frame.
        QTest::newRow("cool, a) b) and a unit")
            << "cool" << QList<int>{1, 2, 5} << "fraCool"
            << QStringList{"fraCoolReason_1", "fraCoolReason_2", "fraCoolReason_3"}
            << QList<QRect>{{60, 0, 5625, 2535}, {5580, 0, 6105, 2535}, {60, 2160, 11625, 4695}};
        QTest::newRow("cool, only units")
            << "cool" << QList<int>{3, 7} << "fraCool" << QStringList{"fraCoolReason_3"}
            << QList<QRect>{{60, 0, 11625, 4695}};
        QTest::newRow("heat, outdoor and a unit")
            << "heat" << QList<int>{1, 4} << "fraHeat"
            << QStringList{"fraHeatReason_1", "fraHeatReason_2"}
            << QList<QRect>{{60, 0, 11625, 1455}, {60, 1320, 11625, 5535}};
        QTest::newRow("heat, only a unit")
            << "heat" << QList<int>{6} << "fraHeat" << QStringList{"fraHeatReason_2"}
            << QList<QRect>{{60, 0, 11625, 5535}};
    }
    void framesOfTheFailedCriteria()
    {
        QFETCH(QString, judged);
        QFETCH(QList<int>, failed);
        QFETCH(QString, container);
        QFETCH(QStringList, shownFrames);
        QFETCH(QList<QRect>, places);
        tab->showVerdict(failedVerdict(judged, failed));
        // Only the container of the judged mode is visible; the other one must be hidden.
        for (const QString& name : {QStringLiteral("fraCool"), QStringLiteral("fraHeat")})
            QCOMPARE(child(name)->isVisible(), name == container);
        // Every frame is checked. An unlisted frame must be hidden, and a listed one must sit at
        // its twips place converted at the tab's current scale, so the data holds whatever scale
        // the tab picked.
        for (int f = 0; f < Layout::frameCount; ++f) {
            QGroupBox* box = frame(f);
            const qsizetype at = shownFrames.indexOf(box->objectName());
            QCOMPARE(box->isVisible(), at >= 0);
            if (at < 0)
                continue;
            const QRect twips = places[at];
            const Layout::Place place{twips.x(), twips.y(), twips.width(), twips.height()};
            QCOMPARE(box->geometry(), Layout::toPixels(place, tab->pixelsPerTwip()));
        }
    }

    void linesStayWholeAndUncovered_data()
    {
        QTest::addColumn<QString>("judged");
        QTest::addColumn<QList<int>>("failed");
        QTest::newRow("every cooling frame") << "cool" << QList<int>{1, 2, 3};
        QTest::newRow("first cooling frame alone") << "cool" << QList<int>{1};
        QTest::newRow("both heating frames") << "heat" << QList<int>{1, 3};
    }
    // At the tab's size in the main window the frames take the font's scale.
    void linesStayWholeAndUncovered()
    {
        QFETCH(QString, judged);
        QFETCH(QList<int>, failed);
        tab->showVerdict(failedVerdict(judged, failed));
        // At the window's own tab size no shrinking is needed, so the scale stays exactly the
        // font's.
        QCOMPARE(tab->pixelsPerTwip(), fontScale());
        verifyLinesWhole();
    }

    // A font too large for the tab: frames and lines shrink together, and the lines still fit.
    void largeFontIsScaledDownToFitTheTab()
    {
        QFont large = tab->font();
        large.setPointSize(large.pointSize() * 2);
        tab->setFont(large);
        tab->showVerdict(failedVerdict(QStringLiteral("cool"), {1, 2, 3}));
        // A strictly smaller scale shows that the tab shrank its frames rather than letting them
        // run past its edges.
        QVERIFY(tab->pixelsPerTwip() < fontScale());
        // The frame keeps its twips place; only the scale it is drawn at changes.
        QCOMPARE(frame(Layout::fraCoolReason3)->geometry(),
                 Layout::toPixels({60, 2160, 11625, 4695}, tab->pixelsPerTwip()));
        verifyLinesWhole();
    }

private:
    // The shown container lies inside the tab, and no line is cut by its frame's edge or hidden
    // under a frame lying on top.
    void verifyLinesWhole()
    {
        // Pending layout requests are flushed so label sizes reflect the new verdict and scale
        // before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* container = shownContainer();
        QVERIFY(tab->rect().contains(container->geometry()));
        for (int f = 0; f < Layout::frameCount; ++f) {
            QGroupBox* box = frame(f);
            if (!box->isVisible())
                continue;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                const QString name = label->objectName();
                // A label at least as wide as its size hint has room for its whole text.
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
                QVERIFY2(box->contentsRect().contains(label->geometry()), qPrintable(name));
                // The label's rectangle is mapped into the container, because the frames compared
                // with it are given in their parent's coordinates. That is also why only frames
                // whose parent is the container are checked.
                const QRect inContainer(label->mapTo(container, QPoint()), label->size());
                // Only frames after f are checked, as they are the ones taken to lie on top of
                // frame f.
                for (int g = f + 1; g < Layout::frameCount; ++g)
                    if (frame(g)->isVisible() && frame(g)->parentWidget() == container)
                        QVERIFY2(!inContainer.intersects(frame(g)->geometry()), qPrintable(name));
            }
        }
    }
};

QTEST_MAIN(TroubleShootingTabTest)
#include "TroubleShootingTabTest.moc"
