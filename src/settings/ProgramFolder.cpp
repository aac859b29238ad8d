/*
 * Picks the folder for the program's files from the places given, in a fixed order of preference,
 * and reports which one was chosen.
 */
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kz {

ProgramFolder::Choice ProgramFolder::choose(const Places& places, const WritableCheck& writable)
{
    // A relative --home is made absolute against the current directory.
    if (!places.home.isEmpty())
        return {QDir(places.home).absolutePath(), Source::home};
    const bool ownFolderUsable =
        !isSystemProgramFolder(places.executableFolder) && writable(places.executableFolder);
    // With no user data folder, the program's own folder is kept even when unusable.
    if (ownFolderUsable || places.userDataFolder.isEmpty())
        return {places.executableFolder, Source::executable};
    return {places.userDataFolder, Source::userData};
}

bool ProgramFolder::isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

bool ProgramFolder::isSystemProgramFolder(const QString& folder)
{
    static const QStringList systemFolders = {
        QStringLiteral("/bin"),           QStringLiteral("/sbin"),
        QStringLiteral("/usr/bin"),       QStringLiteral("/usr/sbin"),
        QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin"),
    };
    // cleanPath drops trailing and doubled separators, so "/usr//bin/" matches "/usr/bin".
    return systemFolders.contains(QDir::cleanPath(folder));
}

QString ProgramFolder::describe(Source source)
{
    switch (source) {
    case Source::home:
        return QStringLiteral("given with --home");
    case Source::executable:
        return QStringLiteral("the program's own folder");
    case Source::userData:
        return QStringLiteral("the user's data folder, as the program's own is not writable");
    }
    return {};
}

} // namespace kz
