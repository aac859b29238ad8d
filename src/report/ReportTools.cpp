/*
 * Shows a row of clickable tool pictures and reports clicks by index. An event filter on each
 * picture label drives hover and clicks: a move over a picture sets the highlight and repaints, a
 * left release inside it emits toolClicked. A move over the bar itself clears the highlight, and
 * paintEvent draws the frame around the highlighted picture.
 */
#include "report/ReportTools.h"

#include "ui/ImageList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kz {

namespace {

struct Tool {
    const char* picture;
    const char* tip;
};
// Each position here is the index toolClicked emits: 0 open, 1 save, 2 print.
constexpr Tool tools[] = {
    {"open", "Open Report File"},
    {"save", "Save Report File"},
    {"print", "Print Report File"},
};

constexpr int pictureSize = 32;

} // namespace

ReportTools::ReportTools(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picTools"));
    // Tracking delivers moves with no button held, which the hover highlight depends on.
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(12);
    for (std::size_t i = 0; i < imgTools.size(); ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("imgTools_%1").arg(i));
        image->setPixmap(ImageList::pixmap(QString::fromLatin1(tools[i].picture),
                                           QSize(pictureSize, pictureSize)));
        image->setToolTip(QString::fromLatin1(tools[i].tip));
        image->setFixedSize(pictureSize, pictureSize);
        image->setMouseTracking(true);
        image->setCursor(Qt::PointingHandCursor);
        // The bar filters each label's events, so eventFilter sees moves and releases on the
        // pictures.
        image->installEventFilter(this);
        imgTools[i] = image;
        row->addWidget(image);
    }
    row->addStretch();
}

// -1 for any object that is not one of the labels, so eventFilter passes those by.
int ReportTools::toolOf(const QObject* object) const
{
    for (std::size_t i = 0; i < imgTools.size(); ++i) {
        if (imgTools[i] == object)
            return static_cast<int>(i);
    }
    return -1;
}

bool ReportTools::eventFilter(QObject* watched, QEvent* event)
{
    const int tool = toolOf(watched);
    if (tool >= 0 && event->type() == QEvent::MouseMove) {
        setHighlight(tool);
        // Taken here: passed on, the move would reach the box and take the frame away again.
        return true;
    }
    // Counts only a left release still inside the label, so dragging off first cancels the click;
    // the event is still passed on.
    if (tool >= 0 && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton &&
            imgTools[static_cast<std::size_t>(tool)]->rect().contains(
                release->position().toPoint()))
            emit toolClicked(tool);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportTools::mouseMoveEvent(QMouseEvent* event)
{
    // Moves reaching the bar come from outside every picture, since moves over a picture are taken
    // in eventFilter.
    setHighlight(-1);
    QWidget::mouseMoveEvent(event);
}

void ReportTools::setHighlight(int index)
{
    // Skips the repaint when the highlight is unchanged, as during moves within one picture.
    if (highlight == index)
        return;
    highlight = index;
    update();
}

// The frame runs just outside the picture, so that the picture does not cover it.
void ReportTools::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (highlight < 0)
        return;
    // The label's geometry is in the bar's coordinates, the same ones the painter on the bar uses.
    const QRect image = imgTools[static_cast<std::size_t>(highlight)]->geometry();
    const int left = image.left() - 1;
    const int top = image.top() - 1;
    const int right = image.right() + 1;
    const int bottom = image.bottom() + 1;
    QPainter painter(this);
    // Light top and left edges with dark bottom and right edges.
    painter.setPen(Qt::white);
    painter.drawLine(right, top, left, top);
    painter.drawLine(left, top, left, bottom);
    painter.setPen(Qt::black);
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(right, bottom, right, top);
}

} // namespace kz
