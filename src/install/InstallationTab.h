#pragma once

#include "install/MatchRatio.h"
#include "install/PlannedSystem.h"
#include "link/SystemSize.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QTextEdit;

namespace kz {

class ClickableLabel;
class SystemClockRow;
class LanguageTables;
class UnitDropLabel;
class UnitTypePicture;

// Tab 0: the engineer plans the system here. The tab edits the planned system and shows it; the
// match ratio check and the report read the plan, not the selectors.
class InstallationTab : public QWidget {
    Q_OBJECT
public:
    // The tab reads the no-indoor text and the summary's labels from the tables at the moment
    // it needs them, so a language change reaches it without a call.
    InstallationTab(PlannedSystem& plan, const LanguageTables& tables, QWidget* parent = nullptr);

    // Start-up: the outdoor models, every position empty, the largest outdoor model chosen.
    void initialFill();
    // After a language file was applied: empty positions take the new no-indoor text and the
    // warning label goes away; placed units stay.
    void languageApplied();

    // The text of txtInstallInfo, as a language file or the check gives it.
    void showInstallInfo(const QString& text);

    // A unit type put on position p, as a drop does.
    void dropType(int p, int type);
    // Position p emptied, as a double-click on it or a click on "No Indoor" does.
    void emptyPosition(int p);
    // The match ratio check of "Selection OK", shown on the tab.
    void SelectionOK();

    // The picture key a position shows; empty when no unit is placed.
    QString indoorPicture(int p) const;
    QString outdoorPicture() const;

    // The text an empty position shows in the language in force.
    QString noIndoorText() const;

public slots:
    void showClock(const QString& compressor);

signals:
    void statusText(const QString& text);
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

private:
    // The check of the selection it was made for, with the labels and warning of the tables.
    void showSummary(MatchRatioInput input);

    QWidget* buildTypePictures();
    QWidget* buildOutdoorColumn();
    QWidget* buildSummary();
    QLayout* buildPositions();
    ClickableLabel* noIndoorLink(int p);
    void connectPosition(int p);
    QWidget* buildClockRow();

    // The selectors and pictures follow the plan.
    void showOutdoor();
    void showPlannedPosition(int p);
    // The caption, picture, "No Indoor" link and selector of position p, shown and hidden
    // together.
    std::array<QWidget*, 4> positionControls(int p) const;
    void showPosition(int p, bool shown);
    void fill(int p, const QStringList& entries, int current);

    PlannedSystem& plan;
    const LanguageTables& tables;

    // Outdoor selector at 0, positions Unit A..E at 1..5 (index 0 unused for the positions).
    std::array<QComboBox*, systemUnitCount> cmbUnits{};
    std::array<UnitDropLabel*, systemUnitCount> lblUnit{};
    std::array<UnitDropLabel*, systemUnitCount> imgIndoorUnit{};
    std::array<ClickableLabel*, systemUnitCount> lblNoIndoor{};
    std::array<UnitTypePicture*, 7> imgPicture{}; // types 1..6
    QLabel* imgOutdoorUnit = nullptr;
    QTextEdit* txtInstallInfo = nullptr;
    QLabel* lblInstlInfo = nullptr;
    QPushButton* cmdSelOK = nullptr;
    SystemClockRow* clockRow = nullptr;
    // Flips on every move of a drag over a position, so that its border blinks.
    int dragBlink = 0;
    // The selection of the last check, so that a language change says it again in its words.
    // Empty positions are kept empty and take the no-indoor text of the language in force.
    std::optional<MatchRatioInput> checkedSelection;
};

} // namespace kz
