#include "ui/Prompts.h"

#include <QApplication>
#include <QMessageBox>

namespace kz {

void DialogPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    // A box without an owner would open in the middle of the screen and could hide behind the
    // main window; the active window is the one the engineer is looking at.
    QWidget* owner = parent ? parent : QApplication::activeWindow();
    QMessageBox::warning(owner, title, text, QMessageBox::Ok);
}

} // namespace kz
