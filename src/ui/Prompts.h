#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace kz {

// Every message box, file dialog and modal window the program shows, and every hand-over to
// another program, goes through here, so that tests can answer them without anything modal
// blocking the run or a real program starting.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message with a single OK button, centred over parent (the main window).
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A save dialog; nothing when it was cancelled. The program sets no starting folder or name.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& filter) = 0;
    // Opens a file in the desktop's program for its type; false when none would take it.
    virtual bool openExternally(const QString& path) = 0;
    // Runs a modal dialog to its end.
    virtual void runModal(QDialog* dialog) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& filter) override;
    bool openExternally(const QString& path) override;
    void runModal(QDialog* dialog) override;
};

} // namespace kz
