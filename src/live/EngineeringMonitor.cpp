#include "live/EngineeringMonitor.h"

#include "link/LinkIndicators.h"
#include "live/AccessCode.h"
#include "live/FrameStore.h"
#include "live/RawDataWindow.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/FlexGrid.h"
#include "ui/LayoutRules.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace kz {

namespace {

constexpr int captionWidth = 96;
constexpr int valueWidth = 88;
constexpr int lampSize = 14;
// Colour for all stops before the bus and supply voltage boxes.
constexpr int lastColouredIndoorBox = 26;
const QString warningTitle = QStringLiteral("警告信息窗口");

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& toolTip = {})
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    return button;
}

// The styling changes exactly these six properties. Each is set on its own so that the widget
// holds them as its own: a frame that later gets another font passes none of it on to a box.
void applyFontProperties(QWidget* widget, const QFont& source)
{
    QFont font = widget->font();
    font.setFamily(source.family());
    if (source.pointSizeF() > 0)
        font.setPointSizeF(source.pointSizeF());
    else
        font.setPixelSize(source.pixelSize());
    font.setBold(source.bold());
    font.setItalic(source.italic());
    font.setStrikeOut(source.strikeOut());
    font.setUnderline(source.underline());
    widget->setFont(font);
}

QColor backColour(const QWidget* box)
{
    return box->palette().color(QPalette::Base);
}

void setBackColour(QWidget* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

QColor foreColour(const QWidget* box)
{
    return box->palette().color(QPalette::Text);
}

} // namespace

EngineeringMonitor::EngineeringMonitor(const FrameStore& frameStore, Prompts& prompts,
                                       QWidget* parent)
    : QWidget(parent), store(frameStore), prompts(prompts)
{
    setObjectName(QStringLiteral("EngineeringMonitor"));
    auto* grid = new QGridLayout(this);
    buildBoxes();
    buildStatusFrame(grid);
    buildFreqFrame(grid);
    buildOutDoorTempFrame(grid);
    buildMachRegFrame(grid);
    buildInDoorFrame(grid);
    buildModuleFrame(grid);
    buildUnitFrames(grid);
    buildLinkRow(grid);
    buildCommandRow(grid);
    // Made last, so that a search by name from the main window meets the monitor's own
    // caption boxes before the raw view's captions of the same names.
    InDoorDataDisp = new RawDataWindow(this);
    connectCommands();
    writeAll(shown);
}

// Every caption and value box, each answering a double click with the styling dialog. The
// frames take them into their layouts.
void EngineeringMonitor::buildBoxes()
{
    // Caption array n and its value array n + 1 share the index.
    const auto makePair = [this](int captionArray, int i, const QString& captionText) {
        QLineEdit* caption =
            readOnlyBox(this, QStringLiteral("Text%1_%2").arg(captionArray).arg(i), captionText);
        QLineEdit* value =
            readOnlyBox(this, QStringLiteral("Text%1_%2").arg(captionArray + 1).arg(i));
        caption->setFixedWidth(captionWidth);
        value->setFixedWidth(valueWidth);
        for (QLineEdit* box : {caption, value}) {
            // A box holds its font as its own from the start, so that the font for all, which
            // also goes to the frames, never reaches a box it leaves out.
            applyFontProperties(box, box->font());
            box->installEventFilter(this);
        }
        return std::pair{caption, value};
    };
    for (int i = 0; i < outdoorBoxCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::tie(Text1[n], Text2[n]) = makePair(1, i, MonitorTexts::outdoorCaption(i));
    }
    for (int i = 0; i < indoorBoxCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::tie(Text3[n], Text4[n]) = makePair(3, i, MonitorTexts::indoorCaption(i));
    }
    keepSlotWhenHidden(Text3[27]);
    keepSlotWhenHidden(Text4[27]);
}

