/*
 * Tests for the criteria panel: its selector lists and the captions derived from them, the cooling
 * and heating frames they sit in, their layout, and the administrator-only visibility.
 * startedPanel repeats the window's start-up order of filling the lists, setting positions and
 * applying them, and most tests begin from it. Changing a selector alters no caption until
 * ApplyCriteria runs, and the Criteria it returns carries the same captions. Positions are read
 * back and saved through CriteriaFile, and a fresh panel reads them back as if at a restart.
 */
#include "systest/CriteriaPanel.h"

#include "TestFiles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kz::Criteria;
using kz::CriteriaPanel;
namespace CriteriaFile = kz::CriteriaFile;

namespace {

// The panel as the main window's set-up leaves it: lists filled, positions set, thresholds
// derived.
std::unique_ptr<CriteriaPanel> startedPanel(const CriteriaFile::Positions& positions)
{
    // The lists are filled first so that setPositions has entries to select. ApplyCriteria then
    // writes the captions from those selections.
    auto panel = std::make_unique<CriteriaPanel>();
    panel->fillLists();
    panel->setPositions(positions);
    panel->ApplyCriteria();
    return panel;
}

// Selector k is named cmbPreference_k. Caption numbers are separate from selector numbers:
// selector 0, for example, feeds caption 3.
QComboBox* selector(const QWidget& panel, int k)
{
    return panel.findChild<QComboBox*>(QStringLiteral("cmbPreference_%1").arg(k));
}

QLabel* caption(const QWidget& panel, int i)
{
    return panel.findChild<QLabel*>(QStringLiteral("lblPreference_%1").arg(i));
}

QWidget* control(const QWidget& panel, const QString& name)
{
    return panel.findChild<QWidget*>(name);
}

} // namespace

class CriteriaPanelTest : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheDefaults();
    void controlsSitInTheirFrames();
    void captionsBesideTheirSelectors_data();
    void captionsBesideTheirSelectors();
    void fitsTheRightOfTheTab();
    void applyRewritesTheCaptions_data();
    void applyRewritesTheCaptions();
    void positionsReadBackWhatWasSet();
    void twentyMinutesSurviveASaveAndARestart();
    void confirmButtonRequestsASave();
    void onlyAnAdministratorSeesTheSettings();
};

void CriteriaPanelTest::startUpShowsTheDefaults()
{
    const auto panel = std::make_unique<CriteriaPanel>();
    panel->fillLists();
    panel->setPositions(CriteriaFile::defaults);
    // The default positions must yield exactly a default-constructed Criteria.
    QCOMPARE(panel->ApplyCriteria(), Criteria{});

    // One expected text per selector, in selector order, for the default positions.
    const char* shown[] = {"5",  "5",  "7",  "7",  "7",  "7",  "7", "5",
                           "13", "13", "13", "13", "13", "15", "15"};
    for (int k = 0; k < Criteria::selectorCount; ++k) {
        QComboBox* box = selector(*panel, k);
        QVERIFY2(box, qPrintable(QString::number(k)));
        // Each list holds 31 entries, at positions 0 to 30, and cannot be edited, so only a listed
        // value can be chosen.
        QCOMPARE(box->count(), 31);
        QVERIFY(!box->isEditable());
        QCOMPARE(box->currentText(), QString::fromLatin1(shown[k]));
    }
    for (int i = 0; i < Criteria::captionCount; ++i) {
        QLabel* label = caption(*panel, i);
        QVERIFY2(label, qPrintable(QString::number(i)));
        QCOMPARE(label->text(), Criteria{}.caption(i));
    }
    // Captions carry the selector's value: selector 0 shows 5 by default, so caption 3 ends in "+
    // 5".
    QCOMPARE(caption(*panel, 3)->text(), QString::fromUtf16(u"a)Td\u2265Tc + 5"));
    QCOMPARE(caption(*panel, 4)->text(), QString::fromUtf16(u"b)Tc\u2265Ta + 5"));
    QCOMPARE(caption(*panel, 16)->text(), QString::fromUtf16(u"Td\u2265Tmave + 5"));

    // Filling again at a later start-up must not double the lists.
    panel->fillLists();
    QCOMPARE(selector(*panel, 0)->count(), 31);
}

