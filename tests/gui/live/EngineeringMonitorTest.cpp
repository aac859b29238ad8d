// The engineering monitor through its object names, with scripted dialogs and a frame store the
// test fills: styling one box or all of them, clearing, the protected raw data view and the copy
// of the monitor texts; then inside the main window: the texts following the frames, and the
// monitor as a window of its own.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "live/EngineeringMonitor.h"
#include "live/FrameStore.h"
#include "live/MonitorTexts.h"
#include "live/RawDataWindow.h"
#include "settings/AppFolders.h"
#include "ui/ClickableLabel.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kz;

// Checks the engineering monitor against scripted dialogs and a frame store filled by hand,
// finding each control by its object name and comparing font and colour snapshots taken before and
// after an action. The fixture builds either a bare monitor over a FrameStore and ScriptedPrompts
// (load) or a whole MainWindow over a temporary program folder and a FakeSerialPort (loadWindow),
// and cleanup tears down whichever exists between test functions. Helpers read back box texts,
// lamp visibility and raw grid rows. Several data-driven tests run once per store layout: layout A
// covers outdoor boxes 0 to 57 and four units, layout B boxes 0 to 58 and five units. The metatype
// declaration lets std::optional answers be test-data columns, where an empty optional scripts a
// cancelled input box.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Lamp = MonitorTexts::Lamp;

// The colour every scripted colour dialog returns; it must differ from any default colour, or a
// change would not show up.
const QColor chosenColour(12, 34, 56);
const QString warningTitle = QStringLiteral("警告信息窗口");
const QString noUnit = QStringLiteral("没有连接内机!");
const QString refused = QStringLiteral("口令未通过验证!");

// Every style flag is set away from the QFont defaults, so any one property the monitor fails to
// apply shows up as a difference in Look.
QFont chosenFont()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(17);
    font.setBold(true);
    font.setItalic(true);
    font.setStrikeOut(true);
    font.setUnderline(true);
    return font;
}

// What the styling may change on a control: the six font properties and the two colours.
struct Look {
    QString family;
    qreal size = 0;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    QColor fore;
    QColor back;
    // Compares only the six font properties, for checks where the colours must stay as they were.
    bool sameFontAs(const Look& other) const
    {
        return family == other.family && size == other.size && bold == other.bold &&
               italic == other.italic && strikeOut == other.strikeOut &&
               underline == other.underline;
    }
    bool operator==(const Look& other) const
    {
        return sameFontAs(other) && fore == other.fore && back == other.back;
    }
};

// Takes the text colour from the Text role and the background from the Base role, the roles a
// QLineEdit paints with.
Look lookOf(const QWidget* widget)
{
    const QFont& font = widget->font();
    return {font.family(),
            font.pointSizeF(),
            font.bold(),
            font.italic(),
            font.strikeOut(),
            font.underline(),
            widget->palette().color(QPalette::Text),
            widget->palette().color(QPalette::Base)};
}

// Puts the font through a real widget so it resolves the same way a control's font does; only the
// font half of the result is compared, because the colours are the probe's defaults.
Look lookOf(const QFont& font)
{
    QWidget probe;
    probe.setFont(font);
    return lookOf(&probe);
}

// Both ends are inclusive: names("Text1", 0, 2) gives Text1_0, Text1_1 and Text1_2.
QStringList names(const QString& array, int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("%1_%2").arg(array).arg(i);
    return list;
}

} // namespace

// Each test builds its own objects, and cleanup() resets them, so no style or text change leaks
// from one test function or data row into the next.
class EngineeringMonitorTest : public QObject {
    Q_OBJECT

private:
    // Used by the bare-monitor tests through load(); the main-window tests never set it.
    std::unique_ptr<FrameStore> store;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<EngineeringMonitor> monitor;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<MainWindow> window;
    // Made in loadWindow() and handed to the main window; tests feed frames through deliver() and
    // check that Menu_Start opened it.
    FakeSerialPort* port = nullptr;

    // The old monitor is destroyed first, so it never outlives the store and prompts it was built
    // with. In layout B the store is switched before the monitor exists, so the monitor is built
    // in that layout from the start.
    void load(bool layoutB = false)
    {
        monitor.reset();
        store = std::make_unique<FrameStore>();
        if (layoutB)
            store->switchLayout(true, FrameStore::defaultPulsesPerRev);
        prompts = std::make_unique<ScriptedPrompts>();
        monitor = std::make_unique<EngineeringMonitor>(*store, *prompts);
        monitor->show();
    }
    // On a miss this logs the name and returns null, so the dereference that follows in the caller
    // can be traced back to a control name.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = monitor->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
    QString text(const QString& name) { return box(name)->text(); }
    RawDataWindow* rawView() { return monitor->rawDataWindow(); }
    FlexGrid* grid(int which) { return rawView()->grid(which); }
    void click(const QString& button) { child<QAbstractButton>(button)->click(); }

