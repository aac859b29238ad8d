#include "systest/TroubleShootingTab.h"

#include "systest/TestVerdict.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <iterator>
#include <utility>

namespace kz {

namespace {

using Layout = TroubleShootingLayout;
using Frame = Layout::Frame;

// The tab was drawn in the 8-point system font of a 96 dpi screen, whose lines are 13 pixels
// high, at 15 twips to the pixel. Places grow and shrink with the line height of the font in
// use, so that a larger font still finds room for its lines and the frames keep their
// proportions; a font of 13-pixel lines shows the tab as drawn.
constexpr double twipsPerPixel = 15.0;
constexpr double designLineHeight = 13.0;
// The containers sit as far below the tab's edge as their frames sit right of theirs.
constexpr int containerTopTwips = 60;

enum class Line { item, subItem, criterionBeside, criterionBelow };

struct ReasonLabel {
    Frame frame;
    int row;
    int rowSpan;
    int column;
    int columnSpan;
    Line line;
    const char* text;
};

// lblTrblShooting(i) is entry i. The frames come in the order fraCoolReason(1) to (3),
// fraHeatReason(1) and (2); inside a frame the lines run top to bottom, a left column before the
// right one, and the criterion line comes last. The criterion column of a frame is its last one;
// a line with nothing beside it spans it too, as a criterion elsewhere in the frame may make the
// column wide.
constexpr ReasonLabel reasonLabels[] = {
    // 0 to 2: fraCoolReason(1), criterion a)
    {Frame::fraCoolReason1, 0, 1, 0, 2, Line::item,
     "1. Td temp. sensor is dropped down from the exchanger"},
    {Frame::fraCoolReason1, 1, 1, 0, 2, Line::item, "2. Outdoor ambient temperature is too low"},
    {Frame::fraCoolReason1, 2, 1, 1, 1, Line::criterionBelow, "Td < Tc + Coolz1"},
    // 3 to 7: fraCoolReason(2), criterion b)
    {Frame::fraCoolReason2, 0, 1, 0, 2, Line::item,
     "1. Tc temp. sensor is dropped down from the exchanger"},
    {Frame::fraCoolReason2, 1, 1, 0, 2, Line::item, "2. Lack of refrigerant"},
    {Frame::fraCoolReason2, 2, 1, 0, 1, Line::item, "3. Stop valve is not open"},
    {Frame::fraCoolReason2, 3, 1, 0, 2, Line::item,
     "4. Some hot part is near outdoor ambient sensor"},
    {Frame::fraCoolReason2, 2, 1, 1, 1, Line::criterionBeside, "Tc < Tao + Coolz2"},
    // 8 to 22: fraCoolReason(3), the indoor units in cooling
    {Frame::fraCoolReason3, 0, 1, 0, 1, Line::item, "1. Frequency is too low:"},
    {Frame::fraCoolReason3, 1, 1, 0, 1, Line::subItem, "a) Lack of refrigerant"},
    {Frame::fraCoolReason3, 2, 1, 0, 1, Line::subItem,
     "b) The voltage of input powersource is too low"},
    {Frame::fraCoolReason3, 3, 1, 0, 1, Line::subItem,
     "c) Outdoor ambient temperature is too high"},
    {Frame::fraCoolReason3, 4, 1, 0, 1, Line::subItem, "d) Outdoor fan is working abnormally"},
    {Frame::fraCoolReason3, 0, 1, 1, 2, Line::item, "2. Possible reason with indoor unit:  "},
    {Frame::fraCoolReason3, 1, 1, 1, 2, Line::subItem,
     "a) Indoor capacity is much higher than outdoor capacity"},
    {Frame::fraCoolReason3, 2, 1, 1, 2, Line::subItem, "b) The indoor unit filter is too dirty"},
    {Frame::fraCoolReason3, 3, 1, 1, 2, Line::subItem, "c) The humidity of indoor air is too high"},
    {Frame::fraCoolReason3, 5, 1, 0, 2, Line::item, "3. Possible reason with  pipe system:   "},
    {Frame::fraCoolReason3, 6, 1, 0, 2, Line::subItem, "a) Stop valve is not open"},
    {Frame::fraCoolReason3, 7, 1, 0, 2, Line::subItem,
     "b) Indoor TC1,TC2 temp. sensor is abnormal   "},
    {Frame::fraCoolReason3, 8, 1, 0, 2, Line::subItem,
     "c) PMV is abnormal. Check the wire of EEV is connected with PCB well or not  "},
    {Frame::fraCoolReason3, 9, 1, 0, 2, Line::subItem, "d) Pipe system is blocked"},
    {Frame::fraCoolReason3, 6, 4, 2, 1, Line::criterionBeside, "Tai - AVE(Tc1,Tc2,Tm) < Coolz3"},
    // 23 and 24: fraHeatReason(1), the outdoor criterion in heating
    {Frame::fraHeatReason1, 0, 1, 0, 1, Line::item,
     "1. Td temp. sensor is dropped down from the exchanger"},
    {Frame::fraHeatReason1, 1, 1, 0, 1, Line::item,
     "2.  Indoor capacity is much higher than outdoor capacity"},
    // 25 to 35: fraHeatReason(2), the indoor units in heating
    {Frame::fraHeatReason2, 0, 1, 0, 1, Line::item, "1. Frequency is too low:"},
    {Frame::fraHeatReason2, 1, 1, 0, 1, Line::subItem, "a) Lack of refrigerant"},
    {Frame::fraHeatReason2, 2, 1, 0, 1, Line::subItem,
     "b) The voltage of input powersource is too low"},
    {Frame::fraHeatReason2, 3, 1, 0, 1, Line::subItem, "c) Outdoor ambient temperature is too low"},
    {Frame::fraHeatReason2, 4, 1, 0, 1, Line::item, "2. Possible reason with indoor unit:  "},
    {Frame::fraHeatReason2, 5, 1, 0, 1, Line::subItem,
     "a) Indoor capacity is much higher than outdoor capacity"},
    {Frame::fraHeatReason2, 6, 1, 0, 1, Line::item, "3. Possible reason with  pipe system:   "},
    {Frame::fraHeatReason2, 7, 1, 0, 1, Line::subItem, "a) Stop valve is not open"},
    {Frame::fraHeatReason2, 8, 1, 0, 1, Line::subItem,
     "b) Indoor TC1,TC2 temp. sensor is abnormal   "},
    {Frame::fraHeatReason2, 9, 1, 0, 1, Line::subItem,
     "c) PMV is abnormal. Check the wire of EEV is connected with PCB well or not  "},
    {Frame::fraHeatReason2, 10, 1, 0, 1, Line::subItem, "d) Pipe system is blocked"},
};

Qt::Alignment alignmentOf(Line line)
{
    switch (line) {
    case Line::criterionBeside:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Line::criterionBelow:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QRect twipRect(const Layout::Place& place)
{
    return {place.left, place.top, place.width, place.height};
}

// A frame lies on top of the frames before it in its container, as drawn: the indoor frame of
// cooling over the bottom of the outdoor frames, the second outdoor frame over the right edge of
// the first. What a shown later frame covers of this one, from below and from the right, in
// twips; the lines keep clear of it.
QMargins coveredTwips(const Layout& layout, int f)
{
    const QRect mine = twipRect(layout.frames[f].place);
    const Layout::Container container = Layout::containerOf(static_cast<Frame>(f));
    QMargins covered;
    for (int g = f + 1; g < Layout::frameCount; ++g) {
        if (!layout.frames[g].visible || Layout::containerOf(static_cast<Frame>(g)) != container)
            continue;
        const QRect over = mine.intersected(twipRect(layout.frames[g].place));
        if (over.isEmpty())
            continue;
        if (over.width() == mine.width())
            covered.setBottom(std::max(covered.bottom(), over.height()));
        else if (over.height() == mine.height())
            covered.setRight(std::max(covered.right(), over.width()));
    }
    return covered;
}

// The margins the style gives a frame's lines; set by hand here, as a covered edge adds to them.
QMargins styleMargins(const QWidget* box)
{
    const QStyle* style = box->style();
    return {style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box),
            style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, box),
            style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, box),
            style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, box)};
}

} // namespace