QGroupBox* EngineeringMonitor::boxFrame(const QString& name, const QString& title,
                                        std::initializer_list<int> outdoor,
                                        std::initializer_list<int> indoor, int pairsPerRow)
{
    auto* frame = new QGroupBox(title, this);
    frame->setObjectName(name);
    auto* layout = new QGridLayout(frame);
    layout->setSpacing(2);
    int slot = 0;
    const auto place = [&](QLineEdit* caption, QLineEdit* value) {
        layout->addWidget(caption, slot / pairsPerRow, 2 * (slot % pairsPerRow));
        layout->addWidget(value, slot / pairsPerRow, 2 * (slot % pairsPerRow) + 1);
        ++slot;
    };
    for (int i : outdoor)
        place(Text1[static_cast<std::size_t>(i)], Text2[static_cast<std::size_t>(i)]);
    for (int i : indoor)
        place(Text3[static_cast<std::size_t>(i)], Text4[static_cast<std::size_t>(i)]);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return frame;
}

// The outdoor unit's operating state: mode, fan, switches, clocks and its fault.
void EngineeringMonitor::buildStatusFrame(QGridLayout* grid)
{
    StatusFrm = boxFrame(
        QStringLiteral("StatusFrm"), QString(),
        {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 19, 20, 16, 17, 18, 21, 22, 23, 44}, {}, 3);
    grid->addWidget(StatusFrm, 0, 0);
}

// Frequencies: the ones asked for and run, and every limit with its rate.
void EngineeringMonitor::buildFreqFrame(QGridLayout* grid)
{
    FreqFrm = boxFrame(QStringLiteral("FreqFrm"), QStringLiteral("限频措施"),
                       {6, 7, 8, 46, 47, 48, 49, 50, 54, 51, 55, 52, 56, 53, 27, 28}, {}, 2);
    grid->addWidget(FreqFrm, 0, 1);
}

void EngineeringMonitor::buildOutDoorTempFrame(QGridLayout* grid)
{
    OutDoorTempFrm = boxFrame(QStringLiteral("OutDoorTempFrm"), QStringLiteral("室外温度显示区"),
                              {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 58}, {}, 1);
    grid->addWidget(OutDoorTempFrm, 0, 2, 2, 1);
}

// What identifies the machine and how it is set up: codes, model byte, version, jumpers and
// switches, and the boxes no frame fills.
void EngineeringMonitor::buildMachRegFrame(QGridLayout* grid)
{
    MachRegFrm = boxFrame(QStringLiteral("MachRegFrm"), QString(),
                          {24, 25, 26, 45, 57, 30, 31, 32, 33}, {}, 3);
    grid->addWidget(MachRegFrm, 1, 0);
}

// The system figures that belong to no single unit.
void EngineeringMonitor::buildInDoorFrame(QGridLayout* grid)
{
    InDoorFrm = boxFrame(QStringLiteral("InDoorFrm"), QStringLiteral("其它信息显示区"), {},
                         {15, 16, 17, 18, 19, 24, 25}, 2);
    grid->addWidget(InDoorFrm, 1, 1);
}

// The inverter module: its current, heat, voltages and why it stopped, then what was sent to it
// and came back, a row of hexadecimal bytes each.
void EngineeringMonitor::buildModuleFrame(QGridLayout* grid)
{
    constexpr int pairsPerRow = 3;
    ModuleFrm = boxFrame(QStringLiteral("ModuleFrm"), QStringLiteral("模块通信信息显示区"), {9, 29},
                         {26, 27, 28}, pairsPerRow);
    auto* layout = static_cast<QGridLayout*>(ModuleFrm->layout());
    for (int i : {22, 23}) {
        QLineEdit* value = Text4[static_cast<std::size_t>(i)];
        value->setMinimumWidth(3 * valueWidth);
        value->setMaximumWidth(QWIDGETSIZE_MAX);
        const int row = layout->rowCount();
        layout->addWidget(Text3[static_cast<std::size_t>(i)], row, 0);
        layout->addWidget(value, row, 1, 1, 2 * pairsPerRow - 1);
    }
    grid->addWidget(ModuleFrm, 2, 0, 1, 2);
}

