#include "settings/SettingsFiles.h"

#include "lang/LanguageFile.h"

#include "LogCategories.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace kz {

namespace {

const QString storeOrganisation = QStringLiteral("OskelAir");
const QString storeApplication = QStringLiteral("OskelAir");
const QString storeGroup = QStringLiteral("KZENTA_Installation_Assistant");
const QString storeKey = QStringLiteral("sPath");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString SettingsFiles::firstField(const QByteArray& content)
{
    // These files are written by the program as UTF-8, but a hand-edited copy from a Chinese
    // Windows machine arrives in its code page; the language reader already tells them apart.
    const QString text = LanguageFile::decode(content);

    // Only the first line counts: these files hold one line, and a quote left open must not
    // pull the next line into the value.
    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;

    qsizetype pos = 0;
    while (pos < lineEnd && isBlank(text[pos]))
        ++pos;

    if (pos < lineEnd && text[pos] == u'"') {
        ++pos;
        qsizetype end = text.indexOf(u'"', pos);
        if (end < 0 || end > lineEnd)
            end = lineEnd;
        return text.mid(pos, end - pos);
    }

    // A comma ends the field even inside a path: a report path with a comma comes back cut, as
    // it always has. Trailing blanks stay: they are part of a language name taken from a file
    // name, and cutting them would make the stored default miss its own language.
    qsizetype end = pos;
    while (end < lineEnd && text[end] != u',')
        ++end;
    return text.mid(pos, end - pos);
}

std::optional<QString> SettingsFiles::readFirstField(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "Could not read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return firstField(file.readAll());
}

QString SettingsFiles::saveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool SettingsFiles::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The reason is taken at the step that failed: cancelling a write replaces the device's
    // error text with a generic one.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(bytes) != bytes.size()) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    } else {
        return true;
    }

    const QString message = saveFailure(path, reason);
    qCWarning(lcSettings).noquote() << message;
    if (error)
        *error = message;
    return false;
}

bool SettingsFiles::writeLine(const QString& path, const QString& text, QString* error)
{
    return writeFile(path, text.toUtf8() + "\r\n", error);
}

void SettingsFiles::storeProgramFolder(const QString& programFolder)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    store.setValue(storeKey, programFolder);
    store.endGroup();
    store.sync();
    // Nothing depends on the stored value, so a store that cannot be written only gets a note.
    if (store.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Could not store the program folder in" << store.fileName();
}

QString SettingsFiles::storedProgramFolder()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    return store.value(storeKey).toString();
}

} // namespace kz
