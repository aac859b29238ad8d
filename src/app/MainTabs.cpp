#include "app/MainTabs.h"

#include "systest/TroubleShootingTab.h"
#include "ui/ImageList.h"

#include <QTabBar>

namespace kz {

namespace {

struct TabInfo {
    const char* caption;
    const char* picture;
};
constexpr TabInfo tabInfos[MainTabs::count] = {
    {"  Installation Info.", "yes"},    {"  Operation Info.", "error"},
    {"  Test Running Report", "error"}, {"  Abbr Description", "yes"},
    {"  Trouble Shooting", "error"},
};

} // namespace

MainTabs::MainTabs(const std::array<QWidget*, count>& pages, TroubleShootingTab& troubleShootingTab,
                   VerdictSource verdict, QWidget* parent)
    : QTabWidget(parent), troubleShootingTab(troubleShootingTab), verdict(std::move(verdict))
{
    setObjectName(QStringLiteral("SSTab1"));
    for (int i = 0; i < count; ++i)
        addTab(pages[static_cast<std::size_t>(i)], QString::fromLatin1(tabInfos[i].caption));
    connect(this, &QTabWidget::currentChanged, this, &MainTabs::tabChanged);
}

QString MainTabs::picture(int tab) const
{
    return tabBar()->tabData(tab).toString();
}

void MainTabs::setPicture(int tab, const QString& key)
{
    if (tab < 0 || tab >= QTabWidget::count() || picture(tab) == key)
        return;
    tabBar()->setTabData(tab, key);
    setTabIcon(tab, ImageList::icon(key));
}

void MainTabs::showInitialPictures()
{
    for (int tab = 0; tab < count; ++tab)
        setPicture(tab, QString::fromLatin1(tabInfos[tab].picture));
    setCurrentIndex(installation);
}

void MainTabs::tabChanged(int tab)
{
    const int previous = currentTab;
    currentTab = tab;
    if (tab != troubleShooting)
        return;
    const int shown = TroubleShootingLayout::tabAfterClick(troubleShooting, previous, verdict());
    if (shown != troubleShooting) {
        setCurrentIndex(shown);
        return;
    }
    troubleShootingTab.showVerdict(verdict());
}

} // namespace kz