// The unit lamps with their labels, and the details of the unit a label click chose.
void EngineeringMonitor::buildUnitFrames(QGridLayout* grid)
{
    Frame2 = new QGroupBox(QStringLiteral("Frame2"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* lamps = new QHBoxLayout(Frame2);
    for (int u = 0; u < unitCount; ++u) {
        const auto n = static_cast<std::size_t>(u);
        auto* lamp = new QWidget(Frame2);
        lamp->setObjectName(QStringLiteral("Shape1_%1").arg(u));
        lamp->setFixedSize(lampSize, lampSize);
        lamp->setAutoFillBackground(true);
        keepSlotWhenHidden(lamp);
        auto* label = new ClickableLabel(QString::number(u + 1), Frame2);
        label->setObjectName(QStringLiteral("Label1_%1").arg(u));
        keepSlotWhenHidden(label);
        connect(label, &ClickableLabel::clicked, this, [this, u] { emit unitChosen(u); });
        lamps->addWidget(lamp);
        lamps->addWidget(label);
        Shape1[n] = lamp;
        Label1[n] = label;
    }
    UnitInDoorFrm = boxFrame(QStringLiteral("UnitInDoorFrm"), shown.UnitInDoorFrm, {},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(Frame2);
    column->addWidget(UnitInDoorFrm, 1);
    grid->addLayout(column, 0, 3, 3, 1);
}

// Below the frames: the link status, the frame progress, the clock and the checksum box.
void EngineeringMonitor::buildLinkRow(QGridLayout* grid)
{
    CommStatusTxT = readOnlyBox(this, QStringLiteral("CommStatusTxT"));
    VavleOutSetBar = new QProgressBar(this);
    VavleOutSetBar->setObjectName(QStringLiteral("VavleOutSetBar"));
    // The clock and checksum boxes belong to the link, not to the monitor texts, and so do
    // their captions.
    Text3[20]->setText(QStringLiteral("当前时间"));
    Text3[21]->setText(QStringLiteral("校验"));
    auto* row = new QHBoxLayout;
    row->addWidget(CommStatusTxT);
    row->addWidget(VavleOutSetBar, 1);
    for (int i : {20, 21}) {
        row->addWidget(Text3[static_cast<std::size_t>(i)]);
        row->addWidget(Text4[static_cast<std::size_t>(i)]);
    }
    grid->addLayout(row, 3, 0, 1, 4);
}

void EngineeringMonitor::buildCommandRow(QGridLayout* grid)
{
    Start_Cmd = commandButton(
        this, QStringLiteral("Start_Cmd"), QStringLiteral("&S 开始"),
        QStringLiteral("启动测试程序（若之前未通过测试屏幕菜单选择通信端口,系统默认COM1,否则按照"
                       "选择的通信端口运行测试程序）!"));
    Pause_Cmd = commandButton(this, QStringLiteral("Pause_Cmd"), QStringLiteral("&P 暂停"),
                              QStringLiteral("暂时关闭通信,稍后再运行!"));
    Quit_Cmd = commandButton(this, QStringLiteral("Quit_Cmd"), QStringLiteral("&Q 退出"),
                             QStringLiteral("退出测试程序!"));
    Clear_Cmd = commandButton(this, QStringLiteral("Clear_Cmd"), QStringLiteral("&Del 清屏"),
                              QStringLiteral("清除测试屏幕上的数字显示!"));
    Color_Cmd = commandButton(
        this, QStringLiteral("Color_Cmd"), QStringLiteral("&C  颜色"),
        QStringLiteral("统一改变测试屏幕上的文本及数字显示颜色(若需要单独更改，请双击要改的测试屏"
                       "幕显示文字框或数字框)!"));
    Font_Cmd = commandButton(
        this, QStringLiteral("Font_Cmd"), QStringLiteral("&F  字体"),
        QStringLiteral("统一改变测试屏幕的字体的种类、尺寸、空心、虚线等特殊效果（若须单独更改字"
                       "体，请双击测试屏幕的文字框或数字框）!"));
    LookInDoor_Cmd =
        commandButton(this, QStringLiteral("LookInDoor_Cmd"), QStringLiteral("&Look看源数据"));
    cmdCurve = commandButton(this, QStringLiteral("cmdCurve"), QStringLiteral("&C 曲线"),
                             QStringLiteral("曲线分析"));

    CommPortSelTxT =
        readOnlyBox(this, QStringLiteral("CommPortSelTxT"), QStringLiteral("通信端口选择"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("选择一个用来接收数据的串行通信端口!"));
    for (int n = 1; n <= 16; ++n)
        Combo1->addItem(QStringLiteral("Com%1").arg(n));
    txtFanFeedNum =
        readOnlyBox(this, QStringLiteral("txtFanFeedNum"), QStringLiteral("风机反馈脉冲数选择"));
    for (QLineEdit* heading : {CommPortSelTxT, txtFanFeedNum})
        heading->setFixedWidth(2 * captionWidth);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("12")});

    auto* row = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{
             Start_Cmd, Pause_Cmd, Quit_Cmd, Clear_Cmd, Color_Cmd, Font_Cmd, LookInDoor_Cmd,
             cmdCurve, CommPortSelTxT, Combo1, txtFanFeedNum, Combo2})
        row->addWidget(control);
    grid->addLayout(row, 4, 0, 1, 4);
}

void EngineeringMonitor::connectCommands()
{
    connect(Start_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::startRequested);
    connect(Pause_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::pauseRequested);
    connect(Quit_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::quitRequested);
    connect(Clear_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::Clear_Cmd_Click);
    connect(Color_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::Color_Cmd_Click);
    connect(Font_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::Font_Cmd_Click);
    connect(LookInDoor_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::LookInDoor_Cmd_Click);
    // Only the engineer's own choice counts as a click; the set-up selects entries silently.
    connect(Combo1, &QComboBox::activated, this, &EngineeringMonitor::portListChosen);
    connect(Combo2, &QComboBox::activated, this,
            [this](int index) { emit fanPulsesChosen(Combo2->itemText(index).toInt()); });
}

void EngineeringMonitor::showChoices(int portListPosition, int fanPulses)
{
    Combo1->setCurrentIndex(portListPosition);
    Combo2->setCurrentIndex(Combo2->findText(QString::number(fanPulses)));
}

// Called for every burst of bytes; a line edit lays its text out again even when it is unchanged.
void EngineeringMonitor::followIndicators(const LinkIndicators& indicators)
{
    const LinkIndicators::Boxes& now = indicators.boxes();
    setCommStatusText(now.commStatusText);
    setCommStatusColour(now.commStatusColour);
    setProgressMaximum(now.progressMaximum);
    setProgressValue(now.progress);
    if (now.checksumGood)
        showChecksum(*now.checksumGood);
    connect(&indicators, &LinkIndicators::commStatusText, this,
            &EngineeringMonitor::setCommStatusText);
    connect(&indicators, &LinkIndicators::commStatusColour, this,
            &EngineeringMonitor::setCommStatusColour);
    connect(&indicators, &LinkIndicators::progressMaximumChanged, this,
            &EngineeringMonitor::setProgressMaximum);
    connect(&indicators, &LinkIndicators::progressChanged, this,
            &EngineeringMonitor::setProgressValue);
    connect(&indicators, &LinkIndicators::checksumBoxChanged, this,
            &EngineeringMonitor::showChecksum);
}

void EngineeringMonitor::setCommStatusText(const QString& text)
{
    if (CommStatusTxT->text() != text)
        CommStatusTxT->setText(text);
}

void EngineeringMonitor::setCommStatusColour(DisplayColour colour)
{
    setTextColour(CommStatusTxT, colour);
}

void EngineeringMonitor::setProgressMaximum(int maximum)
{
    VavleOutSetBar->setMaximum(maximum);
}

void EngineeringMonitor::setProgressValue(int value)
{
    VavleOutSetBar->setValue(value);
}

void EngineeringMonitor::showTimeOfDay(const QString& text)
{
    Text4[20]->setText(text);
}

void EngineeringMonitor::showChecksum(bool good)
{
    const QString verdict = MonitorTexts::checksumText(good);
    if (Text4[21]->text() != verdict)
        Text4[21]->setText(verdict);
    setBoxColours(Text4[21], good ? DisplayColour::Green : DisplayColour::Red);
}

// Only what changed is written: the texts change a few boxes per frame, and a box whose text is
// set again repaints all the same. The clock and checksum boxes have their own writers; the
// texts leave them alone unless they change them.
void EngineeringMonitor::showTexts(const MonitorTexts& texts)
{
    for (std::size_t i = 0; i < texts.Text2.size(); ++i) {
        if (texts.Text2[i] != shown.Text2[i])
            Text2[i]->setText(texts.Text2[i]);
    }
    for (std::size_t i = 0; i < texts.Text4.size(); ++i) {
        if (texts.Text4[i] != shown.Text4[i])
            Text4[i]->setText(texts.Text4[i]);
    }
    for (int u = 0; u < unitCount; ++u) {
        const auto n = static_cast<std::size_t>(u);
        if (texts.lamps[n] != shown.lamps[n])
            showLamp(u, texts.lamps[n]);
    }
    if (texts.Text3_28 != shown.Text3_28)
        Text3[28]->setText(texts.Text3_28);
    if (texts.busVoltageShown != shown.busVoltageShown) {
        Text3[27]->setVisible(texts.busVoltageShown);
        Text4[27]->setVisible(texts.busVoltageShown);
    }
    if (texts.UnitInDoorFrm != shown.UnitInDoorFrm)
        UnitInDoorFrm->setTitle(texts.UnitInDoorFrm);
    shown = texts;
}

void EngineeringMonitor::writeAll(const MonitorTexts& texts)
{
    for (std::size_t i = 0; i < texts.Text2.size(); ++i)
        Text2[i]->setText(texts.Text2[i]);
    for (std::size_t i = 0; i < texts.Text4.size(); ++i)
        Text4[i]->setText(texts.Text4[i]);
    for (int u = 0; u < unitCount; ++u)
        showLamp(u, texts.lamps[static_cast<std::size_t>(u)]);
    Text3[28]->setText(texts.Text3_28);
    Text3[27]->setVisible(texts.busVoltageShown);
    Text4[27]->setVisible(texts.busVoltageShown);
    UnitInDoorFrm->setTitle(texts.UnitInDoorFrm);
    shown = texts;
}

void EngineeringMonitor::showLamp(int unit, MonitorTexts::Lamp lamp)
{
    const auto n = static_cast<std::size_t>(unit);
    const bool lit = lamp != MonitorTexts::Lamp::hidden;
    Shape1[n]->setVisible(lit);
    Label1[n]->setVisible(lit);
    if (lit) {
        QPalette palette = Shape1[n]->palette();
        palette.setColor(QPalette::Window,
                         toQColor(lamp == MonitorTexts::Lamp::green ? DisplayColour::Green
                                                                    : DisplayColour::Red));
        Shape1[n]->setPalette(palette);
    }
}

void EngineeringMonitor::refreshRawData(int frameType)
{
    if (!InDoorDataDisp->isVisible())
        return;
    if (frameType == 2)
        InDoorDataDisp->showBytes(RawDataWindow::statusGrid, store);
    else if (frameType == 3)
        InDoorDataDisp->showBytes(RawDataWindow::sensorGrid, store);
}

// The value boxes and lamps go blank; captions, frames and colours stay as they are.
void EngineeringMonitor::Clear_Cmd_Click()
{
    const int units = store.indoorUnitCount();
    for (int u = 0; u < units; ++u) {
        showLamp(u, MonitorTexts::Lamp::hidden);
        shown.lamps[static_cast<std::size_t>(u)] = MonitorTexts::Lamp::hidden;
    }
    if (InDoorDataDisp->grid(RawDataWindow::statusGrid)->isVisible())
        InDoorDataDisp->clearUnits(units);
    for (int i = 0; i <= lastOutdoorBox(); ++i) {
        Text2[static_cast<std::size_t>(i)]->clear();
        shown.Text2[static_cast<std::size_t>(i)].clear();
    }
    for (int i = 0; i < indoorBoxCount; ++i) {
        Text4[static_cast<std::size_t>(i)]->clear();
        shown.Text4[static_cast<std::size_t>(i)].clear();
    }
    emit screenCleared();
}

// The value boxes only; captions keep their colour, and so do the bus and supply voltage boxes.
void EngineeringMonitor::Color_Cmd_Click()
{
    const std::optional<QColor> colour =
        prompts.chooseColour(mainWindow(), foreColour(Text2[0]), colourDialogPlace);
    if (!colour)
        return;
    for (int i = 0; i <= lastOutdoorBox(); ++i)
        setTextColour(Text2[static_cast<std::size_t>(i)], *colour);
    for (int i = 0; i <= lastColouredIndoorBox; ++i)
        setTextColour(Text4[static_cast<std::size_t>(i)], *colour);
}

void EngineeringMonitor::Font_Cmd_Click()
{
    const std::optional<QFont> font =
        prompts.chooseFont(mainWindow(), Text1[0]->font(), fontDialogPlace);
    if (!font || font->family().isEmpty())
        return;
    for (int i = 0; i <= lastOutdoorBox(); ++i) {
        applyFontProperties(Text1[static_cast<std::size_t>(i)], *font);
        applyFontProperties(Text2[static_cast<std::size_t>(i)], *font);
    }
    for (int i = 0; i < indoorBoxCount; ++i) {
        applyFontProperties(Text3[static_cast<std::size_t>(i)], *font);
        applyFontProperties(Text4[static_cast<std::size_t>(i)], *font);
    }
    for (QWidget* other :
         std::initializer_list<QWidget*>{CommPortSelTxT, CommStatusTxT, FreqFrm, InDoorFrm,
                                         ModuleFrm, OutDoorTempFrm, UnitInDoorFrm})
        applyFontProperties(other, *font);
}

void EngineeringMonitor::LookInDoor_Cmd_Click()
{
    if (store.byte(0, 9) == 0) {
        prompts.errorMessage(window(), QStringLiteral("没有连接内机!"), warningTitle);
        return;
    }
    const std::optional<QString> answer = prompts.inputText(
        window(), QStringLiteral("请输入密码!"), QStringLiteral("口令验证窗口"), QString());
    if (!AccessCode::accepts(answer.value_or(QString()))) {
        prompts.errorMessage(window(), QStringLiteral("口令未通过验证!"), warningTitle);
        return;
    }
    InDoorDataDisp->show();
    ScreenFit::place(*InDoorDataDisp, InDoorDataDisp->size());
    InDoorDataDisp->raise();
    InDoorDataDisp->applyFormat();
    InDoorDataDisp->showBytes(RawDataWindow::statusGrid, store);
    InDoorDataDisp->showBytes(RawDataWindow::sensorGrid, store);
}

// One box at a time: "0" its text colour, "1" its background, any other answer (a cancelled
// input box included) its font.
void EngineeringMonitor::styleOneBox(QLineEdit* box)
{
    const QString choice =
        prompts
            .inputText(window(),
                       QStringLiteral("请选择：  0 = 修改显示字体前景颜色 1=修改显示字体背景颜色 "
                                      "其它 = 修改显示字体类型、大小及效果"),
                       QStringLiteral("更改字体属性对话框"), QStringLiteral("0"))
            .value_or(QString());
    if (choice == QLatin1String("0") || choice == QLatin1String("1")) {
        const bool fore = choice == QLatin1String("0");
        const std::optional<QColor> colour = prompts.chooseColour(
            mainWindow(), fore ? foreColour(box) : backColour(box), colourDialogPlace);
        if (colour && fore)
            setTextColour(box, *colour);
        else if (colour)
            setBackColour(box, *colour);
        return;
    }
    const std::optional<QFont> font =
        prompts.chooseFont(mainWindow(), box->font(), fontDialogPlace);
    if (font && !font->family().isEmpty())
        applyFontProperties(box, *font);
}

bool EngineeringMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            styleOneBox(box);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int EngineeringMonitor::lastOutdoorBox() const
{
    return store.lastOutdoorBox;
}

// The dialogs open at a place measured from the main window, whichever window holds the monitor.
QWidget* EngineeringMonitor::mainWindow()
{
    QWidget* top = this;
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

} // namespace kz
