/*
 * Walks the receiver list once. Each text is fetched from the tables by section and entry, then,
 * by the receiver's kind, handed to a control found by name or to one of the window's handlers.
 */
#include "lang/CaptionApplier.h"

#include "LogCategories.h"
#include "lang/LanguageReceivers.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

namespace kz {

namespace {

// Tries the specific widget classes first, then any widget with a "text" property. A null widget,
// for a name no control carries, is passed over without a warning.
void setWidgetCaption(QWidget* widget, const QString& name, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* box = qobject_cast<QLineEdit*>(widget))
        box->setText(text);
    else if (auto* textBox = qobject_cast<QTextEdit*>(widget))
        textBox->setPlainText(text);
    else if (widget && widget->metaObject()->indexOfProperty("text") >= 0)
        widget->setProperty("text", text);
    else if (widget)
        qCWarning(lcLanguage) << "No caption to set on" << name;
}

// Menus and actions are searched before plain widgets. An action is not a QWidget, and a menu
// found as a widget would get no title from setWidgetCaption.
void setControlCaption(QWidget* window, const QString& name, const QString& text)
{
    // Menus are found through their own object; their titles live on the menu.
    if (auto* menu = window->findChild<QMenu*>(name)) {
        menu->setTitle(text);
        return;
    }
    if (auto* action = window->findChild<QAction*>(name)) {
        action->setText(text);
        return;
    }
    setWidgetCaption(window->findChild<QWidget*>(name), name, text);
}

} // namespace

void applyCaptions(const LanguageTables& tables, const CaptionTargets& targets)
{
    for (const LanguageReceiver& receiver : languageReceivers()) {
        const QString text = tables.text(receiver.section, receiver.entry);
        switch (receiver.kind) {
        case LanguageReceiver::Kind::control:
            setControlCaption(targets.window, receiver.name, text);
            break;
        case LanguageReceiver::Kind::tab:
            targets.tabCaption(receiver.index, text);
            break;
        case LanguageReceiver::Kind::windowCaption:
            targets.windowCaption(text);
            break;
        case LanguageReceiver::Kind::gridRowLabel:
            // Row labels go to column 0 of the grid's header, and column labels go to row 0.
            targets.gridHeader(receiver.index, 0, text);
            break;
        case LanguageReceiver::Kind::gridColumnLabel:
            targets.gridHeader(0, receiver.index, text);
            break;
        }
    }
}

} // namespace kz