void CriteriaPanelTest::controlsSitInTheirFrames()
{
    // The panel is built without fillLists, so the frames, selectors, captions and button must
    // already exist from construction.
    const CriteriaPanel panel;
    auto* cooling = panel.findChild<QGroupBox*>(QStringLiteral("fraPreferences_0"));
    auto* heating = panel.findChild<QGroupBox*>(QStringLiteral("fraPreferences_1"));
    QVERIFY(cooling && heating);
    QCOMPARE(cooling->title(), QStringLiteral(" 制冷试运行:"));
    QCOMPARE(heating->title(), QStringLiteral(" 制热试运行"));
    auto* ok = panel.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("确     认(&Ok)"));

    for (int k = 0; k < Criteria::selectorCount; ++k) {
        // Selectors 0 to 6 and 13 belong to the cooling frame; every other selector belongs to the
        // heating frame.
        const bool coolingSelector = k <= 6 || k == 13;
        QCOMPARE(selector(panel, k)->parentWidget(), coolingSelector ? cooling : heating);
    }
    for (int i = 0; i < Criteria::captionCount; ++i)
        QCOMPARE(caption(panel, i)->parentWidget(),
                 Criteria::captionFrame(i) == Criteria::coolingFrame ? cooling : heating);
}

void CriteriaPanelTest::captionsBesideTheirSelectors_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("selector");
    QTest::addColumn<bool>("before");

    // Each row pairs a caption with the selector on its row, and before tells whether the caption
    // sits to the left. For example, caption 1 sits left of selector 13 and caption 0 sits right
    // of it.
    const struct {
        int label;
        int selector;
        bool before;
    } rows[] = {
        {1, 13, true},  {0, 13, false},  {3, 0, true},    {4, 1, true},    {11, 2, true},
        {6, 2, false},  {7, 3, false},   {8, 4, false},   {9, 5, false},   {10, 6, false},
        {14, 14, true}, {13, 14, false}, {16, 7, true},   {23, 8, true},   {18, 8, false},
        {19, 9, false}, {20, 10, false}, {21, 11, false}, {22, 12, false},
    };
    for (const auto& row : rows)
        QTest::addRow("lblPreference_%d", row.label) << row.label << row.selector << row.before;
}

void CriteriaPanelTest::captionsBesideTheirSelectors()
{
    QFETCH(int, label);
    QFETCH(int, selector);
    QFETCH(bool, before);

    const auto panel = startedPanel(CriteriaFile::defaults);
    // Administrator visibility is switched on because the frames are hidden otherwise. The panel
    // is sized to the 430 by 600 space the tab leaves.
    panel->setAdminVisible(true);
    panel->resize(430, 600);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));

    const QRect text = caption(*panel, label)->geometry();
    const QRect box = ::selector(*panel, selector)->geometry();
    // Counts as the same row when the caption's vertical centre lies between the selector's top
    // and bottom edges.
    QVERIFY2(text.center().y() >= box.top() && text.center().y() <= box.bottom(),
             "not on the selector's row");
    if (before)
        QVERIFY(text.right() < box.left());
    else
        QVERIFY(text.left() > box.right());
}

void CriteriaPanelTest::fitsTheRightOfTheTab()
{
    // Tab 3 leaves about 430 by 600 pixels beside the abbreviation frames.
    const auto panel = startedPanel(CriteriaFile::defaults);
    panel->setAdminVisible(true);
    // With everything shown, the panel's minimum size must fit the tab's space. The failure text
    // prints the size that was actually needed.
    const QSize needed = panel->minimumSizeHint();
    QVERIFY2(needed.width() <= 430, qPrintable(QString::number(needed.width())));
    QVERIFY2(needed.height() <= 600, qPrintable(QString::number(needed.height())));
}

void CriteriaPanelTest::applyRewritesTheCaptions_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("caption");

    // Each row sets one selector and names the single caption that must change. Selector 0 set to
    // 35 gives caption 3 "a)Td≥Tc + 35". The spacing after the comma differs between rows and is
    // compared exactly.
    QTest::newRow("Coolz1") << 0 << "35" << 3 << QString::fromUtf16(u"a)Td\u2265Tc + 35");
    QTest::newRow("Coolz2") << 1 << "0" << 4 << QString::fromUtf16(u"b)Tc\u2265Ta + 0");
    QTest::newRow("Coolz3 one unit") << 2 << "12" << 6 << QString::fromUtf16(u"12,  单机");
    QTest::newRow("Coolz3 five units") << 6 << "30" << 10 << QString::fromUtf16(u"30, 五机");
    QTest::newRow("Heatz1") << 7 << "9" << 16 << QString::fromUtf16(u"Td\u2265Tmave + 9");
    QTest::newRow("Heatz2 one unit") << 8 << "0" << 18 << QString::fromUtf16(u"0,   单机");
    QTest::newRow("Heatz2 four units") << 11 << "21" << 21 << QString::fromUtf16(u"21,  四机");
}