TroubleShootingTab::TroubleShootingTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TroubleShootingTab"));
    fraCool = buildContainer("fraCool");
    fraHeat = buildContainer("fraHeat");
    for (int f = 0; f < Layout::frameCount; ++f)
        buildReasonFrame(static_cast<Frame>(f));
    buildReasonLabels();
    placeFrames();
    showFrames();
}

// The containers are placed by hand, like the frames inside them: their places are the drawn
// ones, scaled, and a layout manager would move them.
QFrame* TroubleShootingTab::buildContainer(const char* name)
{
    auto* container = new QFrame(this);
    container->setObjectName(QString::fromLatin1(name));
    container->setFrameShape(QFrame::NoFrame);
    return container;
}

// Frames are opaque, so that one lying on top of another hides the edge below it.
void TroubleShootingTab::buildReasonFrame(Frame frame)
{
    QFrame* container =
        Layout::containerOf(frame) == Layout::Container::fraCool ? fraCool : fraHeat;
    auto* box = new QGroupBox(QStringLiteral("Diagnostic Possible Reason:"), container);
    box->setObjectName(Layout::frameName(frame));
    box->setAutoFillBackground(true);
    auto* grid = new QGridLayout(box);
    // The frame keeps its drawn size whatever its lines would like.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    reasonFrames[frame] = box;
}

