/*
 * Keeps the process-wide set of program texts. A table pairs each ProgramText with the language
 * section and entry that translate it and with an English default, and one singleton holds the
 * text in force for each id, indexed by the enum's value. Construction fills every slot with
 * English. follow copies from loaded tables, and both it and useEnglish emit changed. programText
 * reads the singleton, and keepTranslated reapplies a caption on every changed signal, so windows
 * opened before a language switch follow it.
 */
#include "lang/ProgramTexts.h"

#include <algorithm>

namespace kz {

namespace {

using P = ProgramText;
using S = LanguageSection;

// Link and health texts follow the operation tab's captions, test and report texts the report
// tab's, and the rest the diagnostic texts and menu entries of the program-text section: in
// each, after the last entry a control reads. A language file lists them in this order.
const std::vector<ProgramTexts::Entry> programTextEntries{
    {P::PortNoSuchNumber, S::TabOperation, 42,
     u"%1: no such serial port (port numbers run from 1 to 16)"},
    {P::PortNoSuch, S::TabOperation, 43, u"%1: no such serial port"},
    {P::PortPermissionRootOnly, S::TabOperation, 44,
     u"%1: permission denied. Nobody but root may open this device; the administrator must change "
     u"its permissions."},
    {P::PortPermissionGroup, S::TabOperation, 45,
     u"%1: permission denied. Add your user to the group that owns the device (%2) and log in "
     u"again."},
    {P::PortNotFound, S::TabOperation, 46,
     u"%1: there is no such device%2. Plug the adapter in or pick another port, then press Start "
     u"again."},
    {P::PortBusy, S::TabOperation, 47,
     u"%1: the port is in use by another program%2. Close that program or pick another port, then "
     u"press Start again."},
    {P::PortCannotOpen, S::TabOperation, 48, u"%1: the port cannot be opened"},
    {P::PortLineSettings, S::TabOperation, 49,
     u"Line settings \"%1\" are not supported; the outdoor unit sends at %2"},
    {P::PortConnectionLost, S::TabOperation, 50,
     u"%1 (%2): connection lost: the device was unplugged or closed"},
    {P::LinkReconnectAndStart, S::TabOperation, 51, u"%1. Reconnect it and press Start."},
    {P::LinkReconnected, S::TabOperation, 52, u"%1: reconnected"},
    {P::LinkWaitingToComeBack, S::TabOperation, 53, u"%1. Waiting for it to come back."},
    {P::HealthNoPort, S::TabOperation, 54, u"no port"},
    {P::HealthClosed, S::TabOperation, 55, u" closed"},
    {P::HealthLayout, S::TabOperation, 56, u"layout %1"},
    {P::HealthLastFrame, S::TabOperation, 57, u"last frame %1 ago"},
    {P::HealthNoFrameYet, S::TabOperation, 58, u"no frame yet"},
    {P::HealthSummary, S::TabOperation, 59, u"%1%2 | %3 B/s | %4 good, %5 bad /min | %6 | %7"},
    {P::HealthWaiting, S::TabOperation, 60, u"Waiting for the first frame."},
    {P::HealthPortClosed, S::TabOperation, 61, u"The port is closed."},
    {P::HealthGreen, S::TabOperation, 62, u"Frames arrive; fewer than %1 % are bad."},
    {P::HealthNoGoodFrame, S::TabOperation, 63,
     u"Bytes arrive but no frame has checked out for more than %1: %2."},
    {P::HealthTooManyBad, S::TabOperation, 64,
     u"%1 % or more of the frames of the last %2 s are bad: %3."},
    {P::HealthSilent, S::TabOperation, 65,
     u"Nothing received for more than %1: is the unit on and the cable plugged in?"},
    {P::HealthCableAdvice, S::TabOperation, 66, u"check the cable and its ground"},
    {P::AgeSeconds, S::TabOperation, 67, u"%1 s"},
    {P::AgeMinutes, S::TabOperation, 68, u"%1 min"},

    {P::TestNextSample, S::TabTestReport, 18, u"Test step %1 of 5: next sample in %2"},
    {P::TestWaitsForData, S::TabTestReport, 19, u"Test step %1 of 5 waits for data from the unit"},
    {P::TestFinished, S::TabTestReport, 20, u"Test finished"},
    {P::TestStartsOnceRun, S::TabTestReport, 21, u"The test starts once the compressor has run %1"},
    {P::TestStartsIn, S::TabTestReport, 22,
     u"The test starts in %1, once the compressor has run %2"},
    {P::TestDiscardedNoData, S::TabTestReport, 23,
     u"No data for %1 minutes: the test was discarded and starts again when its conditions hold"},
    {P::TestDiscardedOtherUnit, S::TabTestReport, 24,
     u"Another unit is on the line: the test was discarded and starts again when its conditions "
     u"hold"},
    {P::TestFreshData, S::TabTestReport, 25, u"Test running again with fresh data"},
    {P::TestLiveEndedReplaying, S::TabTestReport, 26, u"The live test ended: replaying %1"},
    {P::TestReplayEndedReplaying, S::TabTestReport, 27, u"The replay's test ended: replaying %1"},
    {P::TestReplayEndedLive, S::TabTestReport, 28,
     u"The replay's test ended: back to the live port"},
    {P::QuitWhileTest, S::TabTestReport, 29,
     u"A system test is running or its result is not saved. Quit anyway?"},
    {P::QuitTitle, S::TabTestReport, 30, u"Quit"},
    {P::ReportNoOpener, S::TabTestReport, 31,
     u"No program on this computer opens %1. Install a spreadsheet program such as LibreOffice "
     u"Calc."},
    {P::ReportPathNotRemembered, S::TabTestReport, 32,
     u"The report was saved as %1, but where it is could not be remembered for the next start. "
     u"%2"},
    {P::PreviewTitle, S::TabTestReport, 33, u"Print Preview - "},
    {P::SavePdf, S::TabTestReport, 34, u"Save as PDF"},
    {P::ReplaceFile, S::TabTestReport, 35, u"%1 exists already. Replace it?"},
    {P::PdfSaved, S::TabTestReport, 36, u"PDF saved. "},
    {P::CouldNotSave, S::TabTestReport, 37, u"Could not save %1: %2"},

    {P::ReplayFinished, S::PgmText, 49, u"Replay of %1 finished"},
    {P::ReplayTitle, S::PgmText, 50, u"Replay: %1"},
    {P::ReplayTitleRecorded, S::PgmText, 51, u"Replay: %1, recorded %2"},
    {P::ReplayFinishedSuffix, S::PgmText, 52, u", finished"},
    {P::ReplayPausedSuffix, S::PgmText, 53, u", paused"},
    {P::ReplayFastestSuffix, S::PgmText, 54, u", fastest"},
    {P::ReplayCapturesFilter, S::PgmText, 55, u"Captures (*.kzcap);;All files (*)"},
    {P::ReplayCannot, S::PgmText, 56, u"Cannot replay %1: %2"},
    {P::NotARegularFile, S::PgmText, 57, u"it is not a regular file"},
    {P::CaptureTooLarge, S::PgmText, 58, u"the capture is larger than %1 MiB"},
    {P::RecordingStopped, S::PgmText, 59, u"Recording stopped: %1"},
    {P::RecordingNoFolder, S::PgmText, 60, u"cannot create the folder %1"},
    {P::RecordingNoCapture, S::PgmText, 61, u"cannot create a capture in %1"},
    {P::RecordingWriteFailed, S::PgmText, 62, u"the data could not be written to the disk"},
    {P::RecordingPanel, S::PgmText, 63, u"Recording"},
    {P::ErrorPanelHint, S::PgmText, 64, u"(Click to close; the message log keeps it.)"},
    {P::MessageLogTitle, S::PgmText, 65, u"Message Log"},
    {P::MessageLogError, S::PgmText, 66, u"Error: "},
    {P::MonitorTitle, S::PgmText, 67, u"K-Zenta engineering monitor"},
    {P::TrendsTitle, S::PgmText, 68, u"Trends"},
    {P::TrendsOutdoor, S::PgmText, 69, u"Outdoor unit"},
    {P::TrendsPressures, S::PgmText, 70, u"Pressures"},
    {P::TrendsFrequency, S::PgmText, 71, u"Running frequency"},
    {P::TrendsIndoor, S::PgmText, 72, u"Indoor units"},
    {P::TrendsLast, S::PgmText, 73, u"Last"},
    {P::TrendsSpanMinutes, S::PgmText, 74, u"%1 minutes"},
    {P::TrendsMinutesAxis, S::PgmText, 75, u"minutes"},
    {P::TrendsSaveImage, S::PgmText, 76, u"Save image"},
    {P::TrendsPngFilter, S::PgmText, 77, u"PNG image (*.png)"},
    {P::TrendsPictureFailed, S::PgmText, 78, u"the picture could not be made"},
    {P::TrendsStart, S::PgmText, 79, u"Start"},
    {P::TrendsSample, S::PgmText, 80, u"Sample %1"},
    {P::RecordingLimitReached, S::PgmText, 81,
     u"the capture reached its limit of %1 MiB; start a new recording to go on"},
    {P::RecordingDiskLow, S::PgmText, 82, u"less than %1 MiB are free on the disk of %2"},
    {P::RecordingDiskFull, S::PgmText, 83, u"the disk is full (%1)"},
    {P::RecordingFileGone, S::PgmText, 84, u"%1 was deleted or its folder removed"},
    {P::TrendsTd, S::PgmText, 85, u"Discharge Td"},
    {P::TrendsTc, S::PgmText, 86, u"Condenser Tc"},
    {P::TrendsTs, S::PgmText, 87, u"Suction Ts"},
    {P::TrendsTao, S::PgmText, 88, u"Outdoor air Tao"},
    {P::TrendsHighPressure, S::PgmText, 89, u"High pressure"},
    {P::TrendsLowPressure, S::PgmText, 90, u"Low pressure"},
    {P::TrendsRunFreq, S::PgmText, 91, u"Running frequency"},
    {P::TrendsTai, S::PgmText, 92, u"Room air Tai %1"},
    {P::TrendsTm, S::PgmText, 93, u"Coil Tm %1"},
    {P::TrendsImageDate, S::PgmText, 94, u"Saved %1"},
    {P::TrendsImageSaved, S::PgmText, 95, u"The picture was saved as %1"},
};

} // namespace

// The whole table in ProgramText order, giving each text's section, entry and English default.
const std::vector<ProgramTexts::Entry>& ProgramTexts::entries()
{
    return programTextEntries;
}

// There is no bounds check: the enum value is the row index. An enumerator added without a row at
// the same position shifts every later id onto the wrong row.
const ProgramTexts::Entry& ProgramTexts::entryOf(ProgramText id)
{
    // The table lists the texts in the enum's order.
    return programTextEntries[static_cast<std::size_t>(id)];
}

// A function-local static, built on first use. Its constructor has filled the English texts before
// any caller gets the reference.
ProgramTexts& ProgramTexts::instance()
{
    static ProgramTexts texts;
    return texts;
}

ProgramTexts::ProgramTexts()
{
    // Starting in English gives text() a value for every id before any language file is read. The
    // changed signal sent from here reaches no one, because nothing can connect before the
    // instance exists.
    useEnglish();
}

QString ProgramTexts::text(ProgramText id) const
{
    // texts holds one string per table row, because useEnglish sizes it from the table and follow
    // only overwrites slots. So the enum value is a valid index, given the ordering rule above.
    return texts[static_cast<std::size_t>(id)];
}

void ProgramTexts::follow(const LanguageTables& tables)
{
    // Every row's entry lies inside its section's size: TabOperation reaches 68 of 71,
    // TabTestReport 37 of 51 and PgmText 95 of 101. A row added beyond a section's size would
    // always read empty and stay in English.
    for (const Entry& e : programTextEntries) {
        // LanguageTables::text returns an empty string for a blank entry as well as for one
        // outside the table. For example, if a file left TabOperation entry 47 empty, PortBusy
        // keeps its English text.
        const QString value = tables.text(e.section, e.entry);
        texts[static_cast<std::size_t>(e.id)] =
            value.isEmpty() ? QString::fromUtf16(e.english) : value;
    }
    // The signal is sent once, after every slot is set, so listeners rebuild their captions from a
    // complete set rather than from a half-updated one.
    emit changed();
}

// The id and apply are captured by value in the connected lambda. Because context is the receiver,
// Qt removes the connection when context is destroyed, so apply is not called for an object that
// no longer exists.
void keepTranslated(QObject* context, ProgramText id, std::function<void(const QString&)> apply)
{
    // Called once before connecting, so the caption is set even if the language never changes
    // afterwards.
    apply(programText(id));
    QObject::connect(&ProgramTexts::instance(), &ProgramTexts::changed, context,
                     [id, apply = std::move(apply)] { apply(programText(id)); });
}

void ProgramTexts::useEnglish()
{
    // The list is rebuilt from scratch in table order, so position i ends up holding the English
    // default of row i, which is enum value i.
    texts.clear();
    std::transform(programTextEntries.begin(), programTextEntries.end(), std::back_inserter(texts),
                   [](const Entry& e) { return QString::fromUtf16(e.english); });
    // Also sent when switching back to English, so captions kept by keepTranslated revert from the
    // previous language.
    emit changed();
}

} // namespace kz
