#include "ui/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kz {

namespace {

// How long the desktop's opener may take to say whether a program took the file.
constexpr int openerWaitMs = 3000;

// A window without an owner would open in the middle of the screen and could hide behind the
// main window; the active window is the one the engineer is looking at.
QWidget* ownerOf(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

constexpr int twipsPerPixel = 15;

// The colour and font dialogs open where the old dialog host window stood, measured from the
// window's top left corner. Qt's own dialogs are used, as a native one cannot be placed.
void placeDialog(QDialog& dialog, QWidget* parent, QPoint twipsPosition)
{
    const QPoint origin = parent ? parent->window()->frameGeometry().topLeft() : QPoint();
    dialog.move(origin +
                QPoint(twipsPosition.x() / twipsPerPixel, twipsPosition.y() / twipsPerPixel));
}

} // namespace

void DialogPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::warning(ownerOf(parent), title, text, QMessageBox::Ok);
}

bool DialogPrompts::confirm(QWidget* parent, const QString& text, const QString& title)
{
    return QMessageBox::question(ownerOf(parent), title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void DialogPrompts::errorMessage(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::critical(ownerOf(parent), title, text, QMessageBox::Ok);
}

std::optional<QString> DialogPrompts::inputText(QWidget* parent, const QString& prompt,
                                                const QString& title, const QString& defaultText)
{
    QInputDialog dialog(ownerOf(parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QColor> DialogPrompts::chooseColour(QWidget* parent, const QColor& initial,
                                                  QPoint twipsPosition)
{
    QColorDialog dialog(initial, ownerOf(parent));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    placeDialog(dialog, ownerOf(parent), twipsPosition);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> DialogPrompts::chooseFont(QWidget* parent, const QFont& initial,
                                               QPoint twipsPosition)
{
    QFontDialog dialog(initial, ownerOf(parent));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    placeDialog(dialog, ownerOf(parent), twipsPosition);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QString> DialogPrompts::saveFileName(QWidget* parent, const QString& title,
                                                   const QString& filter, const QString& suggested)
{
    // The name is taken as typed: the dialog adds no extension of its own.
    QFileDialog dialog(ownerOf(parent), title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> DialogPrompts::openFileName(QWidget* parent, const QString& title,
                                                   const QString& folder, const QString& filter)
{
    QFileDialog dialog(ownerOf(parent), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool DialogPrompts::openExternally(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open hands the file on and ends at once; it ends with an error when no program of the
    // desktop takes the file, which Qt's own call does not pass on.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        QProcess process;
        process.start(opener, {path});
        if (!process.waitForStarted())
            return false;
        if (!process.waitForFinished(openerWaitMs))
            return true; // still busy handing the file on: it went somewhere
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DialogPrompts::runModal(QDialog* dialog)
{
    dialog->exec();
}

} // namespace kz
