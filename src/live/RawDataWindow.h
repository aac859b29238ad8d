#pragma once

#include <QWidget>

#include <array>

namespace kz {

class FlexGrid;
struct FrameStore;

// InDoorDataDisp: the raw indoor bytes in hexadecimal, the status bytes in one grid and the
// sensor bytes in the other, one row per unit and one column per byte. A window of its own and
// not modal, so the engineer can keep it open beside the monitor while frames come in.
class RawDataWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int statusGrid = 0;
    static constexpr int sensorGrid = 1;
    static inline const QString gridFormat =
        QStringLiteral("|^  D1  |^  D2  |^  D3  |^  D4  |^  D5  |^  D6  |^  D7  |^  D8  "
                       ";| No.1 | No.2 | No.3 | No.4 | No.5 | No.6 | No.7 | No.8 ");

    explicit RawDataWindow(QWidget* parent = nullptr);

    FlexGrid* grid(int which) const { return MSFlexGrid1[static_cast<std::size_t>(which)]; }
    // The headers of both grids, as every opening of the view sets them.
    void applyFormat();
    // The rows of the units the layout carries from the store's bytes; a unit that is not
    // connected gets an empty row, and rows of units beyond the layout are left alone.
    void showBytes(int which, const FrameStore& store);
    // Empties the rows of units 0 .. unitCount - 1 in both grids.
    void clearUnits(int unitCount);

private:
    std::array<FlexGrid*, 2> MSFlexGrid1{};
};

} // namespace kz