void CriteriaPanelTest::applyRewritesTheCaptions()
{
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(int, label);
    QFETCH(QString, caption);

    const auto panel = startedPanel(CriteriaFile::defaults);
    QComboBox* box = ::selector(*panel, selector);
    const QString before = ::caption(*panel, label)->text();
    // findText gives -1 for a missing text, which would clear the selection. The next comparison
    // catches that.
    box->setCurrentIndex(box->findText(text));
    QCOMPARE(box->currentText(), text);
    QCOMPARE(::caption(*panel, label)->text(), before); // nothing changes until applied

    const Criteria criteria = panel->ApplyCriteria();
    QCOMPARE(::caption(*panel, label)->text(), caption);
    QCOMPARE(criteria.caption(label), caption);
    // Only this caption moved.
    for (int i = 0; i < Criteria::captionCount; ++i) {
        // The panel started from the defaults, so every other caption must still equal its default
        // text.
        if (i != label)
            QCOMPARE(::caption(*panel, i)->text(), Criteria{}.caption(i));
    }
}

void CriteriaPanelTest::positionsReadBackWhatWasSet()
{
    // Position 30 is the last of the 31 entries; for selector 14 it shows "35".
    const CriteriaFile::Positions chosen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30};
    const auto panel = startedPanel(chosen);
    QCOMPARE(panel->positions(), chosen);
    QCOMPARE(selector(*panel, 14)->currentText(), QStringLiteral("35"));

    // A position the list does not hold falls back to the default, never to an empty selector.
    CriteriaFile::Positions beyond = chosen;
    // Position 31 is one past the last entry and 255 is far beyond it. Both must fall back to the
    // default for their selector.
    beyond[0] = 31;
    beyond[13] = 255;
    panel->setPositions(beyond);
    CriteriaFile::Positions expected = chosen;
    expected[0] = CriteriaFile::defaults[0];
    expected[13] = CriteriaFile::defaults[13];
    QCOMPARE(panel->positions(), expected);
    // Selector 13 fell back to its default of 15 minutes, which the criteria give as 900 seconds.
    QCOMPARE(panel->ApplyCriteria().startDelayCool, 900);
}

void CriteriaPanelTest::twentyMinutesSurviveASaveAndARestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file does not exist yet when the first panel reads it.
    const QString file = dir.filePath(QStringLiteral("Initial.ini"));

    const auto panel = startedPanel(CriteriaFile::read(file));
    QComboBox* delay = selector(*panel, 13);
    delay->setCurrentIndex(delay->findText(QStringLiteral("20")));
    QString error;
    QVERIFY2(CriteriaFile::write(file, panel->positions(), &error), qPrintable(error));
    // 20 minutes on selector 13 become a cooling start delay of 1200 seconds (20 × 60).
    QCOMPARE(panel->ApplyCriteria().startDelayCool, 1200);
    // The written file must be exactly 256 bytes long.
    QCOMPARE(kz::test::readFile(file).size(), 256);

    const auto restarted = startedPanel(CriteriaFile::read(file));
    QCOMPARE(selector(*restarted, 13)->currentText(), QStringLiteral("20"));
    const Criteria criteria = restarted->ApplyCriteria();
    QCOMPARE(criteria.startDelayCool, 1200);
    // Only the cooling delay was changed; the heating delay stays at the 900-second default.
    QCOMPARE(criteria.startDelayHeat, 900);
}

void CriteriaPanelTest::confirmButtonRequestsASave()
{
    const auto panel = startedPanel(CriteriaFile::defaults);
    // The button sits among the administrator controls, so they are made visible before it is
    // clicked.
    panel->setAdminVisible(true);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QSignalSpy spy(panel.get(), &CriteriaPanel::saveRequested);
    QTest::mouseClick(control(*panel, QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void CriteriaPanelTest::onlyAnAdministratorSeesTheSettings()
{
    CriteriaPanel panel;
    panel.resize(430, 600); // with everything hidden it would have no size to be shown at
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QStringList names = {QStringLiteral("fraPreferences_0"),
                               QStringLiteral("fraPreferences_1"), QStringLiteral("cmdOK")};
    // A failing QVERIFY2 returns only from the lambda, but the failure is still recorded. The
    // failure text names the control.
    const auto expectVisible = [&](bool visible) {
        for (const QString& name : names)
            QVERIFY2(control(panel, name)->isVisible() == visible, qPrintable(name));
    };
    // A new panel hides both frames and the button until an administrator is shown.
    expectVisible(false);
    panel.setAdminVisible(true);
    expectVisible(true);
    panel.setAdminVisible(false);
    expectVisible(false);
}

QTEST_MAIN(CriteriaPanelTest)
#include "CriteriaPanelTest.moc"