    // Every named control of the monitor window itself (the raw view is a window of its own).
    QMap<QString, Look> looks()
    {
        QMap<QString, Look> all;
        for (QWidget* widget : monitor->findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            // Unnamed widgets and Qt's own "qt_" children are skipped; without the window check
            // the raw view's grids would be counted too.
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
                widget->window() == monitor.get())
                all.insert(name, lookOf(widget));
        }
        return all;
    }
    // A control missing from the new snapshot gets a default Look, with an empty family and size
    // 0, so it is reported as changed. The list is sorted so it can be compared with the sorted
    // lists the tests build.
    QStringList changedSince(const QMap<QString, Look>& before)
    {
        QStringList changed;
        const QMap<QString, Look> now = looks();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!(now.value(it.key()) == it.value()))
                changed << it.key();
        }
        changed.sort();
        return changed;
    }
    // Units 0..4 connected, with bytes that tell the units and the two tables apart.
    void connectAllUnits()
    {
        // Byte 8 of frame 0 acts as a bit mask of connected units in these tests (bit u for unit
        // u, as rawDataViewAsksForTheCode reads it); 0x1F sets bits 0 to 4.
        store->frameData[0][8] = 0x1F;
        for (std::size_t u = 0; u < store->indoorStatusBytes.size(); ++u) {
            for (std::size_t k = 0; k < 8; ++k) {
                // Unit 1, byte 7 gives status 0x17 and sensor 0xB7, the values
                // rawDataFollowsTheFramesWhileOpen expects before it refreshes.
                store->indoorStatusBytes[u][k] = std::uint8_t(0x10 * u + k);
                store->indoorSensorBytes[u][k] = std::uint8_t(0xA0 + 0x10 * u + k);
            }
        }
    }
    void openRawView()
    {
        // 38251 is the answer rawDataViewAsksForTheCode shows being accepted.
        prompts->inputAnswers = {QStringLiteral("38251")};
        click(QStringLiteral("LookInDoor_Cmd"));
        QVERIFY(rawView()->isVisible());
    }
    // Columns 1 to 8 hold the bytes. Column 0 and row 0 are headers, so row r shows unit r - 1.
    QStringList row(int which, int r)
    {
        QStringList cells;
        for (int c = 1; c <= 8; ++c)
            cells << grid(which)->textMatrix(r, c);
        return cells;
    }
    // Upper-case hex with two digits: hexRow(0x40) gives 40, 41 and so on up to 47.
    static QStringList hexRow(int first)
    {
        QStringList cells;
        for (int k = 0; k < 8; ++k)
            cells << QStringLiteral("%1").arg(first + k, 2, 16, QLatin1Char('0')).toUpper();
        return cells;
    }
    static QStringList emptyRow() { return QStringList(8, QString()); }
    // Every value box filled, every lamp lit, the captions that change set away from their
    // defaults.
    static MonitorTexts filledTexts()
    {
        MonitorTexts texts;
        // Value boxes become v0, v1 and so on, so a box that keeps its text after Clear can be
        // identified; clearEmptiesValuesOnly looks for v58 in Text2_58.
        for (std::size_t i = 0; i < texts.Text2.size(); ++i)
            texts.Text2[i] = QStringLiteral("v%1").arg(i);
        for (std::size_t i = 0; i < texts.Text4.size(); ++i)
            texts.Text4[i] = QStringLiteral("w%1").arg(i);
        texts.lamps = {Lamp::green, Lamp::red, Lamp::green, Lamp::red, Lamp::green};
        texts.Text3_28 = QStringLiteral("输入电流");
        texts.UnitInDoorFrm = QStringLiteral("2号内机信息");
        return texts;
    }
    // Uses isHidden(), not isVisible(), so the result depends only on the monitor hiding the shape
    // and the label, not on whether a parent window is shown.
    bool lampShown(int u)
    {
        return !child(QStringLiteral("Shape1_%1").arg(u))->isHidden() &&
               !child(QStringLiteral("Label1_%1").arg(u))->isHidden();
    }
    // The main window with its link started, the monitor found inside it.
    void loadWindow(bool engineering)
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        prompts = std::make_unique<ScriptedPrompts>();
        port = new FakeSerialPort;
        // Links to the temporary folder, so the main window's settings and files stay out of any
        // real user folders; test mode from initTestCase covers the standard paths too.
        window = std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home->path()), port,
                                              *prompts);
        // Set before show(), since engineeringModeShowsTheMonitorBeside expects the monitor to
        // exist only in engineering mode.
        window->setEngineeringMode(engineering);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Starting the link is what opens the fake port; frames delivered before this would have
        // no open port to arrive through.
        window->findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
        QVERIFY(port->isOpen());
    }
    template <typename T = QWidget> T* inWindow(const QString& name)
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    QString windowText(const QString& name) { return inWindow<QLineEdit>(name)->text(); }
    QColor lampColour(int u)
    {
        // Lamps are painted with the Window role, the role the colour checks read.
        return child(QStringLiteral("Shape1_%1").arg(u))->palette().color(QPalette::Window);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        // The main window goes before the temporary folder it works in, and the monitor goes
        // before the prompts and store it was made with.
        window.reset();
        home.reset();
        monitor.reset();
        prompts.reset();
        store.reset();
    }

    void controlsCarryTheirTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Start_Cmd")
            << "Start_Cmd"
            << "&S 开始"
            << "启动测试程序（若之前未通过测试屏幕菜单选择通信端口,系统默认COM1,否则按照选择的"
               "通信端口运行测试程序）!";
        QTest::newRow("Pause_Cmd") << "Pause_Cmd"
                                   << "&P 暂停"
                                   << "暂时关闭通信,稍后再运行!";
        QTest::newRow("Quit_Cmd") << "Quit_Cmd"
                                  << "&Q 退出"
                                  << "退出测试程序!";
        QTest::newRow("Clear_Cmd") << "Clear_Cmd"
                                   << "&Del 清屏"
                                   << "清除测试屏幕上的数字显示!";
        QTest::newRow("Color_Cmd") << "Color_Cmd"
                                   << "&C  颜色"
                                   << "统一改变测试屏幕上的文本及数字显示颜色(若需要单独更改，"
                                      "请双击要改的测试屏幕显示文字框或数字框)!";
        QTest::newRow("Font_Cmd") << "Font_Cmd"
                                  << "&F  字体"
                                  << "统一改变测试屏幕的字体的种类、尺寸、空心、虚线等特殊效果（"
                                     "若须单独更改字体，请双击测试屏幕的文字框或数字框）!";
        QTest::newRow("LookInDoor_Cmd") << "LookInDoor_Cmd"
                                        << "&Look看源数据"
                                        << "";
        QTest::newRow("cmdCurve") << "cmdCurve"
                                  << "&C 曲线"
                                  << "曲线分析";
        QTest::newRow("FreqFrm") << "FreqFrm"
                                 << "限频措施"
                                 << "";
        QTest::newRow("OutDoorTempFrm") << "OutDoorTempFrm"
                                        << "室外温度显示区"
                                        << "";
        QTest::newRow("ModuleFrm") << "ModuleFrm"
                                   << "模块通信信息显示区"
                                   << "";
        QTest::newRow("InDoorFrm") << "InDoorFrm"
                                   << "其它信息显示区"
                                   << "";
        QTest::newRow("UnitInDoorFrm") << "UnitInDoorFrm"
                                       << "没有连接内机"
                                       << "";
        QTest::newRow("StatusFrm") << "StatusFrm"
                                   << ""
                                   << "";
        QTest::newRow("MachRegFrm") << "MachRegFrm"
                                    << ""
                                    << "";
        QTest::newRow("Frame2") << "Frame2"
                                << "Frame2"
                                << "";
    }
    void controlsCarryTheirTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        load();
        QWidget* control = child(name);
        QVERIFY(control);
        // A control that is not a button is taken to be a group box, whose title is the caption;
        // any other type would crash the cast.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        else
            QCOMPARE(qobject_cast<QGroupBox*>(control)->title(), caption);
        QCOMPARE(control->toolTip(), toolTip);
    }

    void styleOneBoxByTheAnswer_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("changes");
        // Only "0" and "1" choose a colour. Every other answer opens the font dialog, including "
        // 0" with its leading blank, an empty answer and a cancelled input.
        QTest::newRow("0: text colour") << "Text2_7" << std::optional<QString>("0") << "fore";
        QTest::newRow("1: background") << "Text4_3" << std::optional<QString>("1") << "back";
        QTest::newRow("blank and 0: font") << "Text1_12" << std::optional<QString>(" 0") << "font";
        QTest::newRow("2: font") << "Text3_28" << std::optional<QString>("2") << "font";
        QTest::newRow("empty: font") << "Text4_27" << std::optional<QString>("") << "font";
        QTest::newRow("cancel: font") << "Text2_58" << std::optional<QString>() << "font";
    }
    void styleOneBoxByTheAnswer()
    {
        QFETCH(QString, boxName);
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, changes);
        load();
        // One answer is queued for each dialog kind, but only one dialog should open; the checks
        // below tell which one from the dialog counts.
        prompts->inputAnswers = {answer};
        prompts->colourAnswers = {chosenColour};
        prompts->fontAnswers = {chosenFont()};
        const QMap<QString, Look> before = looks();
        const Look was = before.value(boxName);

        QTest::mouseDClick(box(boxName), Qt::LeftButton);

        QCOMPARE(prompts->inputs.size(), 1);
        QCOMPARE(prompts->inputs[0].title, QStringLiteral("更改字体属性对话框"));
        QCOMPARE(prompts->inputs[0].prompt,
                 QStringLiteral("请选择：  0 = 修改显示字体前景颜色 1=修改显示字体背景颜色 其它 = "
                                "修改显示字体类型、大小及效果"));
        QCOMPARE(prompts->inputs[0].defaultText, QStringLiteral("0"));
        // Only the double-clicked box may change; the other named controls must keep font and
        // colours.
        QCOMPARE(changedSince(before), QStringList{boxName});
        const Look now = lookOf(box(boxName));
        if (changes == QLatin1String("font")) {
            QCOMPARE(prompts->colourDialogs.size(), 0);
            QCOMPARE(prompts->fontDialogs.size(), 1);
            QCOMPARE(prompts->fontDialogs[0].twipsPosition, QPoint(4200, 2200));
            QVERIFY(now.sameFontAs(lookOf(chosenFont())));
            QCOMPARE(now.fore, was.fore);
            QCOMPARE(now.back, was.back);
            return;
        }
        QCOMPARE(prompts->fontDialogs.size(), 0);
        QCOMPARE(prompts->colourDialogs.size(), 1);
        // The colour dialog opens at a different position from the font dialog at 4200, 2200, so
        // each position is checked along with its own dialog kind.
        QCOMPARE(prompts->colourDialogs[0].twipsPosition, QPoint(6000, 3200));
        QVERIFY(now.sameFontAs(was));
        const bool fore = changes == QLatin1String("fore");
        // The dialog starts from the box's current colour for the role being changed: the text
        // colour for answer 0, the background for answer 1.
        QCOMPARE(prompts->colourDialogs[0].initial, fore ? was.fore : was.back);
        QCOMPARE(now.fore, fore ? chosenColour : was.fore);
        QCOMPARE(now.back, fore ? was.back : chosenColour);
    }

    // A cancelled dialog, or a font without a name, leaves every control as it was.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("namelessFont");
        QTest::newRow("one box, text colour") << "Text2_0"
                                              << "0" << false;
        QTest::newRow("one box, background") << "Text4_0"
                                             << "1" << false;
        QTest::newRow("one box, font") << "Text1_0"
                                       << "2" << false;
        QTest::newRow("one box, nameless font") << "Text3_0"
                                                << "2" << true;
        QTest::newRow("font for all") << "Font_Cmd"
                                      << "" << false;
        QTest::newRow("font for all, nameless font") << "Font_Cmd"
                                                     << "" << true;
        QTest::newRow("colour for all") << "Color_Cmd"
                                        << "" << false;
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(bool, namelessFont);
        load();
        // No colour or font answer is queued for the cancelled rows. The nameless rows queue a
        // font whose family is empty, which must count as no choice at all.
        prompts->inputAnswers = {answer};
        if (namelessFont) {
            QFont nameless = chosenFont();
            nameless.setFamily(QString());
            QVERIFY(nameless.family().isEmpty());
            prompts->fontAnswers = {nameless};
        }
        const QMap<QString, Look> before = looks();
        if (command.startsWith(QLatin1String("Text")))
            QTest::mouseDClick(box(command), Qt::LeftButton);
        else
            click(command);
        // Exactly one dialog must still have opened, so a row passes only because the answer was
        // thrown away, not because nothing was asked.
        QCOMPARE(prompts->colourDialogs.size() + prompts->fontDialogs.size(), 1);
        QCOMPARE(changedSince(before), QStringList());
    }

    void fontForAll_data()
    {
        QTest::addColumn<bool>("layoutB");
        QTest::newRow("layout A: outdoor boxes to 57") << false;
        QTest::newRow("layout B: outdoor boxes to 58") << true;
    }
    void fontForAll()
    {
        QFETCH(bool, layoutB);
        load(layoutB);
        prompts->fontAnswers = {chosenFont()};
        const QMap<QString, Look> before = looks();
        click(QStringLiteral("Font_Cmd"));

        QCOMPARE(prompts->fontDialogs.size(), 1);
        QCOMPARE(prompts->fontDialogs[0].twipsPosition, QPoint(4200, 2200));
        // The font dialog starts from Text1_0's font.
        QVERIFY(lookOf(prompts->fontDialogs[0].initial).sameFontAs(before.value("Text1_0")));
        const int last = layoutB ? 58 : 57;
        // Layout A gives 58 + 58 + 29 + 29 boxes plus the seven controls below, 181 names; layout
        // B adds Text1_58 and Text2_58 for 183.
        QStringList expected = names("Text1", 0, last) + names("Text2", 0, last) +
                               names("Text3", 0, 28) + names("Text4", 0, 28);
        expected << "CommPortSelTxT"
                 << "CommStatusTxT"
                 << "FreqFrm"
                 << "InDoorFrm"
                 << "ModuleFrm"
                 << "OutDoorTempFrm"
                 << "UnitInDoorFrm";
        expected.sort();
        // Text1_58 and Text2_58 lie in a frame that takes the font; in layout A they keep theirs.
        QCOMPARE(changedSince(before), expected);
        const Look chosen = lookOf(chosenFont());
        for (const QString& name : expected)
            QVERIFY2(lookOf(child(name)).sameFontAs(chosen), qPrintable(name));
    }

    void colourForAll_data()
    {
        QTest::addColumn<bool>("layoutB");
        QTest::newRow("layout A: outdoor boxes to 57") << false;
        QTest::newRow("layout B: outdoor boxes to 58") << true;
    }
    void colourForAll()
    {
        QFETCH(bool, layoutB);
        load(layoutB);
        prompts->colourAnswers = {chosenColour};
        const QMap<QString, Look> before = looks();
        click(QStringLiteral("Color_Cmd"));

        QCOMPARE(prompts->colourDialogs.size(), 1);
        QCOMPARE(prompts->colourDialogs[0].twipsPosition, QPoint(6000, 3200));
        // The dialog starts from the text colour of the first value box, Text2_0.
        QCOMPARE(prompts->colourDialogs[0].initial, before.value("Text2_0").fore);
        // Captions and the bus and supply voltage boxes keep their colour.
        QStringList expected = names("Text2", 0, layoutB ? 58 : 57) + names("Text4", 0, 26);
        expected.sort();
        QCOMPARE(changedSince(before), expected);
        for (const QString& name : expected) {
            QCOMPARE(lookOf(child(name)).fore, chosenColour);
            // The backgrounds must stay as they were: Color_Cmd sets the text colour only.
            QCOMPARE(lookOf(child(name)).back, before.value(name).back);
        }
    }

    void clearEmptiesValuesOnly_data()
    {
        QTest::addColumn<bool>("layoutB");
        QTest::newRow("layout A") << false;
        QTest::newRow("layout B") << true;
    }
    void clearEmptiesValuesOnly()
    {
        QFETCH(bool, layoutB);
        load(layoutB);
        connectAllUnits();
        openRawView();
        // Saved before showTexts, whatever it holds in this layout, so it can be compared after
        // Clear to show that the fifth unit's row was left alone.
        const QStringList fifthUnitRow = row(RawDataWindow::statusGrid, 5);
        monitor->showTexts(filledTexts());
        monitor->showTimeOfDay(QStringLiteral("10:11:12"));
        monitor->showChecksum(true);
        // The colour change made before the snapshot must survive Clear, which empties texts but
        // does not touch styling.
        prompts->colourAnswers = {chosenColour};
        click(QStringLiteral("Color_Cmd"));
        QStringList captions;
        for (int i = 0; i <= 58; ++i)
            captions << text(QStringLiteral("Text1_%1").arg(i));
        for (int i = 0; i <= 28; ++i)
            captions << text(QStringLiteral("Text3_%1").arg(i));
        const QMap<QString, Look> before = looks();
        QSignalSpy cleared(monitor.get(), &EngineeringMonitor::screenCleared);

        click(QStringLiteral("Clear_Cmd"));

        QCOMPARE(cleared.size(), 1);
        const int last = layoutB ? 58 : 57;
        for (int i = 0; i <= 58; ++i)
            QCOMPARE(text(QStringLiteral("Text2_%1").arg(i)),
                     i <= last ? QString() : QStringLiteral("v58"));
        for (int i = 0; i <= 28; ++i)
            QCOMPARE(text(QStringLiteral("Text4_%1").arg(i)), QString());
        const int units = layoutB ? 5 : 4;
        for (int u = 0; u < 5; ++u) {
            // Clear hides the lamps of the units in the layout (four in A, five in B); in layout A
            // the fifth lamp stays lit from filledTexts.
            QCOMPARE(lampShown(u), u >= units);
            for (int which : {RawDataWindow::statusGrid, RawDataWindow::sensorGrid})
                QCOMPARE(row(which, u + 1).join(QLatin1Char(',')),
                         (u < units ? emptyRow() : fifthUnitRow).join(QLatin1Char(',')));
        }
        QStringList captionsAfter;
        for (int i = 0; i <= 58; ++i)
            captionsAfter << text(QStringLiteral("Text1_%1").arg(i));
        for (int i = 0; i <= 28; ++i)
            captionsAfter << text(QStringLiteral("Text3_%1").arg(i));
        // Captions survive Clear, including the Text3_28 caption and unit frame title that
        // showTexts had changed.
        QCOMPARE(captionsAfter, captions);
        QCOMPARE(text(QStringLiteral("Text3_28")), QStringLiteral("输入电流"));
        QCOMPARE(child<QGroupBox>(QStringLiteral("UnitInDoorFrm"))->title(),
                 QStringLiteral("2号内机信息"));
        QCOMPARE(changedSince(before), QStringList());
    }

    void rawDataViewAsksForTheCode_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no unit connected") << 0 << std::optional<QString>("38251") << noUnit;
        QTest::newRow("wrong code") << 1 << std::optional<QString>("38252") << refused;
        QTest::newRow("code and a letter") << 1 << std::optional<QString>("38251a") << refused;
        QTest::newRow("empty answer") << 1 << std::optional<QString>("") << refused;
        QTest::newRow("cancelled") << 1 << std::optional<QString>() << refused;
        // A decimal point after the code is accepted, unlike a trailing letter.
        QTest::newRow("code with a decimal point")
            << 1 << std::optional<QString>("38251.0") << QString();
        QTest::newRow("code") << 5 << std::optional<QString>("38251") << QString();
    }
    void rawDataViewAsksForTheCode()
    {
        QFETCH(int, connected);
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, refusal);
        load();
        connectAllUnits();
        // Overrides the mask set by connectAllUnits: 0 means no unit, 1 only unit 0, and 5 (binary
        // 101) units 0 and 2.
        store->frameData[0][8] = std::uint8_t(connected);
        prompts->inputAnswers = {answer};

        click(QStringLiteral("LookInDoor_Cmd"));

        if (connected == 0) {
            // With no unit connected the code is never asked for; the refusal comes straight away.
            QCOMPARE(prompts->inputs.size(), 0);
        } else {
            QCOMPARE(prompts->inputs.size(), 1);
            QCOMPARE(prompts->inputs[0].title, QStringLiteral("口令验证窗口"));
            QCOMPARE(prompts->inputs[0].prompt, QStringLiteral("请输入密码!"));
            QCOMPARE(prompts->inputs[0].defaultText, QString());
        }
        // Each refusal is one error message under the warning title, and the raw view stays
        // closed.
        if (!refusal.isEmpty()) {
            QCOMPARE(prompts->messages.size(), 1);
            QCOMPARE(prompts->messages[0].text, refusal);
            QCOMPARE(prompts->messages[0].title, warningTitle);
            QVERIFY(prompts->messages[0].error);
            QVERIFY(!rawView()->isVisible());
            return;
        }
        QCOMPARE(prompts->messages.size(), 0);
        QVERIFY(rawView()->isVisible());
        QVERIFY(rawView()->isWindow());
        QCOMPARE(rawView()->windowTitle(), QStringLiteral("内机源数据十六进制显示"));
        QCOMPARE(grid(0)->textMatrix(0, 1), QStringLiteral("  D1  "));
        QCOMPARE(grid(1)->textMatrix(8, 0), QStringLiteral(" No.8 "));
        // Only the connected units have bytes on show.
        for (int u = 0; u < 4; ++u) {
            // Only units 0 to 3 are checked here, because load() uses layout A with four units;
            // for connected = 5, rows 1 and 3 show bytes and rows 2 and 4 stay empty.
            const bool shown = connected & (1 << u);
            QCOMPARE(row(RawDataWindow::statusGrid, u + 1), shown ? hexRow(0x10 * u) : emptyRow());
            QCOMPARE(row(RawDataWindow::sensorGrid, u + 1),
                     shown ? hexRow(0xA0 + 0x10 * u) : emptyRow());
        }
    }

    // The raw view, Clear and the refresh after frames leave the fifth unit's row alone in the
    // layout of four units.
    void layoutANeverTouchesTheFifthUnit()
    {
        load(true);
        connectAllUnits();
        monitor->showTexts(filledTexts());
        openRawView();
        // Unit 4's status bytes 0x40 to 0x47 from connectAllUnits, placed in row 5 while the store
        // is in layout B.
        const QStringList fifthStatus = hexRow(0x40);
        QCOMPARE(row(RawDataWindow::statusGrid, 5), fifthStatus);

        store->switchLayout(false, FrameStore::defaultPulsesPerRev);
        connectAllUnits();
        openRawView();
        QCOMPARE(row(RawDataWindow::statusGrid, 5), fifthStatus);
        store->indoorStatusBytes[0][0] = 0xEE;
        // A refresh for index 2 updates the status grid (see rawDataFollowsTheFramesWhileOpen);
        // row 1 picks up the poked byte while row 5 keeps what layout B put there.
        monitor->refreshRawData(2);
        QCOMPARE(row(RawDataWindow::statusGrid, 1)[0], QStringLiteral("EE"));
        QCOMPARE(row(RawDataWindow::statusGrid, 5), fifthStatus);
        click(QStringLiteral("Clear_Cmd"));
        QCOMPARE(row(RawDataWindow::statusGrid, 1), emptyRow());
        QCOMPARE(row(RawDataWindow::statusGrid, 5), fifthStatus);
        QCOMPARE(row(RawDataWindow::sensorGrid, 5), hexRow(0xA0 + 0x40));
        // The fifth lamp, lit by filledTexts in layout B, is not hidden by Clear in layout A
        // either.
        QVERIFY(lampShown(4));
    }

    void rawDataFollowsTheFramesWhileOpen()
    {
        load();
        connectAllUnits();
        openRawView();
        store->indoorStatusBytes[1][7] = 0x0A;
        store->indoorSensorBytes[1][7] = 0x0B;
        // Indexes 0 and 1 leave both grids alone: status row 2, column 8 still reads 17
        // afterwards, unit 1's byte 7 from connectAllUnits.
        monitor->refreshRawData(0);
        monitor->refreshRawData(1);
        QCOMPARE(grid(RawDataWindow::statusGrid)->textMatrix(2, 8), QStringLiteral("17"));
        // Index 2 refreshes only the status grid, so the sensor cell still shows B7; index 3 then
        // brings in the sensor byte 0B.
        monitor->refreshRawData(2);
        QCOMPARE(grid(RawDataWindow::statusGrid)->textMatrix(2, 8), QStringLiteral("0A"));
        QCOMPARE(grid(RawDataWindow::sensorGrid)->textMatrix(2, 8), QStringLiteral("B7"));
        monitor->refreshRawData(3);
        QCOMPARE(grid(RawDataWindow::sensorGrid)->textMatrix(2, 8), QStringLiteral("0B"));

        // Once the raw view is closed, refreshes no longer write to it, so the cell keeps 0A
        // instead of 0C.
        rawView()->close();
        store->indoorStatusBytes[1][7] = 0x0C;
        monitor->refreshRawData(2);
        QCOMPARE(grid(RawDataWindow::statusGrid)->textMatrix(2, 8), QStringLiteral("0A"));
    }

    void textsReachTheirBoxes()
    {
        load();
        // Lamp 0 starts hidden, before any texts arrive.
        QVERIFY(!lampShown(0));
        QCOMPARE(text(QStringLiteral("Text3_28")), QStringLiteral("电源电压"));
        for (int i = 0; i <= 58; ++i)
            QCOMPARE(text(QStringLiteral("Text1_%1").arg(i)), MonitorTexts::outdoorCaption(i));
        for (int i = 0; i <= 27; ++i) {
            // Boxes 20 and 21 are skipped because they have captions of their own, checked just
            // below; box 28 is checked against its default above.
            if (i != 20 && i != 21)
                QCOMPARE(text(QStringLiteral("Text3_%1").arg(i)), MonitorTexts::indoorCaption(i));
        }
        QCOMPARE(text(QStringLiteral("Text3_20")), QStringLiteral("当前时间"));
        QCOMPARE(text(QStringLiteral("Text3_21")), QStringLiteral("校验"));
        // Written before showTexts, so the checks below show that showTexts leaves Text4_20 and
        // Text4_21 alone.
        monitor->showTimeOfDay(QStringLiteral("08:00:00"));
        monitor->showChecksum(true);

        MonitorTexts texts;
        texts.Text2[45] = QStringLiteral("ON:1");
        texts.Text4[3] = QStringLiteral("有");
        texts.lamps = {Lamp::green, Lamp::red, Lamp::hidden, Lamp::red, Lamp::green};
        // Hides Text3_27 and Text4_27 together; setting it back to true later shows them again.
        texts.busVoltageShown = false;
        texts.Text3_28 = QStringLiteral("输入电流");
        texts.UnitInDoorFrm = QStringLiteral("3号内机信息");
        monitor->showTexts(texts);

        QCOMPARE(text(QStringLiteral("Text2_45")), QStringLiteral("ON:1"));
        QCOMPARE(text(QStringLiteral("Text4_3")), QStringLiteral("有"));
        // The clock and the checksum have their own writers.
        QCOMPARE(text(QStringLiteral("Text4_20")), QStringLiteral("08:00:00"));
        QCOMPARE(text(QStringLiteral("Text4_21")), QStringLiteral("正确！"));
        QCOMPARE(lampColour(0), QColor(0, 255, 0));
        QCOMPARE(lampColour(1), QColor(255, 0, 0));
        QVERIFY(lampShown(0) && lampShown(1) && !lampShown(2) && lampShown(3) && lampShown(4));
        QVERIFY(child(QStringLiteral("Text3_27"))->isHidden());
        QVERIFY(child(QStringLiteral("Text4_27"))->isHidden());
        QCOMPARE(text(QStringLiteral("Text3_28")), QStringLiteral("输入电流"));
        QCOMPARE(child<QGroupBox>(QStringLiteral("UnitInDoorFrm"))->title(),
                 QStringLiteral("3号内机信息"));

        // Unchanged texts are not written again; changed ones are.
        box(QStringLiteral("Text2_45"))->setText(QStringLiteral("poked"));
        texts.busVoltageShown = true;
        texts.lamps[1] = Lamp::hidden;
        texts.Text4[3] = QStringLiteral("无");
        monitor->showTexts(texts);
        QCOMPARE(text(QStringLiteral("Text2_45")), QStringLiteral("poked"));
        QCOMPARE(text(QStringLiteral("Text4_3")), QStringLiteral("无"));
        QVERIFY(!lampShown(1));
        QVERIFY(!child(QStringLiteral("Text4_27"))->isHidden());

        QSignalSpy chosen(monitor.get(), &EngineeringMonitor::unitChosen);
        // Clicking a unit's label emits unitChosen with that unit's number, 3 for Label1_3.
        QTest::mouseClick(child(QStringLiteral("Label1_3")), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toInt(), 3);
    }

    void engineeringModeShowsTheMonitorBeside_data()
    {
        QTest::addColumn<bool>("engineering");
        QTest::newRow("default run") << false;
        QTest::newRow("--engineering") << true;
    }
    void engineeringModeShowsTheMonitorBeside()
    {
        QFETCH(bool, engineering);
        loadWindow(engineering);
        // A zero wait lets queued events run, so the monitor has been placed by the time its
        // position is read.
        QTest::qWait(0); // the monitor goes beside the main window once that has its place
        auto* entry = inWindow<QAction>(QStringLiteral("mnuEngineeringMonitor"));
        QCOMPARE(entry->isVisible(), engineering);
        // A normal run never makes the monitor.
        QCOMPARE(window->findChild<EngineeringMonitor*>() != nullptr, engineering);
        if (!engineering)
            return;
        auto* shownMonitor = inWindow<EngineeringMonitor>(QStringLiteral("EngineeringMonitor"));
        QWidget* monitorWindow = shownMonitor->window();
        QVERIFY(shownMonitor->isVisible());
        QVERIFY(monitorWindow != window.get());
        // Beside the main window where the screen has room, else over its right-hand part; on
        // the screen either way.
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY(screen.contains(monitorWindow->frameGeometry()));
        // The monitor goes flush against the main window's right edge unless that pushes it off
        // screen. With a screen from x = 0 to 1919 and a main window ending at x = 999, an
        // 800-wide monitor goes to x = 1000, while a 1000-wide one goes to min(1000, 920) = 920
        // and overlaps.
        QCOMPARE(monitorWindow->x(),
                 std::min(window->frameGeometry().right() + 1,
                          screen.right() + 1 - monitorWindow->frameGeometry().width()));
        // Frame 0 arrives through the port, and the checksum box shows the text that
        // showChecksum(true) wrote in textsReachTheirBoxes.
        port->deliver(test::frameBytes(0));
        QCOMPARE(windowText(QStringLiteral("Text4_21")), QStringLiteral("正确！"));
        // Closed, the menu brings it back as it was.
        monitorWindow->close();
        // The menu shows the same monitor object again, which still holds the checksum text from
        // before it was closed.
        entry->trigger();
        QVERIFY(shownMonitor->isVisible());
        QCOMPARE(windowText(QStringLiteral("Text4_21")), QStringLiteral("正确！"));
        inWindow<QAbstractButton>(QStringLiteral("Quit_Cmd"))->click();
        // Quit closes the main window and the monitor with it.
        QVERIFY(!window->isVisible());
        QVERIFY(!shownMonitor->isVisible());
    }

    // Made late, the monitor shows what the frames, the indicators and the choices said before.
    void monitorMadeLateShowsWhatCameBefore()
    {
        loadWindow(false);
        // The frame and the port choice come before any monitor exists, so the monitor must take
        // them from state the main window kept.
        port->deliver(test::frameBytes(0, {{14, 3}, {9, 0x06}, {10, 0x02}}));
        inWindow<QAction>(QStringLiteral("mnuComPortSel_3"))->trigger();
        window->showEngineeringMonitor();
        QCOMPARE(windowText(QStringLiteral("Text2_0")), QStringLiteral("除湿"));
        QCOMPARE(windowText(QStringLiteral("Text4_21")), QStringLiteral("正确！"));
        QVERIFY(!inWindow(QStringLiteral("Label1_1"))->isHidden());
        QCOMPARE(inWindow<QComboBox>(QStringLiteral("Combo1"))->currentText(), "Com3");
        // The second combo box must show the value the main window kept from before the monitor
        // was made.
        QCOMPARE(inWindow<QComboBox>(QStringLiteral("Combo2"))->currentText(), "12");
        QCOMPARE(windowText(QStringLiteral("CommStatusTxT")), QStringLiteral("等待中"));
    }

    // Frames, label clicks and the clear command go through the monitor texts to the boxes.
    void monitorFollowsTheFrames()
    {
        loadWindow(false);
        window->showEngineeringMonitor();
        // Dry mode; units 2 and 3 connected, unit 2 running.
        port->deliver(test::frameBytes(0, {{14, 3}, {9, 0x06}, {10, 0x02}}));
        QCOMPARE(windowText(QStringLiteral("Text2_0")), QStringLiteral("除湿"));
        QVERIFY(inWindow(QStringLiteral("Shape1_0"))->isHidden());
        QVERIFY(!inWindow(QStringLiteral("Label1_1"))->isHidden());
        QCOMPARE(inWindow(QStringLiteral("Shape1_1"))->palette().color(QPalette::Window),
                 QColor(0, 255, 0));
        QCOMPARE(inWindow(QStringLiteral("Shape1_2"))->palette().color(QPalette::Window),
                 QColor(255, 0, 0));
        auto* unitFrame = inWindow<QGroupBox>(QStringLiteral("UnitInDoorFrm"));
        QCOMPARE(unitFrame->title(), QStringLiteral("3号内机信息"));

        // The signal is emitted directly rather than through a mouse click, so only the label's
        // connection to the unit frame is checked.
        emit inWindow<ClickableLabel>(QStringLiteral("Label1_1"))->clicked();
        QCOMPARE(unitFrame->title(), QStringLiteral("2号内机信息"));

        prompts->inputAnswers = {QStringLiteral("38251")};
        inWindow<QAbstractButton>(QStringLiteral("LookInDoor_Cmd"))->click();
        auto* statusGrid = inWindow<FlexGrid>(QStringLiteral("MSFlexGrid1_0"));
        QVERIFY(statusGrid->isVisible());
        // After frame 2 arrives, row 2 column 1 of the status grid reads AB, the value byte 9 was
        // set to in that frame.
        port->deliver(test::frameBytes(2, {{9, 0xAB}}));
        QCOMPARE(statusGrid->textMatrix(2, 1), QStringLiteral("AB"));

        inWindow<QAbstractButton>(QStringLiteral("Clear_Cmd"))->click();
        QCOMPARE(windowText(QStringLiteral("Text2_0")), QString());
        QVERIFY(inWindow(QStringLiteral("Label1_1"))->isHidden());
        QCOMPARE(statusGrid->textMatrix(2, 1), QString());
        // Clear keeps the title of the chosen unit's frame, as clearEmptiesValuesOnly also shows
        // for the bare monitor.
        QCOMPARE(unitFrame->title(), QStringLiteral("2号内机信息"));
        // The next frame writes its texts again, even where they are what they were.
        port->deliver(test::frameBytes(0, {{14, 3}, {9, 0x06}, {10, 0x02}}));
        QCOMPARE(windowText(QStringLiteral("Text2_0")), QStringLiteral("除湿"));
        QVERIFY(!inWindow(QStringLiteral("Label1_1"))->isHidden());
    }
};

// Creates the application object that the widgets need and runs every private slot above as a test
// function, each data row separately.
QTEST_MAIN(EngineeringMonitorTest)
#include "EngineeringMonitorTest.moc"
