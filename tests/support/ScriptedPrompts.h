#pragma once

#include "ui/Prompts.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kz {

// Answers every prompt at once and keeps what was shown, so window tests never block on a
// modal dialog and never start another program. An answer list that has run dry is a cancel.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString text;
        QString title;
        bool error = false; // shown with the error icon
    };
    struct SaveAsked {
        QString title;
        QString filter;
        QString suggested; // the folder and name the save dialog opened on
    };
    struct InputAsked {
        QString prompt;
        QString title;
        QString defaultText;
    };
    struct ColourAsked {
        QColor initial;
        QPoint twipsPosition;
    };
    struct FontAsked {
        QFont initial;
        QPoint twipsPosition;
    };

    void message(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title, false});
    }
    void errorMessage(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title, true});
    }
    // Yes unless a No was scripted.
    bool confirm(QWidget*, const QString& text, const QString& title) override
    {
        questions.append({text, title, false});
        return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
    }
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString& title,
                                     const QString& defaultText) override
    {
        inputs.append({prompt, title, defaultText});
        return next(inputAnswers);
    }
    std::optional<QColor> chooseColour(QWidget*, const QColor& initial,
                                       QPoint twipsPosition) override
    {
        colourDialogs.append({initial, twipsPosition});
        return next(colourAnswers);
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial, QPoint twipsPosition) override
    {
        fontDialogs.append({initial, twipsPosition});
        return next(fontAnswers);
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& filter,
                                        const QString& suggested = QString()) override
    {
        saveDialogs.append({title, filter, suggested});
        return next(saveAnswers);
    }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QString&,
                                        const QString& filter) override
    {
        openDialogs.append({title, filter, {}});
        return next(openAnswers);
    }
    bool openExternally(const QString& path) override
    {
        opened.append(path);
        return desktopOpens;
    }
    void runModal(QDialog* dialog) override
    {
        ++modalsRun;
        if (onModal)
            onModal(dialog);
    }

    QList<Shown> messages;
    QList<Shown> questions;
    QList<bool> confirmAnswers;
    QList<SaveAsked> saveDialogs;
    QList<SaveAsked> openDialogs;
    QList<InputAsked> inputs;
    QList<ColourAsked> colourDialogs;
    QList<FontAsked> fontDialogs;
    // What the dialogs return in turn; std::nullopt, or a list run dry, is a cancel.
    QList<std::optional<QString>> saveAnswers;
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> inputAnswers;
    QList<std::optional<QColor>> colourAnswers;
    QList<std::optional<QFont>> fontAnswers;
    QStringList opened;
    bool desktopOpens = true;
    int modalsRun = 0;
    // Looks at a modal dialog in place of the engineer; it is not shown.
    std::function<void(QDialog*)> onModal;

private:
    template <typename T> static std::optional<T> next(QList<std::optional<T>>& answers)
    {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
};

} // namespace kz
