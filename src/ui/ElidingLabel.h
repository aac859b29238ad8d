#pragma once

#include <QLabel>

namespace kz {

// A one-line caption that can give up width: a text longer than the room its layout gives it
// ends in "…" and carries the whole text as its tool tip, instead of widening its column or
// being cut at both ends. It still asks for its whole text where there is room; where a layout
// must not follow the text at all, the label also takes its width from the layout
// (takeWidthFromLayout). Pictures, wrapped and rich texts are drawn as any label draws them.
//
// Captions are replaced through QLabel::setText (language files, the displays), which a subclass
// cannot watch; so the cut is worked out when the label is painted or asked for its tool tip.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    // Whether the text is cut short at the label's present width.
    bool isElided() const;
    // The text as it is drawn.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool elides() const;
    QRect textRect() const;
    void refreshToolTip();

    // The tool tip this label gave itself (the whole text), so that a tip set from outside is
    // left alone.
    QString ownToolTip;
};

} // namespace kz
