#include "live/OperationTab.h"

#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/FlexGrid.h"
#include "ui/NamedLabel.h"
#include "ui/SystemClockRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kz {

namespace {

struct BoxInfo {
    int index;
    const char* caption;
};

// The outdoor boxes by frame, in the order they are laid out.
constexpr BoxInfo systemBoxes[] = {
    {0, "Run State"},   {1, "ForcedRun"}, {2, "RatedRun"},
    {6, "Target Freq"}, {7, "Run Freq"},  {8, "Fan State"},
};
constexpr BoxInfo sensorBoxes[] = {
    {4, "Tc"},        {5, "Tao"},       {12, "Te"},   {13, "Ts"},     {14, "Toci"},
    {15, "Ps (Mpa)"}, {16, "Pd (Mpa)"}, {17, "Td"},   {18, "Tc2ave"}, {19, "Tmave"},
    {20, "Fin"},      {21, "Idc"},      {22, "Imtr"}, {23, "Tc2max"},
};
// Lamps shpOutput 0..3 and the lblOutdoorDisp index of their captions.
constexpr BoxInfo lamps[] = {{9, "4WV"}, {10, "SV2"}, {11, "PTC"}, {3, "Heater"}};

QString captionName(int index)
{
    return QStringLiteral("lblOutdoorDisp_%1").arg(index);
}

} // namespace

OperationTab::OperationTab(const LiveRecord& record, const DiagnosticTexts& texts, QWidget* parent)
    : QWidget(parent), record(record), texts(texts)
{
    setObjectName(QStringLiteral("OperationTab"));
    auto* top = new QHBoxLayout;
    top->addWidget(buildSystemFrame());
    top->addWidget(buildSensorFrame(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildIndoorFrame());
    layout->addStretch(1);
    layout->addLayout(buildClockRow());
    layout->addLayout(buildConclusionRow());
}

namespace {

// The boxes of a frame with their captions, `columns` caption-box pairs to a row.
template <std::size_t N>
QGridLayout* addBoxes(QGroupBox* frame, const BoxInfo (&boxes)[N], int columns,
                      std::array<QLineEdit*, OperationTab::boxCount>& txtOutdoorDisp)
{
    auto* grid = new QGridLayout(frame);
    int slot = 0;
    for (const BoxInfo& info : boxes) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtOutdoorDisp_%1").arg(info.index));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(72);
        txtOutdoorDisp[static_cast<std::size_t>(info.index)] = box;
        const int row = slot / columns;
        const int col = (slot % columns) * 2;
        grid->addWidget(
            namedLabel(captionName(info.index), QString::fromLatin1(info.caption), frame), row,
            col);
        grid->addWidget(box, row, col + 1);
        ++slot;
    }
    return grid;
}

} // namespace

QGroupBox* OperationTab::buildSystemFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Outdoor Unit System Data"), this);
    frame->setObjectName(QStringLiteral("fraFrame_1"));
    QGridLayout* grid = addBoxes(frame, systemBoxes, 2, txtOutdoorDisp);
    auto* lampRow = new QHBoxLayout;
    for (std::size_t i = 0; i < shpOutput.size(); ++i) {
        auto* lamp = new QLabel(frame);
        lamp->setObjectName(QStringLiteral("shpOutput_%1").arg(i));
        lamp->setFixedSize(18, 18);
        lamp->setFrameShape(QFrame::Box);
        shpOutput[i] = lamp;
        lampRow->addWidget(lamp);
        lampRow->addWidget(
            namedLabel(captionName(lamps[i].index), QString::fromLatin1(lamps[i].caption), frame));
        lampRow->addSpacing(8);
        setLabelColours(lamp, DisplayColour::LampOff, DisplayColour::Black);
    }
    lampRow->addStretch();
    grid->addLayout(lampRow, 3, 0, 1, 4);
    lblOutdoorErrCode = namedLabel(QStringLiteral("lblOutdoorErrCode"),
                                   QStringLiteral("Diagnostic Code:                             0 "
                                                  "- Normal"),
                                   frame);
    lblOutdoorErrCode->setFrameShape(QFrame::Panel);
    lblOutdoorErrCode->setFrameShadow(QFrame::Sunken);
    grid->addWidget(lblOutdoorErrCode, 4, 0, 1, 4);
    return frame;
}

QGroupBox* OperationTab::buildSensorFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Outdoor Unit Sensor Data"), this);
    frame->setObjectName(QStringLiteral("fraFrame_0"));
    addBoxes(frame, sensorBoxes, 4, txtOutdoorDisp);
    return frame;
}

