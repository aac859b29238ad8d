#include "live/OperationTab.h"

#include "link/SystemSize.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/FlexGrid.h"
#include "ui/LayoutRules.h"
#include "ui/NamedLabel.h"
#include "ui/SteadyText.h"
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

// The two outdoor frames share the width two to three, whatever their texts: two caption-box
// pairs a row beside four.
constexpr int systemFrameShare = 2;
constexpr int sensorFrameShare = 3;
constexpr int boxWidth = 72;
// The diagnostic lines under the grid are bars that turn red; they get room around the text.
constexpr int diagLineMargin = 3;
constexpr int diagLinePadding = 10;
constexpr int diagLineSpacing = 6;
// The columns of mshfIndoorData that show what a unit measures and runs: HP to Pcode.
constexpr int firstValueColumn = 1;
constexpr int lastValueColumn = 11;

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
    top->addWidget(buildSystemFrame(), systemFrameShare);
    top->addWidget(buildSensorFrame(), sensorFrameShare);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The indoor frame takes the height the others leave, so the diagnostic lines get it.
    layout->addWidget(buildIndoorFrame(), 1);
    layout->addLayout(buildFooter());
}

namespace {

// A caption whose width is its share of the frame, not its text.
ElidingLabel* shareCaption(const QString& name, const QString& text, QWidget* parent)
{
    ElidingLabel* caption = namedCaption(name, text, parent);
    takeWidthFromLayout(caption);
    return caption;
}

QGroupBox* outdoorFrame(const QString& name, const QString& title, QWidget* parent)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    takeWidthFromLayout(frame);
    return frame;
}

// The boxes of a frame with their captions, `columns` caption-box pairs to a row. The boxes have
// one width and the captions share the rest equally.
template <std::size_t N>
QGridLayout* addBoxes(QGroupBox* frame, const BoxInfo (&boxes)[N], int columns,
                      std::array<QLineEdit*, OperationTab::boxCount>& txtOutdoorDisp)
{
    auto* grid = new QGridLayout(frame);
    for (int col = 0; col < columns; ++col)
        grid->setColumnStretch(col * 2, 1);
    int slot = 0;
    for (const BoxInfo& info : boxes) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtOutdoorDisp_%1").arg(info.index));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(boxWidth);
        txtOutdoorDisp[static_cast<std::size_t>(info.index)] = box;
        const int row = slot / columns;
        const int col = (slot % columns) * 2;
        grid->addWidget(
            shareCaption(captionName(info.index), QString::fromLatin1(info.caption), frame), row,
            col);
        grid->addWidget(box, row, col + 1);
        ++slot;
    }
    return grid;
}

} // namespace

QGroupBox* OperationTab::buildSystemFrame()
{
    QGroupBox* frame = outdoorFrame(QStringLiteral("fraFrame_1"),
                                    QStringLiteral("Outdoor Unit System Data"), this);
    QGridLayout* grid = addBoxes(frame, systemBoxes, 2, txtOutdoorDisp);
    grid->addLayout(buildLampRow(frame), 3, 0, 1, 4);
    // A long code text ends in "…" with the whole text as its tool tip; the frame keeps its width.
    const QString normal =
        QStringLiteral("Diagnostic Code:                             0 - Normal");
    lblOutdoorErrCode = shareCaption(QStringLiteral("lblOutdoorErrCode"), normal, frame);
    // A styled panel has its border on all four sides; a sunken one's light lower edge vanished
    // against the frame.
    lblOutdoorErrCode->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lblOutdoorErrCode->setMargin(2);
    grid->addWidget(lblOutdoorErrCode, 4, 0, 1, 4);
    return frame;
}

// The four lamps with their captions, each pair a quarter of the row.
QLayout* OperationTab::buildLampRow(QWidget* frame)
{
    auto* lampRow = new QHBoxLayout;
    for (std::size_t i = 0; i < shpOutput.size(); ++i) {
        auto* lamp = new QLabel(frame);
        lamp->setObjectName(QStringLiteral("shpOutput_%1").arg(i));
        lamp->setFixedSize(18, 18);
        lamp->setFrameShape(QFrame::Box);
        shpOutput[i] = lamp;
        lampRow->addWidget(lamp);
        lampRow->addWidget(
            shareCaption(captionName(lamps[i].index), QString::fromLatin1(lamps[i].caption), frame),
            1);
        setLabelColours(lamp, DisplayColour::LampOff, DisplayColour::Black);
    }
    return lampRow;
}

