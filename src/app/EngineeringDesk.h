#pragma once

#include "live/MonitorTexts.h"

#include <QObject>

class QWidget;

namespace kz {

class DiagnosticTexts;
class EngineeringMonitor;
class Prompts;
class Session;

// The engineering monitor as the session feeds it. Its texts follow every frame from the start;
// the window itself is made the first time it is shown and then filled from them, so a normal
// run never pays for the hundreds of boxes nobody looks at.
class EngineeringDesk : public QObject {
    Q_OBJECT
public:
    EngineeringDesk(Session& session, const DiagnosticTexts& diagnosticTexts, Prompts& prompts,
                    QWidget& mainWindow);

    // Set-up: the port list at Com1 and the fan at 12 pulses, as the monitor's lists start.
    void applyStartChoices();
    // For the workshop and the bench: the monitor is shown whenever the main window is shown.
    void setShownWithMainWindow(bool on);
    // Shown beside the main window where the screen has room, else over it; raised when open.
    void show();
    // nullptr until first shown.
    EngineeringMonitor* monitor() const { return window; }
    // The window that holds it, scrolling where the screen is smaller than the monitor.
    QWidget* monitorWindow() const { return frame; }

signals:
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectMonitor();
    void placeBesideMainWindow();

    Session& session;
    const DiagnosticTexts& diagnosticTexts;
    Prompts& prompts;
    QWidget& mainWindow;
    MonitorTexts texts;
    EngineeringMonitor* window = nullptr;
    QWidget* frame = nullptr;
};

} // namespace kz
