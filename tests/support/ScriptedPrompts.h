#pragma once

#include "ui/Prompts.h"

#include <QList>
#include <QString>

namespace kz {

// Answers every prompt at once and keeps what was shown, so window tests never block on a
// modal dialog.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString text;
        QString title;
    };

    void message(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title});
    }

    QList<Shown> messages;
};

} // namespace kz
