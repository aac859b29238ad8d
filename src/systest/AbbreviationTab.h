#pragma once

#include <QWidget>

namespace kz {

class CriteriaPanel;
class CriteriaSettings;
struct CriteriaWords;

// Tab 3: what the abbreviations on the other tabs stand for, and beside them the criteria panel
// that only a supervisor sees.
class AbbreviationTab : public QWidget {
    Q_OBJECT
public:
    explicit AbbreviationTab(CriteriaSettings& settings, QWidget* parent = nullptr);

    // Start-up: the selector lists, then the positions restored from the settings.
    void fillCriteriaLists();
    void showRestoredCriteria();
    void setAdminVisible(bool visible);
    void setCriteriaWords(const CriteriaWords& words);

public slots:
    // cmdOK: the chosen positions are saved and, once saved, taken into use.
    void saveCriteria();

signals:
    void statusText(const QString& text);

private:
    void buildAbbreviationFrames();
    void applyCriteria();

    CriteriaSettings& settings;
    CriteriaPanel* criteriaPanel;
};

} // namespace kz
