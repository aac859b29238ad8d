#include "lang/LanguageReceivers.h"

#include "lang/BuiltInTexts.h"

namespace kz {

namespace {

using Kind = LanguageReceiver::Kind;
using S = LanguageSection;

constexpr int abbreviationRun = -1;

// A run of consecutive entries into consecutive receivers: for a control, name is a pattern
// whose "%1" takes firstIndex, firstIndex + 1, ...; for the other kinds, index counts up. The
// abbreviation labels are not numbered in a run; abbreviationRun takes their list instead.
struct ReceiverRun {
    S section;
    int firstEntry;
    int lastEntry;
    Kind kind;
    const char* name;
    int firstIndex;
};

// Receivers of windows not built yet are listed all the same: a name that finds no control is
// passed over, so they take their texts the moment they exist. The no-indoor entry
// ([TAB_INSTALLATION] 21), lblInstlInfo hiding and the report grid rebuild are actions, not
// captions: the window runs them after the captions.
constexpr ReceiverRun receiverRuns[] = {
    {S::General, 2, 2, Kind::control, "mnuLanguage", 0},
    {S::General, 3, 3, Kind::control, "mnuLanguageSplash", 0},
    {S::MenuSysTest, 0, 0, Kind::control, "Menu_Select", 0},
    {S::MenuSysTest, 1, 1, Kind::control, "Menu_ComPort", 0},
    {S::MenuSysTest, 2, 2, Kind::control, "Menu_Start", 0},
    {S::MenuSysTest, 3, 3, Kind::control, "Menu_Pause", 0},
    {S::MenuSysTest, 4, 4, Kind::control, "Menu_Retest", 0},
    {S::MenuSysTest, 5, 5, Kind::control, "Menu_Quit", 0},
    // The menu entries added with recording, replay and the log: [MENU_SYSTEST] is full, so they
    // follow the diagnostic texts in [PGM_TEXT].
    {S::PgmText, 40, 40, Kind::control, "mnuReconnect", 0},
    {S::PgmText, 41, 41, Kind::control, "mnuReplayRecording", 0},
    {S::PgmText, 42, 42, Kind::control, "mnuStopReplay", 0},
    {S::PgmText, 43, 43, Kind::control, "mnuReplaySpeed", 0},
    {S::PgmText, 44, 44, Kind::control, "mnuReplaySpeed_0", 0},
    {S::PgmText, 45, 45, Kind::control, "mnuRecordSessions", 0},
    {S::PgmText, 46, 46, Kind::control, "mnuTrends", 0},
    {S::PgmText, 47, 47, Kind::control, "mnuMessageLog", 0},
    {S::PgmText, 48, 48, Kind::control, "mnuEngineeringMonitor", 0},
    {S::FormMain, 0, 0, Kind::windowCaption, "", 0},
    {S::TabInstallation, 0, 0, Kind::tab, "", 0},
    {S::TabInstallation, 1, 5, Kind::control, "lblUnit_%1", 1},
    {S::TabInstallation, 6, 10, Kind::control, "lblNoIndoor_%1", 1},
    {S::TabInstallation, 11, 11, Kind::control, "lblOutdoorDisp_53", 0},
    {S::TabInstallation, 12, 17, Kind::control, "lblUnitType_%1", 1},
    {S::TabInstallation, 18, 18, Kind::control, "lblOutdoorDisp_52", 0},
    {S::TabInstallation, 19, 19, Kind::control, "lblOutdoorDisp_49", 0},
    {S::TabInstallation, 19, 19, Kind::control, "lblOutdoorDisp_24", 0},
    {S::TabInstallation, 19, 19, Kind::control, "lblOutdoorDisp_25", 0},
    {S::TabInstallation, 20, 20, Kind::control, "lblInstlInfo", 0},
    {S::TabInstallation, 26, 26, Kind::control, "cmdSelOK", 0},
    {S::TabInstallation, 27, 27, Kind::control, "txtInstallInfo", 0},
    {S::TabOperation, 0, 0, Kind::tab, "", 1},
    {S::TabOperation, 1, 1, Kind::control, "lblClickHere", 0},
    {S::TabOperation, 2, 2, Kind::control, "fraFrame_1", 0},
    {S::TabOperation, 3, 5, Kind::control, "lblOutdoorDisp_%1", 0},
    {S::TabOperation, 6, 6, Kind::control, "lblOutdoorErrCode", 0},
    {S::TabOperation, 7, 12, Kind::control, "lblOutdoorDisp_%1", 6},
    {S::TabOperation, 13, 13, Kind::control, "lblOutdoorDisp_3", 0},
    {S::TabOperation, 14, 14, Kind::control, "fraFrame_0", 0},
    {S::TabOperation, 15, 15, Kind::control, "fraFrame_5", 0},
    {S::TabOperation, 16, 21, Kind::gridRowLabel, "", 0},
    {S::TabOperation, 22, 33, Kind::gridColumnLabel, "", 1},
    {S::TabOperation, 34, 38, Kind::control, "lblIndoorErrCode_%1", 1},
    {S::TabOperation, 39, 39, Kind::control, "lblOutdoorDisp_55", 0},
    {S::TabOperation, 40, 40, Kind::control, "lblOutdoorDisp_57", 0},
    {S::TabOperation, 41, 41, Kind::control, "lblOutdoorDisp_45", 0},
    {S::TabTestReport, 0, 0, Kind::tab, "", 2},
    {S::TabTestReport, 1, 2, Kind::control, "lblOutdoorDisp_%1", 50},
    {S::TabAbbrDescription, 0, 0, Kind::tab, "", 3},
    {S::TabAbbrDescription, 1, 30, Kind::control, "lblOutdoorDisp_%1", abbreviationRun},
    {S::TabTroubleShooting, 0, 0, Kind::tab, "", 4},
};

std::vector<LanguageReceiver> expand()
{
    std::vector<LanguageReceiver> receivers;
    for (const ReceiverRun& run : receiverRuns) {
        for (int entry = run.firstEntry; entry <= run.lastEntry; ++entry) {
            const int offset = entry - run.firstEntry;
            const int index = run.firstIndex == abbreviationRun
                                  ? abbreviationLabelIndexes[static_cast<std::size_t>(offset)]
                                  : run.firstIndex + offset;
            QString name = QString::fromLatin1(run.name);
            if (name.contains(QLatin1String("%1")))
                name = name.arg(index);
            receivers.push_back({run.section, entry, run.kind, name, index});
        }
    }
    return receivers;
}

} // namespace

const std::vector<LanguageReceiver>& languageReceivers()
{
    static const std::vector<LanguageReceiver> receivers = expand();
    return receivers;
}

} // namespace kz
