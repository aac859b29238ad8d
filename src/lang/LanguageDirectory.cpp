#include "lang/LanguageDirectory.h"

#include "LogCategories.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kz {

namespace {

const QString prefix = QStringLiteral("language_");
const QString extension = QStringLiteral(".ini");

// Qualifying file names of a folder in name order. Letter case is ignored when sorting, as the
// Windows file system listed them, so "language_deutsch.ini" does not trail every capital.
QStringList languageFileNames(const QString& folder)
{
    const QStringList all =
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& name : all) {
        if (LanguageDirectory::isLanguageFileName(name))
            names.append(name);
    }
    return names;
}

} // namespace

bool LanguageDirectory::isLanguageFileName(const QString& fileName)
{
    // A name needs at least one character between prefix and extension to name a language.
    return fileName.size() > prefix.size() + extension.size() &&
           fileName.startsWith(prefix, Qt::CaseInsensitive) &&
           fileName.endsWith(extension, Qt::CaseInsensitive);
}

QString LanguageDirectory::languageName(const QString& fileName)
{
    const qsizetype length = fileName.size() - prefix.size() - extension.size();
    if (length <= 0)
        return {};
    return fileName.mid(prefix.size(), length);
}

LanguageDirectory::Listing LanguageDirectory::list(const QString& languageFolder,
                                                   const QString& sLanguageName)
{
    Listing listing;
    for (const QString& fileName : languageFileNames(languageFolder)) {
        if (listing.names.size() >= maxLanguages)
            break;
        const QString name = languageName(fileName);
        listing.names.append(name);
        if (name == sLanguageName)
            listing.languageFound = true;
    }
    return listing;
}

void LanguageDirectory::relocateStrayFiles(const QString& programFolder,
                                           const QString& languageFolder)
{
    const QDir from(programFolder);
    const QDir to(languageFolder);
    const QStringList present = languageFileNames(languageFolder);
    for (const QString& fileName : languageFileNames(programFolder)) {
        const QString source = from.filePath(fileName);
        const QString target = to.filePath(fileName);
        // The language folder's own copy may hold the engineer's edits: never replace it. A name
        // that differs only in letter case is the same file on Windows, and moving it here would
        // list the language twice.
        if (QFileInfo::exists(target) || present.contains(fileName, Qt::CaseInsensitive))
            continue;
        if (!QFile::copy(source, target)) {
            qCWarning(lcLanguageFolder) << "Could not copy" << source << "to" << target;
            continue;
        }
        if (!QFile::remove(source))
            qCWarning(lcLanguageFolder) << "Copied but could not remove" << source;
    }
}

int LanguageDirectory::installBundled(const QString& sourceFolder, const QString& languageFolder)
{
    if (!languageFileNames(languageFolder).isEmpty())
        return 0;

    const QDir from(sourceFolder);
    const QDir to(languageFolder);
    int copied = 0;
    for (const QString& fileName : languageFileNames(sourceFolder)) {
        const QString target = to.filePath(fileName);
        if (!QFile::copy(from.filePath(fileName), target)) {
            qCWarning(lcLanguageFolder)
                << "Could not install" << fileName << "into" << languageFolder;
            continue;
        }
        // Copies out of the resources keep their read-only mode; the engineer must be able to
        // edit the installed files like any other.
        QFile copy(target);
        if (!copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner |
                                 QFileDevice::WriteUser))
            qCWarning(lcLanguageFolder) << "Could not make" << target << "writable";
        ++copied;
    }
    return copied;
}

} // namespace kz