QGroupBox* OperationTab::buildIndoorFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Indoor Units Data"), this);
    frame->setObjectName(QStringLiteral("fraFrame_5"));
    auto* layout = new QVBoxLayout(frame);
    mshfIndoorData = new FlexGrid(frame);
    mshfIndoorData->setObjectName(QStringLiteral("mshfIndoorData"));
    mshfIndoorData->setRows(6);
    mshfIndoorData->setCols(13);
    mshfIndoorData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mshfIndoorData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mshfIndoorData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(mshfIndoorData);
    layout->addWidget(namedLabel(captionName(57), QStringLiteral("Diagnostic Codes"), frame));
    for (int row = 1; row <= 5; ++row) {
        auto* line = namedLabel(
            QStringLiteral("lblIndoorErrCode_%1").arg(row),
            QStringLiteral("Unit %1 Diagnostic Code: 0 - Normal").arg(QChar(u'A' + row - 1)),
            frame);
        lblIndoorErrCode[static_cast<std::size_t>(row)] = line;
        layout->addWidget(line);
    }
    connect(mshfIndoorData, &FlexGrid::mouseMovedOverCell, this, [this](int row, int col) {
        // The diagnostic number alone says little; its cell explains itself on hover.
        mshfIndoorData->setToolTip(col == 12 && row >= 0 ? mshfIndoorData->textMatrix(row, 12)
                                                         : QString());
    });
    return frame;
}

QLayout* OperationTab::buildClockRow()
{
    auto* row = new QHBoxLayout;
    clockRow = new SystemClockRow(1, 24, this);
    connect(clockRow, &SystemClockRow::clockPressed, this, &OperationTab::systemClockPressed);
    row->addWidget(clockRow);
    row->addSpacing(24);
    row->addWidget(namedLabel(captionName(55), QStringLiteral("Defrost Accumulative Time"), this));
    lblDefrostTime = namedLabel(QStringLiteral("lblDefrostTime"), QStringLiteral("00:00:00"), this);
    row->addWidget(lblDefrostTime);
    row->addStretch();
    lblClickHere = new ClickableLabel(QStringLiteral(" Click here for abbr Description"), this);
    lblClickHere->setObjectName(QStringLiteral("lblClickHere"));
    lblClickHere->setCursor(Qt::PointingHandCursor);
    setTextColour(lblClickHere, DisplayColour::Red);
    row->addWidget(lblClickHere);
    connect(lblClickHere, &ClickableLabel::clicked, this, &OperationTab::abbreviationLinkClicked);
    return row;
}

QLayout* OperationTab::buildConclusionRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(namedLabel(captionName(45), QStringLiteral("Test Conclusion"), this));
    lblOperationConlusion_0 =
        namedLabel(QStringLiteral("lblOperationConlusion_0"), QString(), this);
    row->addWidget(lblOperationConlusion_0, 1);
    return row;
}

void OperationTab::showRecord()
{
    display.refresh(record, texts, *this);
}

void OperationTab::languageApplied()
{
    display.redrawFaultLines();
    showRecord();
}

void OperationTab::showClocks(const QString& compressor, const QString& defrost)
{
    clockRow->showTime(compressor);
    if (lblDefrostTime->text() != defrost)
        lblDefrostTime->setText(defrost);
}

void OperationTab::setIndoorHeaderText(int row, int column, const QString& text)
{
    mshfIndoorData->setTextMatrix(row, column, text);
}

void OperationTab::clearConclusion()
{
    lblOperationConlusion_0->clear();
}

void OperationTab::applyGridHeader()
{
    mshfIndoorData->setFormatString(columnFormat);
    mshfIndoorData->setFormatString(rowFormat);
    // Five units and a header: the grid is exactly as tall as its rows, never a scroll area.
    int height = 2 * mshfIndoorData->frameWidth();
    for (int row = 0; row < mshfIndoorData->rows(); ++row)
        height += mshfIndoorData->rowHeight(row);
    mshfIndoorData->setFixedHeight(height);
}

void OperationTab::setBoxText(int index, const QString& text)
{
    if (index < 0 || index >= boxCount || !txtOutdoorDisp[static_cast<std::size_t>(index)])
        return;
    QLineEdit* box = txtOutdoorDisp[static_cast<std::size_t>(index)];
    if (box->text() != text)
        box->setText(text);
}

void OperationTab::setBoxBackground(int index, DisplayColour colour)
{
    if (index < 0 || index >= boxCount || !txtOutdoorDisp[static_cast<std::size_t>(index)])
        return;
    setBoxColours(txtOutdoorDisp[static_cast<std::size_t>(index)], colour);
}

void OperationTab::setLamp(int index, DisplayColour colour)
{
    if (index < 0 || index >= static_cast<int>(shpOutput.size()))
        return;
    setLabelColours(shpOutput[static_cast<std::size_t>(index)], colour, DisplayColour::Black);
}

void OperationTab::setOutdoorError(const QString& caption, DisplayColour background,
                                   DisplayColour text)
{
    if (lblOutdoorErrCode->text() != caption)
        lblOutdoorErrCode->setText(caption);
    setLabelColours(lblOutdoorErrCode, background, text);
}

void OperationTab::setIndoorCell(int row, int column, const QString& text)
{
    if (mshfIndoorData->textMatrix(row, column) != text)
        mshfIndoorData->setTextMatrix(row, column, text);
}

void OperationTab::setIndoorCellBackground(int row, int column, DisplayColour colour)
{
    mshfIndoorData->setCellBackColor(row, column, toQColor(colour));
    mshfIndoorData->setCurrentCell(row, column);
}

void OperationTab::setIndoorDiagLine(int row, const QString& caption, DisplayColour background,
                                     DisplayColour text)
{
    if (row < 1 || row > 5)
        return;
    QLabel* line = lblIndoorErrCode[static_cast<std::size_t>(row)];
    line->setText(caption);
    setLabelColours(line, background, text);
}

} // namespace kz
