/*
 * Builds a top-level window with two hexadecimal grids, one for indoor status bytes and one for
 * sensor bytes, each under its caption, and fills or empties their unit rows. The constructor
 * creates both grids and then applies the shared header format, which also sizes each grid to its
 * cells. showBytes fills one grid from a FrameStore through MonitorTexts::rawRow, and clearUnits
 * blanks both grids. Row 0 and column 0 hold the headers, so byte k of unit u goes to cell (u + 1,
 * k + 1).
 */
#include "live/RawDataWindow.h"

#include "live/FrameStore.h"
#include "live/MonitorTexts.h"
#include "ui/FlexGrid.h"
#include "ui/NamedLabel.h"

#include <QVBoxLayout>

namespace kz {

namespace {

// One column for each of the D1 to D8 headers of gridFormat and each of the eight cells that
// rawRow returns.
constexpr int byteColumns = 8;

// The grids are small and of a fixed shape: the window shows every cell without scrolling.
void fitToCells(FlexGrid* grid)
{
    // The size is the frame on both sides plus every column width or row height, so all cells fit
    // with no scroll bar.
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < grid->cols(); ++c)
        width += grid->columnWidth(c);
    int height = 2 * grid->frameWidth();
    for (int r = 0; r < grid->rows(); ++r)
        height += grid->rowHeight(r);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is only a minimum, so the layout may widen the grid; the height is fixed, so the
    // vertical layout cannot stretch it.
    grid->setMinimumWidth(width);
    grid->setFixedHeight(height);
}

} // namespace

// Qt::Window makes this a separate top-level window even though it has a parent.
RawDataWindow::RawDataWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("InDoorDataDisp"));
    setWindowTitle(QStringLiteral("内机源数据十六进制显示"));
    auto* layout = new QVBoxLayout(this);
    const std::array<QString, 2> captions{QStringLiteral("1到4号内机状态数据"),
                                          QStringLiteral("1到4号内机传感器数据")};
    for (int i = 0; i < 2; ++i) {
        layout->addWidget(namedLabel(QStringLiteral("Text1_%1").arg(i),
                                     captions[static_cast<std::size_t>(i)], this));
        auto* grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("MSFlexGrid1_%1").arg(i));
        // The slot index is the grid number that grid(which) takes: 0 is statusGrid and 1 is
        // sensorGrid.
        MSFlexGrid1[static_cast<std::size_t>(i)] = grid;
        layout->addWidget(grid);
    }
    // This runs after both grids exist, because it measures their cells.
    applyFormat();
}

void RawDataWindow::applyFormat()
{
    for (FlexGrid* grid : MSFlexGrid1) {
        // The format string gives the grid its rows and columns, so fitToCells has to run after
        // it.
        grid->setFormatString(gridFormat);
        fitToCells(grid);
    }
}

void RawDataWindow::showBytes(int which, const FrameStore& store)
{
    // `which` is used as an array index, so it must be statusGrid or sensorGrid.
    FlexGrid* target = grid(which);
    for (int unit = 0; unit < store.indoorUnitCount(); ++unit) {
        // Only sensorGrid selects the sensor bytes; any other value reads the status bytes.
        const std::array<QString, 8> cells = MonitorTexts::rawRow(store, which == sensorGrid, unit);
        for (int k = 0; k < byteColumns; ++k)
            target->setTextMatrix(unit + 1, k + 1, cells[static_cast<std::size_t>(k)]);
    }
}

void RawDataWindow::clearUnits(int unitCount)
{
    for (FlexGrid* grid : MSFlexGrid1) {
        for (int unit = 0; unit < unitCount; ++unit) {
            for (int k = 0; k < byteColumns; ++k)
                grid->setTextMatrix(unit + 1, k + 1, QString());
        }
    }
}

} // namespace kz
