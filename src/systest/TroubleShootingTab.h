#pragma once

#include "systest/TroubleShootingLayout.h"

#include <QList>
#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;

namespace kz {

struct TestVerdict;

// Tab 4: after a failed test, the possible causes of each failed criterion, in the cooling
// container fraCool or the heating container fraHeat. Each container holds its reason frames at
// fixed places, scaled from the twips they were drawn in to the font in use; only the frames of
// failed criteria are shown, moved so that no gap is left.
class TroubleShootingTab : public QWidget {
    Q_OBJECT
public:
    explicit TroubleShootingTab(QWidget* parent = nullptr);

    const TroubleShootingLayout& shownLayout() const { return shown; }
    // The scale the frames are placed at: the font's, or less where the tab is too small for it,
    // and then their lines are set in a font smaller by as much.
    double pixelsPerTwip() const { return pixelScale; }

public slots:
    void showVerdict(const TestVerdict& verdict);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFrame* buildContainer(const char* name);
    void buildReasonFrame(TroubleShootingLayout::Frame frame);
    void buildReasonLabels();
    void indentSubItems();
    double fontScale() const;
    double fittingScale() const;
    void fitContainerFonts();
    void placeFrames();
    void showFrames();

    QFrame* fraCool;
    QFrame* fraHeat;
    std::array<QGroupBox*, TroubleShootingLayout::frameCount> reasonFrames{};
    QList<QLabel*> subItems;
    TroubleShootingLayout shown;
    double pixelScale = 0;
};

} // namespace kz
