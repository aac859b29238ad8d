/*
 * Keeps the engineering monitor's texts up to date from every decoded frame and builds the monitor
 * window only when it is first shown. The window's choices and commands are wired straight to the
 * session and its link. show() builds the window on first use and places it only that time. An
 * event filter on the main window can make each non-spontaneous show of the main window show the
 * monitor too.
 */
#include "app/EngineeringDesk.h"
#include "lang/ProgramTexts.h"

#include "link/LinkIndicators.h"
#include "link/LinkSession.h"
#include "link/SerialPort.h"
#include "live/EngineeringMonitor.h"
#include "session/Session.h"
#include "ui/ScreenFit.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace kz {

namespace {

// A position in the port list, not a port number: build() shows the list at portNumber() - 1, so
// Com1 is position 0.
constexpr int startPortListPosition = 0; // Com1
constexpr int startFanPulses = 12;

} // namespace

EngineeringDesk::EngineeringDesk(Session& session, const DiagnosticTexts& diagnosticTexts,
                                 Prompts& prompts, QWidget& mainWindow)
    : QObject(&mainWindow), session(session), diagnosticTexts(diagnosticTexts), prompts(prompts),
      mainWindow(mainWindow)
{
    const FrameStore& store = session.feed().store();
    // Texts follow every frame even while no window exists, so a monitor first opened late starts
    // filled; the window is refreshed only once built.
    connect(&session, &Session::decoded, this, [this, &store](int frameType) {
        texts.frameDecoded(frameType, store, this->diagnosticTexts);
        if (window) {
            window->showTexts(texts);
            window->refreshRawData(frameType);
        }
    });
}

void EngineeringDesk::applyStartChoices()
{
    session.link().selectPortByList(startPortListPosition);
    session.setPulsesPerRevChoice(startFanPulses);
}

void EngineeringDesk::setShownWithMainWindow(bool on)
{
    if (on) {
        mainWindow.installEventFilter(this);
        // A main window that is already visible sends no further Show event, so the monitor is
        // shown now.
        if (mainWindow.isVisible())
            show();
    } else {
        mainWindow.removeEventFilter(this);
    }
}

// The platform places the main window once it is shown; the monitor goes beside it then.
bool EngineeringDesk::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous Show events, which come from the window system, are ignored. The show is
    // deferred to the event loop so the main window's frame geometry is settled before the monitor
    // is placed beside it.
    if (watched == &mainWindow && event->type() == QEvent::Show && !event->spontaneous())
        QTimer::singleShot(0, this, &EngineeringDesk::show);
    return QObject::eventFilter(watched, event);
}

void EngineeringDesk::show()
{
    // Placed only when first built; later calls keep wherever the user has moved it.
    const bool first = !window;
    if (first)
        build();
    frame->show();
    frame->raise();
    if (first)
        placeBesideMainWindow();
}

void EngineeringDesk::build()
{
    window = new EngineeringMonitor(session.feed().store(), prompts);
    // Fixing the minimum to the hint keeps the monitor from being squeezed, so the frame scrolls
    // instead; placement uses the same size.
    window->setMinimumSize(window->minimumSizeHint());
    frame = ScreenFit::scrolling(window, &mainWindow);
    frame->setObjectName(QStringLiteral("frmEngineeringMonitor"));
    // A window of its own, although the main window is its parent.
    frame->setWindowFlag(Qt::Window, true);
    keepTranslated(frame, ProgramText::MonitorTitle,
                   [frame = frame](const QString& title) { frame->setWindowTitle(title); });
    // Port numbers count from 1 and the list from 0: Com3 shows as position 2.
    window->showChoices(session.link().serialPort().portNumber() - 1,
                        session.feed().pulsesPerRevChoice());
    window->followIndicators(session.indicators());
    window->showTexts(texts);
    connectMonitor();
}

// The monitor's own texts follow the label clicks and the clear command; Start, Pause and Quit
// there are the menu's.
void EngineeringDesk::connectMonitor()
{
    const FrameStore& store = session.feed().store();
    connect(&session.clocks(), &LiveClocks::timeOfDay, window, &EngineeringMonitor::showTimeOfDay);
    connect(window, &EngineeringMonitor::unitChosen, this, [this, &store](int unit) {
        texts.selectUnit(unit, store, diagnosticTexts);
        window->showTexts(texts);
    });
    connect(window, &EngineeringMonitor::screenCleared, this, [this, &store] {
        texts.clear(store);
        window->showTexts(texts);
    });
    connect(window, &EngineeringMonitor::startRequested, &session, &Session::start);
    connect(window, &EngineeringMonitor::pauseRequested, &session, &Session::pause);
    connect(window, &EngineeringMonitor::quitRequested, this, &EngineeringDesk::quitRequested);
    // The monitor only shows the choices; the session and its link own them.
    connect(window, &EngineeringMonitor::portListChosen, &session.link(),
            &LinkSession::selectPortByList);
    connect(window, &EngineeringMonitor::fanPulsesChosen, &session,
            &Session::setPulsesPerRevChoice);
}

// Beside the main window where the screen has room, else as far right as it can go, over it.
void EngineeringDesk::placeBesideMainWindow()
{
    // One pixel right of the main window's top-right frame corner, so the two frames touch without
    // overlapping.
    ScreenFit::place(*frame, window->minimumSize(),
                     mainWindow.frameGeometry().topRight() + QPoint(1, 0));
}

} // namespace kz
