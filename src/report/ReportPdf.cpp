/*
 * Paints the sheet into a PDF through a QSaveFile and reports any failure as one message built by
 * SettingsFiles::saveFailure, through the optional error pointer.
 */
#include "report/ReportPdf.h"

#include "report/SheetRenderer.h"
#include "settings/SettingsFiles.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace kz {

namespace {

// Always returns false, so each failure path can end in a single return.
bool fail(const QString& path, const QString& reason, QString* error)
{
    if (error)
        *error = SettingsFiles::saveFailure(path, reason);
    return false;
}

} // namespace

bool ReportPdf::write(const ReportSheet& sheet, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(path, file.errorString(), error);
    QString reason;
    bool painted = false;
    {
        // The writer lives only in this block, so it has finished with the file before the file's
        // error state is read below.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("K-ZENTA Test Running Report"));
        writer.setCreator(QStringLiteral("K-ZENTA Installation Assistant"));
        painted = SheetRenderer::paintPage(writer, sheet, &reason);
    }
    // The reason is taken before cancelling: cancelling replaces the file's error text.
    if (!painted || file.error() != QFileDevice::NoError) {
        // Painting succeeded but the file reported an error, so the file's own text is the reason;
        // otherwise paintPage's reason stays.
        if (painted)
            reason = file.errorString();
        file.cancelWriting();
        return fail(path, reason, error);
    }
    // Commit can still fail after a clean write and is reported the same way.
    if (!file.commit())
        return fail(path, file.errorString(), error);
    return true;
}

} // namespace kz
