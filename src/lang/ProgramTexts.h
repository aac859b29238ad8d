#pragma once

#include "lang/LanguageTables.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kz {

// Messages, titles and labels the program makes up as it runs: the session, the link, the
// health indicator, recording and replay, the trends window. Each lives in an entry of a
// language table that no control reads, so a language file translates it like any caption.
enum class ProgramText {
    PortNoSuchNumber,
    PortNoSuch,
    PortPermissionRootOnly,
    PortPermissionGroup,
    PortNotFound,
    PortBusy,
    PortCannotOpen,
    PortLineSettings,
    PortConnectionLost,
    LinkReconnectAndStart,
    LinkReconnected,
    LinkWaitingToComeBack,
    HealthNoPort,
    HealthClosed,
    HealthLayout,
    HealthLastFrame,
    HealthNoFrameYet,
    HealthSummary,
    HealthWaiting,
    HealthPortClosed,
    HealthGreen,
    HealthNoGoodFrame,
    HealthTooManyBad,
    HealthSilent,
    HealthCableAdvice,
    AgeSeconds,
    AgeMinutes,
    TestNextSample,
    TestWaitsForData,
    TestFinished,
    TestStartsOnceRun,
    TestStartsIn,
    TestDiscardedNoData,
    TestDiscardedOtherUnit,
    TestFreshData,
    TestLiveEndedReplaying,
    TestReplayEndedReplaying,
    TestReplayEndedLive,
    QuitWhileTest,
    QuitTitle,
    ReportNoOpener,
    ReportPathNotRemembered,
    PreviewTitle,
    SavePdf,
    ReplaceFile,
    PdfSaved,
    CouldNotSave,
    ReplayFinished,
    ReplayTitle,
    ReplayTitleRecorded,
    ReplayFinishedSuffix,
    ReplayPausedSuffix,
    ReplayFastestSuffix,
    ReplayCapturesFilter,
    ReplayCannot,
    NotARegularFile,
    CaptureTooLarge,
    RecordingStopped,
    RecordingNoFolder,
    RecordingNoCapture,
    RecordingWriteFailed,
    RecordingPanel,
    ErrorPanelHint,
    MessageLogTitle,
    MessageLogError,
    MonitorTitle,
    TrendsTitle,
    TrendsOutdoor,
    TrendsPressures,
    TrendsFrequency,
    TrendsIndoor,
    TrendsLast,
    TrendsSpanMinutes,
    TrendsMinutesAxis,
    TrendsSaveImage,
    TrendsPngFilter,
    TrendsPictureFailed,
    TrendsStart,
    TrendsSample,
    RecordingLimitReached,
    RecordingDiskLow,
    RecordingDiskFull,
    RecordingFileGone,
    TrendsTd,
    TrendsTc,
    TrendsTs,
    TrendsTao,
    TrendsHighPressure,
    TrendsLowPressure,
    TrendsRunFreq,
    TrendsTai,
    TrendsTm,
    TrendsImageDate,
    TrendsImageSaved,
};

// The program texts in force: English until a language file that carries them has been read.
// There is one set per process, as there is one language in force.
class ProgramTexts : public QObject {
    Q_OBJECT
public:
    struct Entry {
        ProgramText id;
        LanguageSection section;
        int entry;
        const char16_t* english;
    };
    static const std::vector<Entry>& entries();
    static const Entry& entryOf(ProgramText id);

    static ProgramTexts& instance();

    QString text(ProgramText id) const;
    // Takes the entries the tables hold; one a file left empty stays in English.
    void follow(const LanguageTables& tables);
    void useEnglish();

signals:
    void changed();

private:
    ProgramTexts();
    std::vector<QString> texts;
};

inline QString programText(ProgramText id)
{
    return ProgramTexts::instance().text(id);
}

// Gives `apply` the text now and again whenever the language changes, for as long as `context`
// lives: for captions of windows that stay open across a change.
void keepTranslated(QObject* context, ProgramText id, std::function<void(const QString&)> apply);

} // namespace kz
