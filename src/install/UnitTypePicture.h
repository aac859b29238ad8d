#pragma once

#include <QLabel>
#include <QMimeData>

namespace kz {

// imgPicture(t): the picture of indoor unit type t, from which the engineer drags the type onto
// a position. The drag carries the type number, so any drop target knows what was dragged
// without looking at the source.
class UnitTypePicture : public QLabel {
    Q_OBJECT
public:
    static inline const QString mimeType = QStringLiteral("application/x-kzenta-unit-type");

    UnitTypePicture(int type, const QPixmap& picture, QWidget* parent = nullptr);

    int type() const { return unitType; }

    // The type number a drag carries; 0 when the data is not one of ours.
    static int typeOf(const QMimeData* data);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int unitType;
};

} // namespace kz