// The lines of a frame stay at its top, except a criterion line drawn at its bottom; the
// criterion column takes only the width of its text.
void TroubleShootingTab::buildReasonLabels()
{
    std::array<bool, Layout::frameCount> stretchesDown{};
    for (std::size_t i = 0; i < std::size(reasonLabels); ++i) {
        const ReasonLabel& entry = reasonLabels[i];
        QGroupBox* box = reasonFrames[entry.frame];
        auto* grid = static_cast<QGridLayout*>(box->layout());
        auto* label = new QLabel(QString::fromLatin1(entry.text), box);
        label->setObjectName(QStringLiteral("lblTrblShooting_%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, entry.row, entry.column, entry.rowSpan, entry.columnSpan,
                        alignmentOf(entry.line));
        if (entry.line == Line::item || entry.line == Line::subItem)
            grid->setColumnStretch(entry.column, 1);
        if (entry.line == Line::subItem)
            subItems << label;
        if (entry.line == Line::criterionBelow) {
            grid->setRowStretch(entry.row, 1);
            stretchesDown[entry.frame] = true;
        }
    }
    for (int f = 0; f < Layout::frameCount; ++f) {
        auto* grid = static_cast<QGridLayout*>(reasonFrames[f]->layout());
        if (!stretchesDown[f])
            grid->setRowStretch(grid->rowCount(), 1);
    }
}

// A lettered line starts under the text of the numbered line above it.
void TroubleShootingTab::indentSubItems()
{
    for (QLabel* label : std::as_const(subItems))
        label->setIndent(label->fontMetrics().horizontalAdvance(QStringLiteral("1. ")));
}

double TroubleShootingTab::fontScale() const
{
    return fontMetrics().height() / designLineHeight / twipsPerPixel;
}

double TroubleShootingTab::fittingScale() const
{
    const double byFont = fontScale();
    const Layout::Place extent = Layout::containerExtent();
    if (width() <= 0 || height() <= 0)
        return byFont;
    const double byWidth = double(width()) / extent.width;
    const double byHeight = double(height()) / (containerTopTwips + extent.height);
    return std::min({byFont, byWidth, byHeight});
}

// Where the tab is too small for its font, the lines shrink with the frames that hold them;
// otherwise they take the tab's own font.
void TroubleShootingTab::fitContainerFonts()
{
    const double shrink = pixelScale / fontScale();
    for (QFrame* container : {fraCool, fraHeat}) {
        if (shrink < 1) {
            QFont fitted = font();
            if (fitted.pointSizeF() > 0)
                fitted.setPointSizeF(fitted.pointSizeF() * shrink);
            else
                fitted.setPixelSize(std::max(1, int(fitted.pixelSize() * shrink)));
            container->setFont(fitted);
        } else if (container->testAttribute(Qt::WA_SetFont)) {
            container->setFont(QFont());
        }
    }
}

void TroubleShootingTab::placeFrames()
{
    pixelScale = fittingScale();
    fitContainerFonts();
    indentSubItems();
    const QSize size = Layout::toPixels(Layout::containerExtent(), pixelScale).size();
    const QRect area(QPoint((width() - size.width()) / 2, qRound(containerTopTwips * pixelScale)),
                     size);
    fraCool->setGeometry(area);
    fraHeat->setGeometry(area);
    for (int f = 0; f < Layout::frameCount; ++f) {
        QGroupBox* box = reasonFrames[f];
        box->setGeometry(Layout::toPixels(shown.frames[f].place, pixelScale));
        const QMargins covered = coveredTwips(shown, f);
        box->layout()->setContentsMargins(styleMargins(box) +
                                          QMargins(0, 0, qCeil(covered.right() * pixelScale),
                                                   qCeil(covered.bottom() * pixelScale)));
    }
}

void TroubleShootingTab::showFrames()
{
    fraCool->setVisible(shown.container == Layout::Container::fraCool);
    fraHeat->setVisible(shown.container == Layout::Container::fraHeat);
    for (int f = 0; f < Layout::frameCount; ++f)
        reasonFrames[f]->setVisible(shown.frames[f].visible);
}

void TroubleShootingTab::showVerdict(const TestVerdict& verdict)
{
    shown = Layout::forVerdict(verdict, shown);
    placeFrames();
    showFrames();
}

void TroubleShootingTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFrames();
}

void TroubleShootingTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeFrames();
}

} // namespace kz
