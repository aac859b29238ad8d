// Tab 0 through its controls: the start-up fill, the outdoor choice, drops carried by real drag
// events, emptying, the language switch and "Selection OK".
#include "ControlPlaces.h"

#include "install/InstallationTab.h"
#include "install/UnitDropLabel.h"
#include "install/UnitTypePicture.h"
#include "lang/LanguageTables.h"
#include "ui/ElidingLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace kz;

namespace {

// The text for TabInstallation entry 21. An empty position shows it as the only entry of its list.
const QString noIndoor = QStringLiteral("No Indoor Unit");
// The text for entry 20 in selectionOkShowsTheCheck. It contains "135", and after a press over the
// limit the test expects the label to end "within 167%." instead.
const QString warning = QStringLiteral("Indoor capacity is much higher than outdoor capacity. "
                                       "Match ratio should be better within 135%.");
// A caption far wider than any place on the tab. It is used doubled for labels and on its own as
// the no-indoor text.
const QString tooLong = QStringLiteral("A caption that a translator made far too long for the "
                                       "place the window has for it, twice over");
// About the size the tab has in the main window.
const QSize tabSize(1000, 630);

// Returns every item text of the combo box in list order.
QStringList entries(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// The tables object lives for the whole run, with entries 22–25 set once. The plan, the tab and
// the status spy are rebuilt in init for every test. Entries 20 and 21 are changed by some tests
// and are put back in init.
class InstallationTabTest : public QObject {
    Q_OBJECT

private:
    LanguageTables tables;
    // The tab is built on this plan, so a fresh plan is made before each new tab.
    std::unique_ptr<PlannedSystem> plan;
    std::unique_ptr<InstallationTab> tab;
    // Records every statusText emission. lastStatus reads the first argument of the latest one, or
    // returns empty if there was none.
    std::unique_ptr<QSignalSpy> status;

    // Logs a warning and returns null when no child has that name, so a renamed control shows up
    // by name in the output.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = tab->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    QComboBox* units(int p) { return child<QComboBox>(QStringLiteral("cmbUnits_%1").arg(p)); }
    QLabel* warningLabel() { return child<QLabel>(QStringLiteral("lblInstlInfo")); }
    QTextEdit* summary() { return child<QTextEdit>(QStringLiteral("txtInstallInfo")); }
    QString lastStatus() { return status->isEmpty() ? QString() : status->last()[0].toString(); }
    // A position counts as shown only if none of its four controls has been hidden explicitly.
    bool positionShown(int p)
    {
        for (const char* name : {"lblUnit_%1", "imgIndoorUnit_%1", "lblNoIndoor_%1", "cmbUnits_%1"})
            if (child(QString::fromLatin1(name).arg(p))->isHidden())
                return false;
        return true;
    }

    // Every control whose place the engineer relies on: the drag sources, the outdoor unit, the
    // summary and the four controls of every position.
    QStringList placedControls()
    {
        // The outdoor list, the summary and the OK button, then the picture and caption of each of
        // the six unit types, then four controls for each of positions 1 to 5.
        QStringList names{"imgOutdoorUnit", "cmbUnits_0", "txtInstallInfo", "cmdSelOK"};
        for (int t = 1; t <= 6; ++t)
            names << QStringLiteral("imgPicture_%1").arg(t)
                  << QStringLiteral("lblUnitType_%1").arg(t);
        for (int p = 1; p <= 5; ++p)
            for (const char* name :
                 {"lblUnit_%1", "imgIndoorUnit_%1", "lblNoIndoor_%1", "cmbUnits_%1"})
                names << QString::fromLatin1(name).arg(p);
        return names;
    }
    // places and moved pass this list to test::places and test::moved. An empty join of
    // moved(before) is how the tests say that nothing moved.
    QMap<QString, QRect> places() { return test::places(tab.get(), placedControls()); }
    QStringList moved(const QMap<QString, QRect>& before) { return test::moved(tab.get(), before); }

    // What a drag from imgPicture(type) delivers to a target: enter, a move, then the drop.
    void dragAndDrop(QWidget* target, const QByteArray& format, const QByteArray& payload)
    {
        QMimeData data;
        data.setData(QString::fromLatin1(format), payload);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused enter gets no move and no drop, as with a real drag.
        if (!enter.isAccepted())
            return;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void dropType(const QString& targetName, int type)
    {
        // The payload is the unit type written as decimal text.
        dragAndDrop(child(targetName), UnitTypePicture::mimeType.toLatin1(),
                    QByteArray::number(type));
    }

private slots:
    void initTestCase()
    {
        // Captions for the outdoor and indoor lines and the two ratio lines of the summary.
        tables.setText(LanguageSection::TabInstallation, 21, noIndoor);
        tables.setText(LanguageSection::TabInstallation, 22, QStringLiteral("Outdoor Unit"));
        tables.setText(LanguageSection::TabInstallation, 23, QStringLiteral("Indoor Unit"));
        tables.setText(LanguageSection::TabInstallation, 24, QStringLiteral("Match Ratio"));
        tables.setText(LanguageSection::TabInstallation, 25, QStringLiteral("Recommended Ratio"));
    }

    void init()
    {
        // Entry 20 starts each test empty, and entry 21 goes back to noIndoor after tests that set
        // it to tooLong or Chinese text.
        tables.setText(LanguageSection::TabInstallation, 20, QString());
        tables.setText(LanguageSection::TabInstallation, 21, noIndoor);
        plan = std::make_unique<PlannedSystem>();
        tab = std::make_unique<InstallationTab>(*plan, tables);
        status = std::make_unique<QSignalSpy>(tab.get(), &InstallationTab::statusText);
        // The fill runs before the first show, and its status is the first thing the spy catches.
        tab->initialFill();
        // Every layout check runs at the fixed size the tab has in the main window.
        tab->setFixedSize(tabSize);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    }

    void startUpOffersTheLargestSystemEmpty()
    {
        // Six outdoor models are offered, and the last and largest is selected at start.
        QCOMPARE(units(0)->currentText(), QStringLiteral("MO36-K4-OT"));
        QCOMPARE(units(0)->count(), 6);
        for (int p = 1; p <= 5; ++p) {
            QVERIFY(positionShown(p));
            QCOMPARE(entries(units(p)), QStringList{noIndoor});
            QCOMPARE(units(p)->currentIndex(), 0);
        }
        QCOMPARE(tab->outdoorPicture(), QStringLiteral("Outdoor28"));
        QCOMPARE(lastStatus(), QStringLiteral("Select indoor unit"));
        QVERIFY(child(QStringLiteral("lblInstlInfo"))->isHidden());
    }

    void outdoorChoiceShowsItsPositions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("unitD");
        QTest::addColumn<bool>("unitE");
        QTest::addColumn<QString>("picture");
        QTest::newRow("MO18") << 0 << false << false << "Outdoor18";
        QTest::newRow("MO22") << 1 << false << false << "Outdoor18";
        QTest::newRow("MO25") << 2 << true << false << "Outdoor25";
        QTest::newRow("MO28") << 3 << true << false << "Outdoor28";
        QTest::newRow("MO34") << 4 << true << false << "Outdoor28";
        QTest::newRow("MO36 again") << 5 << true << true << "Outdoor28";
    }
    void outdoorChoiceShowsItsPositions()
    {
        QFETCH(int, index);
        QFETCH(bool, unitD);
        QFETCH(bool, unitE);
        QFETCH(QString, picture);
        // Index 5 is already selected after the start-up fill, so selecting it again would not be
        // a change. Switching to 0 first makes the row test a real choice.
        if (index == 5)
            units(0)->setCurrentIndex(0); // so that choosing the largest one is a change
        units(0)->setCurrentIndex(index);
        // Positions 1 to 3 are shown for every model. D appears from index 2 and E only at index
        // 5.
        for (int p = 1; p <= 3; ++p)
            QVERIFY(positionShown(p));
        QCOMPARE(positionShown(4), unitD);
        QCOMPARE(positionShown(5), unitE);
        QCOMPARE(tab->outdoorPicture(), picture);
        QCOMPARE(lastStatus(), QStringLiteral("Select outdoor unit"));
    }

    void smallerOutdoorModelLeavesThePositionsInPlace_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index <= 4; ++index)
            QTest::newRow(qPrintable(QStringLiteral("outdoor %1").arg(index))) << index;
    }
    void smallerOutdoorModelLeavesThePositionsInPlace()
    {
        QFETCH(int, index);
        // A unit is placed on position 2 before the snapshot, so a filled position is among the
        // controls checked for movement.
        dropType(QStringLiteral("imgIndoorUnit_2"), 3);
        const QMap<QString, QRect> before = places();
        units(0)->setCurrentIndex(index);
        QVERIFY(!positionShown(5));
        // Hidden positions keep their slots: nothing the engineer drops on moves.
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
        // Going back to the largest model shows E again in the same place.
        units(0)->setCurrentIndex(5);
        QVERIFY(positionShown(5));
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
    }

