#pragma once

#include "ui/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kz {

// Answers every prompt at once and keeps what was shown, so window tests never block on a
// modal dialog and never start another program.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString text;
        QString title;
    };
    struct SaveAsked {
        QString title;
        QString filter;
    };

    void message(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title});
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title,
                                        const QString& filter) override
    {
        saveDialogs.append({title, filter});
        if (saveAnswers.isEmpty())
            return std::nullopt;
        return saveAnswers.takeFirst();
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
    QList<SaveAsked> saveDialogs;
    // Names the save dialog returns in turn; an empty list is a cancel.
    QList<std::optional<QString>> saveAnswers;
    QStringList opened;
    bool desktopOpens = true;
    int modalsRun = 0;
    // Looks at a modal dialog in place of the engineer; it is not shown.
    std::function<void(QDialog*)> onModal;
};

} // namespace kz
