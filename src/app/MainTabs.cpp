/*
 * Holds the five main tabs and their picture marks. Each tab's key is kept in the tab bar's tab
 * data, so picture() reads it back and setPicture can skip a key already shown. The constructor
 * adds the pages in index order with the captions of tabInfos, then connects the link indicators
 * and the test run, which set the marks and bring the operation tab forward. Changing to the
 * trouble-shooting tab is checked against the test verdict and may be turned back to another tab.
 */
#include "app/MainTabs.h"

#include "session/Session.h"
#include "systest/TroubleShootingTab.h"
#include "ui/ImageList.h"

#include <QTabBar>

namespace kz {

namespace {

struct TabInfo {
    const char* caption;
    const char* picture;
};
// There is one entry per tab, in index order, and the leading spaces are part of the captions.
constexpr TabInfo tabInfos[MainTabs::count] = {
    {"  Installation Info.", "yes"},    {"  Operation Info.", "error"},
    {"  Test Running Report", "error"}, {"  Abbr Description", "yes"},
    {"  Trouble Shooting", "error"},
};

} // namespace

MainTabs::MainTabs(const std::array<QWidget*, count>& pages, TroubleShootingTab& troubleShootingTab,
                   Session& session, QWidget* parent)
    : QTabWidget(parent), troubleShootingTab(troubleShootingTab), session(session)
{
    setObjectName(QStringLiteral("SSTab1"));
    for (int i = 0; i < count; ++i)
        addTab(pages[static_cast<std::size_t>(i)], QString::fromLatin1(tabInfos[i].caption));
    connect(this, &QTabWidget::currentChanged, this, &MainTabs::tabChanged);
    followSession();
}

void MainTabs::followSession()
{
    LinkIndicators& indicators = session.indicators();
    connect(&indicators, &LinkIndicators::operationTabPictureChanged, this,
            [this](const QString& key) { setPicture(operation, key); });
    connect(&indicators, &LinkIndicators::operationTabWanted, this,
            [this] { setCurrentIndex(operation); });
    TestRun& run = session.testRun();
    connect(&run, &TestRun::reportTabPictureChanged, this,
            [this](const QString& key) { setPicture(report, key); });
    connect(&run, &TestRun::troubleShootingTabPictureChanged, this,
            [this](const QString& key) { setPicture(troubleShooting, key); });
}

QString MainTabs::picture(int tab) const
{
    return tabBar()->tabData(tab).toString();
}

void MainTabs::setPicture(int tab, const QString& key)
{
    // QTabWidget::count() is named in full because the static count hides it. Unset tab data reads
    // as an empty string, so the first non-empty key always takes effect. Setting the same key
    // twice does nothing the second time.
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
    // The tab being left is kept before currentTab moves. If tabAfterClick picks another tab,
    // setCurrentIndex re-enters here with that tab, which only updates currentTab. The verdict is
    // drawn only when the trouble-shooting tab stays in front.
    const int previous = currentTab;
    currentTab = tab;
    if (tab != troubleShooting)
        return;
    const int shown = TroubleShootingLayout::tabAfterClick(troubleShooting, previous,
                                                           session.testRun().verdict());
    if (shown != troubleShooting) {
        setCurrentIndex(shown);
        return;
    }
    troubleShootingTab.showVerdict(session.testRun().verdict());
}

} // namespace kz