    void longCaptionLeavesItsNeighboursInPlace_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("elided");
        QTest::newRow("position caption") << "lblUnit_2" << true;
        QTest::newRow("no-indoor link") << "lblNoIndoor_3" << true;
        QTest::newRow("unit type") << "lblUnitType_2" << true;
        // The drag hint wraps instead of eliding, so it gets no tooltip.
        QTest::newRow("selection hint") << "lblOutdoorDisp_52" << true;
        QTest::newRow("drag hint, wrapped") << "lblOutdoorDisp_53" << false;
    }
    void longCaptionLeavesItsNeighboursInPlace()
    {
        QFETCH(QString, caption);
        QFETCH(bool, elided);
        const QMap<QString, QRect> before = places();
        auto* label = child<QLabel>(caption);
        // As a language file sets it.
        label->setText(tooLong + QLatin1Char(' ') + tooLong);
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
        // The repaint happens before isElided is read.
        label->repaint();
        auto* eliding = qobject_cast<ElidingLabel*>(label);
        // A label that is not an ElidingLabel counts as not elided.
        QCOMPARE(eliding && eliding->isElided(), elided);
        // The tooltip carries the full text only while the text is cut short.
        QCOMPARE(label->toolTip(), elided ? label->text() : QString());
    }

    void longNoIndoorTextLeavesThePositionsInPlace()
    {
        const QMap<QString, QRect> before = places();
        // The long text reaches the lists only once languageApplied runs. Position 4 then shows
        // it, and nothing moves.
        tables.setText(LanguageSection::TabInstallation, 21, tooLong);
        tab->languageApplied();
        QCOMPARE(units(4)->currentText(), tooLong);
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
    }

    void dropOnPictureOrCaption_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("picture") << "imgIndoorUnit_2";
        QTest::newRow("caption") << "lblUnit_2";
    }
    void dropOnPictureOrCaption()
    {
        QFETCH(QString, target);
        // Type 3 offers four CS models with the first one selected. It also sets the Cassette
        // picture and border style 1.
        dropType(target, 3);
        QCOMPARE(entries(units(2)),
                 (QStringList{"CS09-K4-IN", "CS12-K4-IN", "CS14-K4-IN", "CS18-K4-IN"}));
        QCOMPARE(units(2)->currentText(), QStringLiteral("CS09-K4-IN"));
        QCOMPARE(tab->indoorPicture(2), QStringLiteral("Cassette"));
        QCOMPARE(child<UnitDropLabel>(QStringLiteral("imgIndoorUnit_2"))->borderStyle(), 1);
        QCOMPARE(lastStatus(), QStringLiteral("Select indoor unit"));

        // Another type on the same position replaces the list.
        dropType(target, 6);
        QCOMPARE(entries(units(2)), (QStringList{"CN09-K4-IN", "CN12-K4-IN"}));
        QCOMPARE(tab->indoorPicture(2), QStringLiteral("Console"));
        QCOMPARE(entries(units(1)), QStringList{noIndoor});
    }

    void foreignDragsAreRefused()
    {
        // Type 1 fills position 1 with WV07-K4-IN. The three drags after it must leave that unit
        // and its picture as they are.
        dropType(QStringLiteral("imgIndoorUnit_1"), 1);
        QWidget* target = child(QStringLiteral("imgIndoorUnit_1"));
        // Three drags that must be refused: a plain-text drag, a type number 7 beyond the six
        // picture types, and a payload that is no number.
        dragAndDrop(target, "text/plain", "CS18-K4-IN");
        dragAndDrop(target, UnitTypePicture::mimeType.toLatin1(), "7");
        dragAndDrop(target, UnitTypePicture::mimeType.toLatin1(), "x");
        QCOMPARE(units(1)->currentText(), QStringLiteral("WV07-K4-IN"));
        QCOMPARE(tab->indoorPicture(1), QStringLiteral("WallV"));
    }

    void borderBlinksWhileDraggingOver()
    {
        auto* picture = child<UnitDropLabel>(QStringLiteral("imgIndoorUnit_3"));
        QMimeData data;
        // The data format is set straight from mimeType here, without going through dropType.
        data.setData(UnitTypePicture::mimeType, "2");
        const QPoint at = picture->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &enter);
        QList<int> borders;
        // The border alternates with each move over the target: 1, 0, 1, then 0 on the fourth
        // move. Leaving puts it back to 1.
        for (int i = 0; i < 3; ++i) {
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(picture, &move);
            borders << picture->borderStyle();
        }
        QCOMPARE(borders, (QList<int>{1, 0, 1}));
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
        QCOMPARE(picture->borderStyle(), 0);
        QDragLeaveEvent leave;
        QApplication::sendEvent(picture, &leave);
        QCOMPARE(picture->borderStyle(), 1);
        // Only enter, moves and leave were sent, so the list stays empty.
        QCOMPARE(entries(units(3)), QStringList{noIndoor}); // nothing dropped
    }

    void emptyingAPosition_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double-click picture") << "imgIndoorUnit_4" << true;
        QTest::newRow("double-click caption") << "lblUnit_4" << true;
        QTest::newRow("click No Indoor") << "lblNoIndoor_4" << false;
    }
    void emptyingAPosition()
    {
        QFETCH(QString, control);
        QFETCH(bool, doubleClick);
        // Type 5 offers two models on position 4.
        dropType(QStringLiteral("lblUnit_4"), 5);
        QCOMPARE(units(4)->count(), 2);
        // A second round checks that emptying an empty position changes nothing and raises no
        // error.
        for (int round = 0; round < 2; ++round) { // the second time it is already empty
            QWidget* widget = child(control);
            if (doubleClick)
                QTest::mouseDClick(widget, Qt::LeftButton);
            else
                QTest::mouseClick(widget, Qt::LeftButton);
            QCOMPARE(entries(units(4)), QStringList{noIndoor});
            QCOMPARE(units(4)->currentIndex(), 0);
            QVERIFY(tab->indoorPicture(4).isEmpty());
            // Emptying also clears the position's picture.
            QVERIFY(child<QLabel>(QStringLiteral("imgIndoorUnit_4"))->pixmap().isNull());
        }
    }

    void hiddenPositionKeepsItsUnit()
    {
        // Type 4 with its third model, SD14. The smallest outdoor model then hides position 5, and
        // the largest shows it again with the same unit.
        dropType(QStringLiteral("imgIndoorUnit_5"), 4);
        units(5)->setCurrentIndex(2);
        units(0)->setCurrentIndex(0);
        QVERIFY(!positionShown(5));
        units(0)->setCurrentIndex(5);
        QVERIFY(positionShown(5));
        QCOMPARE(units(5)->currentText(), QStringLiteral("SD14-K4-IN"));
        QCOMPARE(tab->indoorPicture(5), QStringLiteral("SlimDuct"));
    }

    void languageSwitchRenamesOnlyEmptyPositions()
    {
        // Position 1 gets type 2 and its second model, WH09. The warning is shown by hand to check
        // that languageApplied hides it.
        dropType(QStringLiteral("imgIndoorUnit_1"), 2);
        units(1)->setCurrentIndex(1);
        warningLabel()->show();
        const QString chinese = QStringLiteral("无室内机");
        tables.setText(LanguageSection::TabInstallation, 21, chinese);
        tab->languageApplied();
        QCOMPARE(entries(units(1)), (QStringList{"WH07-K4-IN", "WH09-K4-IN", "WH12-K4-IN"}));
        QCOMPARE(units(1)->currentText(), QStringLiteral("WH09-K4-IN"));
        for (int p = 2; p <= 5; ++p)
            QCOMPARE(entries(units(p)), QStringList{chinese});
        QVERIFY(warningLabel()->isHidden());
        // New empties take the new text too.
        tab->emptyPosition(1);
        QCOMPARE(entries(units(1)), QStringList{chinese});
    }

    void selectionOkShowsTheCheck()
    {
        // The warning text containing "135" is set before the first press.
        tables.setText(LanguageSection::TabInstallation, 20, warning);
        units(0)->setCurrentIndex(0); // MO18-K4-OT
        // Unit A is WV07, the first type 1 model. Unit B is WV09 and unit C is CS12.
        dropType(QStringLiteral("imgIndoorUnit_1"), 1);
        dropType(QStringLiteral("imgIndoorUnit_2"), 1);
        units(2)->setCurrentIndex(1); // WV09
        dropType(QStringLiteral("imgIndoorUnit_3"), 3);
        units(3)->setCurrentIndex(1); // CS12
        QTest::mouseClick(child(QStringLiteral("cmdSelOK")), Qt::LeftButton);

        const QStringList lines = summary()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[3], QStringLiteral("Indoor Unit C: CS12-K4-IN"));
        QCOMPARE(lines[5], QStringLiteral("Match Ratio: 156%"));
        // At 156 % the summary stays black and regular, with no warning shown.
        QCOMPARE(summary()->palette().color(QPalette::Text), QColor(0, 0, 0));
        QVERIFY(!summary()->font().bold());
        QVERIFY(warningLabel()->isHidden());
        QCOMPARE(lastStatus(), QStringLiteral("Selection OK"));

        units(3)->setCurrentIndex(3); // CS18: 189 %
        QTest::mouseClick(child(QStringLiteral("cmdSelOK")), Qt::LeftButton);
        QVERIFY(summary()->toPlainText().contains(QStringLiteral("Match Ratio: 189%")));
        QCOMPARE(summary()->palette().color(QPalette::Text), QColor(255, 0, 0));
        QVERIFY(summary()->font().bold());
        QVERIFY(!warningLabel()->isHidden());
        // After this press the caption's "135" reads "167".
        QVERIFY(warningLabel()->text().endsWith(QStringLiteral("within 167%.")));
        QCOMPARE(lastStatus(), QStringLiteral("Selection OK"));

        // A warning text without "135" keeps the caption of the press before.
        tables.setText(LanguageSection::TabInstallation, 20, QStringLiteral("too much"));
        // The outdoor model switches to index 1 while the warning text, now without "135", is in
        // force. The label keeps "within 167%." from the press before and stays visible.
        units(0)->setCurrentIndex(1);
        QTest::mouseClick(child(QStringLiteral("cmdSelOK")), Qt::LeftButton);
        QVERIFY(warningLabel()->text().endsWith(QStringLiteral("within 167%.")));
        QVERIFY(!warningLabel()->isHidden());

        // Back under the limit: black, regular, no warning.
        units(3)->setCurrentIndex(0);
        units(2)->setCurrentIndex(0);
        QTest::mouseClick(child(QStringLiteral("cmdSelOK")), Qt::LeftButton);
        QVERIFY(!summary()->font().bold());
        QVERIFY(warningLabel()->isHidden());
    }
};

QTEST_MAIN(InstallationTabTest)
#include "InstallationTabTest.moc"
