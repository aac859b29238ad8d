#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace kz {

// picTools: the report tab's three tool pictures, open, save and print. The picture under the
// pointer gets a raised frame, light on the top and left and dark on the bottom and right; the
// pointer on the box beside the pictures takes it away.
class ReportTools : public QWidget {
    Q_OBJECT
public:
    static constexpr int openTool = 0;
    static constexpr int saveTool = 1;
    static constexpr int printTool = 2;

    explicit ReportTools(QWidget* parent = nullptr);

    // The tool whose frame is drawn; -1 for none.
    int highlighted() const { return highlight; }

signals:
    void toolClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int toolOf(const QObject* object) const;
    void setHighlight(int index);

    std::array<QLabel*, 3> imgTools{};
    int highlight = -1;
};

} // namespace kz
