#include "settings/AppFolders.h"

#include "lang/LanguageDirectory.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kz {

AppFolders AppFolders::fromProgramFolder(const QString& folder)
{
    AppFolders folders;
    folders.programFolder = folder;
    // A folder given as "C:\Tools\" must not become "C:\Tools\/", so either separator counts.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folders.programFolder += u'/';
    folders.settingsFolder = folders.programFolder + QStringLiteral("Initial/");
    folders.languageFolder = folders.programFolder + QStringLiteral("Language/");
    return folders;
}

QString AppFolders::savedReportFile() const
{
    return SettingsFiles::readFirstField(reportPathFile()).value_or(defaultReportFile());
}

bool AppFolders::createSettingsFolder() const
{
    return QDir().mkpath(settingsFolder);
}

bool AppFolders::createLanguageFolder() const
{
    return QDir().mkpath(languageFolder);
}

QString AppFolders::languageFile(const QString& languageName) const
{
    const QString exact =
        languageFolder + QStringLiteral("Language_") + languageName + QStringLiteral(".ini");
    if (QFileInfo::exists(exact))
        return exact;
    // The splash window lists "language_x.INI" as language x, as Windows did; on a file system
    // that tells letter case apart, choosing x must still open that file.
    const QStringList files =
        QDir(languageFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        if (LanguageDirectory::isLanguageFileName(fileName) &&
            LanguageDirectory::languageName(fileName) == languageName)
            return languageFolder + fileName;
    }
    return exact;
}

} // namespace kz