QGroupBox* OperationTab::buildSensorFrame()
{
    QGroupBox* frame = outdoorFrame(QStringLiteral("fraFrame_0"),
                                    QStringLiteral("Outdoor Unit Sensor Data"), this);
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
    layout->addSpacing(diagLineSpacing);
    ElidingLabel* caption =
        shareCaption(captionName(57), QStringLiteral("Diagnostic Codes"), frame);
    caption->setSizePolicy(caption->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    layout->addWidget(caption);
    layout->addLayout(buildDiagLines(frame), 1);
    connect(mshfIndoorData, &FlexGrid::mouseMovedOverCell, this, [this](int row, int col) {
        // The diagnostic number alone says little; its cell explains itself on hover.
        mshfIndoorData->setToolTip(col == 12 && row >= 0 ? mshfIndoorData->textMatrix(row, 12)
                                                         : QString());
    });
    return frame;
}

// One bar a unit, spread evenly over the height the grid leaves, so that a unit's line stands
// apart from its neighbours and a red one reads at a glance.
QLayout* OperationTab::buildDiagLines(QWidget* frame)
{
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (int row = 1; row <= indoorUnitCount; ++row) {
        ElidingLabel* line = shareCaption(
            QStringLiteral("lblIndoorErrCode_%1").arg(row),
            QStringLiteral("Unit %1 Diagnostic Code: 0 - Normal").arg(QChar(u'A' + row - 1)),
            frame);
        line->setMargin(diagLineMargin);
        line->setFixedHeight(line->fontMetrics().height() + 2 * diagLineMargin + diagLinePadding);
        lblIndoorErrCode[static_cast<std::size_t>(row)] = line;
        lines->addWidget(line);
        lines->addStretch(1);
    }
    return lines;
}

// Clocks, the link to the abbreviations and the test conclusion in three columns of equal
// width, so that no caption of a language file pushes another part of the rows aside.
QLayout* OperationTab::buildFooter()
{
    auto* footer = new QGridLayout;
    for (int column = 0; column < 3; ++column)
        footer->setColumnStretch(column, 1);

    clockRow = new SystemClockRow(1, 24, this);
    clockRow->rowLayout()->addStretch();
    takeWidthFromLayout(clockRow);
    connect(clockRow, &SystemClockRow::clockPressed, this, &OperationTab::systemClockPressed);
    footer->addWidget(clockRow, 0, 0);
    footer->addWidget(buildDefrostClock(), 0, 1);

    lblClickHere = new ClickableLabel(QStringLiteral(" Click here for abbr Description"), this);
    lblClickHere->setObjectName(QStringLiteral("lblClickHere"));
    lblClickHere->setCursor(Qt::PointingHandCursor);
    lblClickHere->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    takeWidthFromLayout(lblClickHere);
    setTextColour(lblClickHere, DisplayColour::Red);
    footer->addWidget(lblClickHere, 0, 2);
    connect(lblClickHere, &ClickableLabel::clicked, this, &OperationTab::abbreviationLinkClicked);

    footer->addWidget(shareCaption(captionName(45), QStringLiteral("Test Conclusion"), this), 1, 0);
    lblOperationConlusion_0 =
        shareCaption(QStringLiteral("lblOperationConlusion_0"), QString(), this);
    footer->addWidget(lblOperationConlusion_0, 1, 1, 1, 2);
    return footer;
}

QWidget* OperationTab::buildDefrostClock()
{
    auto* defrost = new QWidget(this);
    takeWidthFromLayout(defrost);
    auto* row = new QHBoxLayout(defrost);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        namedCaption(captionName(55), QStringLiteral("Defrost Accumulative Time"), defrost));
    lblDefrostTime =
        namedLabel(QStringLiteral("lblDefrostTime"), QStringLiteral("00:00:00"), defrost);
    lblDefrostTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(lblDefrostTime);
    row->addStretch();
    return defrost;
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
    setSteadyText(lblDefrostTime, defrost);
}

void OperationTab::setIndoorHeaderText(int row, int column, const QString& text)
{
    mshfIndoorData->setTextMatrix(row, column, text);
}

void OperationTab::showConclusion(const QString& text, DisplayColour colour)
{
    if (lblOperationConlusion_0->text() != text)
        lblOperationConlusion_0->setText(text);
    setTextColour(lblOperationConlusion_0, colour);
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
    if (row < 1 || row > indoorUnitCount)
        return;
    QLabel* line = lblIndoorErrCode[static_cast<std::size_t>(row)];
    if (line->text() != caption)
        line->setText(caption);
    setLabelColours(line, background, text);
}

void OperationTab::setIndoorRowDimmed(int row, bool dimmed)
{
    // The palette's own dimmed text, as a disabled control shows it, for the unit's values. The
    // name in column 0 only says which unit the row is for, and the diagnostic code is what the
    // outdoor unit reports about the indoor one (a broken link included), so neither is dimmed.
    const QColor colour = dimmed ? palette().color(QPalette::Disabled, QPalette::Text) : QColor();
    for (int column = firstValueColumn; column <= lastValueColumn; ++column)
        mshfIndoorData->setCellForeColor(row, column, colour);
}

void OperationTab::setValuesDimmed(bool dimmed)
{
    if (dimmed == dimmedValues)
        return;
    dimmedValues = dimmed;
    // Only the text colour changes: the backgrounds still say what the last frame said.
    const QColor text =
        palette().color(dimmed ? QPalette::Disabled : QPalette::Active, QPalette::Text);
    const auto recolour = [&text](QWidget* widget) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, text);
        widget->setPalette(palette);
    };
    for (QLineEdit* box : txtOutdoorDisp) {
        if (box)
            recolour(box);
    }
    recolour(mshfIndoorData);
}

} // namespace kz
