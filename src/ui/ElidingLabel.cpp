#include "ui/ElidingLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace kz {

namespace {

const QString ellipsis = QStringLiteral("\u2026");

} // namespace

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool ElidingLabel::elides() const
{
    if (!pixmap().isNull() || movie() || wordWrap() || buddy())
        return false;
    const QString content = text();
    if (content.contains(QLatin1Char('\n')))
        return false;
    return textFormat() == Qt::PlainText ||
           (textFormat() == Qt::AutoText && !Qt::mightBeRichText(content));
}

// Where QLabel puts its text: inside the frame and the margin, with the indent a framed label
// keeps on the side it is aligned to.
QRect ElidingLabel::textRect() const
{
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indentation = indent();
    if (indentation < 0 && frameWidth() > 0)
        indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indentation > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + indentation);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - indentation);
    }
    return area;
}

QString ElidingLabel::shownText() const
{
    if (!elides())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, textRect().width()));
}

bool ElidingLabel::isElided() const
{
    return elides() && shownText() != text();
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    if (!elides())
        return full;
    // Everything around the text, plus room for the ellipsis alone.
    const int around = width() - textRect().width();
    return {around + fontMetrics().horizontalAdvance(ellipsis), full.height()};
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    if (!elides()) {
        QLabel::paintEvent(event);
        return;
    }
    refreshToolTip();
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRect(), int(align), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

bool ElidingLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        refreshToolTip();
    return QLabel::event(event);
}

void ElidingLabel::refreshToolTip()
{
    // A tip someone else gave the label says more than its caption; it stays.
    if (!toolTip().isEmpty() && toolTip() != ownToolTip)
        return;
    const QString wanted = isElided() ? text() : QString();
    if (wanted == ownToolTip)
        return;
    ownToolTip = wanted;
    setToolTip(wanted);
}

} // namespace kz
