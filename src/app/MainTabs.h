#pragma once

#include "systest/TestVerdict.h"
#include "systest/TroubleShootingLayout.h"

#include <QTabWidget>

#include <array>

namespace kz {

class Session;
class TroubleShootingTab;

// SSTab1: the five tabs with their captions and their marks ("yes" or "error"). The
// trouble-shooting tab has something to say only after a failed test; until then a click on it
// leads back to where the engineer was.
class MainTabs : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int count = 5;
    static constexpr int installation = 0;
    static constexpr int operation = 1;
    static constexpr int report = 2;
    static constexpr int abbreviation = 3;
    static constexpr int troubleShooting = TroubleShootingLayout::tabIndex;

    // The marks and the tab in front follow the session's link and test.
    MainTabs(const std::array<QWidget*, count>& pages, TroubleShootingTab& troubleShootingTab,
             Session& session, QWidget* parent = nullptr);

    QString picture(int tab) const;
    void setPicture(int tab, const QString& key);
    // The marks of a fresh start, with the installation tab in front.
    void showInitialPictures();

private:
    void tabChanged(int tab);
    void followSession();

    TroubleShootingTab& troubleShootingTab;
    Session& session;
    int currentTab = 0;
};

} // namespace kz
