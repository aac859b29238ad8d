#pragma once

#include "systest/Criteria.h"
#include "systest/CriteriaFile.h"
#include "systest/CriteriaWords.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kz {

// The criteria settings on tab 3: the cooling and the heating frame with their selectors and
// explaining captions, and the confirm button. Only an administrator sees the frames and the
// button. The panel holds no thresholds itself: ApplyCriteria hands them to the main window,
// which also saves the file when saveRequested arrives.
class CriteriaPanel : public QWidget {
    Q_OBJECT
public:
    explicit CriteriaPanel(QWidget* parent = nullptr);

    // Start-up: the 31 texts of every selector's list.
    void fillLists();

    // An out-of-range position selects that selector's default position instead of nothing.
    void setPositions(const CriteriaFile::Positions& positions);
    CriteriaFile::Positions positions() const;

    // The thresholds the selectors show; rewrites the captions that carry them.
    Criteria ApplyCriteria();

    void setAdminVisible(bool visible);
    // The language's words for the frames, the button and the captions, which keep the values
    // they show.
    void setWords(const CriteriaWords& words);

    std::array<QGroupBox*, 2> fraPreferences{};
    std::array<QComboBox*, Criteria::selectorCount> cmbPreference{};
    std::array<QLabel*, Criteria::captionCount> lblPreference{};
    QPushButton* cmdOK;

signals:
    void saveRequested();

private:
    CriteriaWords words = CriteriaWords::builtIn();
    Criteria shownValues; // as the rewritten captions show them
};

} // namespace kz
