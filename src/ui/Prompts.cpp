#include "ui/Prompts.h"

#include <QMessageBox>

namespace kz {

void DialogPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace kz
