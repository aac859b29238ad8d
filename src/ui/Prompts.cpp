#include "ui/Prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace kz {

namespace {

// A window without an owner would open in the middle of the screen and could hide behind the
// main window; the active window is the one the engineer is looking at.
QWidget* ownerOf(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void DialogPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::warning(ownerOf(parent), title, text, QMessageBox::Ok);
}

std::optional<QString> DialogPrompts::saveFileName(QWidget* parent, const QString& title,
                                                   const QString& filter)
{
    // The name is taken as typed: the dialog adds no extension of its own.
    QFileDialog dialog(ownerOf(parent), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool DialogPrompts::openExternally(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DialogPrompts::runModal(QDialog* dialog)
{
    dialog->exec();
}

} // namespace kz
