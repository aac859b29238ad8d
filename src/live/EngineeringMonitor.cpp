#include "live/EngineeringMonitor.h"

#include "ui/DisplayColours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace kz {

namespace {

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

EngineeringMonitor::EngineeringMonitor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EngineeringMonitor"));

    CommStatusTxT = readOnlyBox(this, QStringLiteral("CommStatusTxT"));
    VavleOutSetBar = new QProgressBar(this);
    VavleOutSetBar->setObjectName(QStringLiteral("VavleOutSetBar"));

    Text3_20 = readOnlyBox(this, QStringLiteral("Text3_20"), QStringLiteral("当前时间"));
    Text4_20 = readOnlyBox(this, QStringLiteral("Text4_20"));
    Text3_21 = readOnlyBox(this, QStringLiteral("Text3_21"), QStringLiteral("校验"));
    Text4_21 = readOnlyBox(this, QStringLiteral("Text4_21"));

    Start_Cmd = commandButton(
        this, QStringLiteral("Start_Cmd"), QStringLiteral("&S 开始"),
        QStringLiteral("启动测试程序（若之前未通过测试屏幕菜单选择通信端口,系统默认COM1,否则按照"
                       "选择的通信端口运行测试程序）!"));
    Pause_Cmd = commandButton(this, QStringLiteral("Pause_Cmd"), QStringLiteral("&P 暂停"),
                              QStringLiteral("暂时关闭通信,稍后再运行!"));
    Quit_Cmd = commandButton(this, QStringLiteral("Quit_Cmd"), QStringLiteral("&Q 退出"),
                             QStringLiteral("退出测试程序!"));

    CommPortSelTxT =
        readOnlyBox(this, QStringLiteral("CommPortSelTxT"), QStringLiteral("通信端口选择"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("选择一个用来接收数据的串行通信端口!"));
    for (int n = 1; n <= 16; ++n)
        Combo1->addItem(QStringLiteral("Com%1").arg(n));

    txtFanFeedNum =
        readOnlyBox(this, QStringLiteral("txtFanFeedNum"), QStringLiteral("风机反馈脉冲数选择"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("12")});

    auto* layout = new QGridLayout(this);
    layout->addWidget(CommStatusTxT, 0, 0);
    layout->addWidget(VavleOutSetBar, 0, 1, 1, 3);
    layout->addWidget(Text3_20, 1, 0);
    layout->addWidget(Text4_20, 1, 1);
    layout->addWidget(Text3_21, 1, 2);
    layout->addWidget(Text4_21, 1, 3);
    layout->addWidget(Start_Cmd, 2, 0);
    layout->addWidget(Pause_Cmd, 2, 1);
    layout->addWidget(Quit_Cmd, 2, 2);
    layout->addWidget(CommPortSelTxT, 3, 0);
    layout->addWidget(Combo1, 3, 1);
    layout->addWidget(txtFanFeedNum, 3, 2);
    layout->addWidget(Combo2, 3, 3);

    connect(Start_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::startRequested);
    connect(Pause_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::pauseRequested);
    connect(Quit_Cmd, &QPushButton::clicked, this, &EngineeringMonitor::quitRequested);
    // Only the engineer's own choice counts as a click; the set-up selects entries silently.
    connect(Combo1, &QComboBox::activated, this, &EngineeringMonitor::portListChosen);
    connect(Combo2, &QComboBox::activated, this,
            [this](int index) { emit fanPulsesChosen(Combo2->itemText(index).toInt()); });
}

void EngineeringMonitor::resetChoices()
{
    Combo1->setCurrentIndex(0);
    emit portListChosen(0);
    Combo2->setCurrentIndex(2);
    emit fanPulsesChosen(Combo2->currentText().toInt());
}

void EngineeringMonitor::setCommStatusText(const QString& text)
{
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
    Text4_20->setText(text);
}

void EngineeringMonitor::showChecksum(bool good)
{
    Text4_21->setText(good ? QStringLiteral("正确！") : QStringLiteral("出错！"));
    setBoxColours(Text4_21, good ? DisplayColour::Green : DisplayColour::Red);
}

} // namespace kz
