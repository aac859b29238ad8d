/*
 * A separate top-level window that shows the message log as read-only, unwrapped plain text. The
 * constructor first adds every entry the log already holds, then connects to the log's added
 * signal so that each later entry is passed to append.
 */
#include "app/MessageLogWindow.h"

#include "lang/ProgramTexts.h"
#include "ui/ScreenFit.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kz {

MessageLogWindow::MessageLogWindow(MessageLog& log, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMessageLog"));
    keepTranslated(this, ProgramText::MessageLogTitle,
                   [this](const QString& title) { setWindowTitle(title); });
    lines = new QPlainTextEdit(this);
    lines->setObjectName(QStringLiteral("txtMessageLog"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The view keeps no more lines than the log's capacity, and QPlainTextEdit drops the oldest
    // blocks from the top as new ones arrive.
    lines->setMaximumBlockCount(static_cast<int>(MessageLog::capacity));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines);
    for (const MessageLog::Entry& entry : log.entries())
        append(entry);
    // The backlog is listed before this connection is made, so the old entries come first and new
    // ones follow in order.
    connect(&log, &MessageLog::added, this, &MessageLogWindow::append);
    ScreenFit::place(*this, QSize(720, 420));
}

void MessageLogWindow::append(const MessageLog::Entry& entry)
{
    lines->appendPlainText(MessageLog::line(entry));
}

} // namespace kz
