#pragma once

#include <QString>

class QWidget;

namespace kz {

// Every message box the program shows goes through here, so that tests can answer them
// without a modal dialog blocking the run.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message with a single OK button, centred over parent (the main window).
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
};

} // namespace kz
