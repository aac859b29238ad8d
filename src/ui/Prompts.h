#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace kz {

// Every message box, input box, file, colour and font dialog and modal window the program shows,
// and every hand-over to another program, goes through here, so that tests can answer them
// without anything modal blocking the run or a real program starting.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message with a single OK button, centred over parent (the main window).
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // The same with the error icon, for a refusal rather than a notice.
    virtual void errorMessage(QWidget* parent, const QString& text, const QString& title) = 0;
    // An input box; nothing when it was cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& defaultText) = 0;
    // Colour and font dialogs starting from the given value; nothing when cancelled. They open
    // at a place given in twips (15 to the pixel) from the top left corner of parent.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                               QPoint twipsPosition) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial,
                                            QPoint twipsPosition) = 0;
    // A save dialog; nothing when it was cancelled. It opens on suggested (a folder and a file
    // name the engineer may take or change) when one is given, else where the dialog likes.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& filter,
                                                const QString& suggested = QString()) = 0;
    // An open dialog for an existing file, starting in folder; nothing when it was cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& folder, const QString& filter) = 0;
    // Opens a file in the desktop's program for its type; false when none would take it.
    virtual bool openExternally(const QString& path) = 0;
    // Runs a modal dialog to its end.
    virtual void runModal(QDialog* dialog) = 0;
    // A question that goes ahead only on a Yes; No (the default) and Esc go back.
    virtual bool confirm(QWidget* parent, const QString& text, const QString& title) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
    void errorMessage(QWidget* parent, const QString& text, const QString& title) override;
    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& defaultText) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                       QPoint twipsPosition) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial,
                                    QPoint twipsPosition) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& filter,
                                        const QString& suggested = QString()) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& folder, const QString& filter) override;
    bool openExternally(const QString& path) override;
    void runModal(QDialog* dialog) override;
    bool confirm(QWidget* parent, const QString& text, const QString& title) override;
};

} // namespace kz
