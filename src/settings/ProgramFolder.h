#pragma once

#include <QString>

#include <functional>

namespace kz {

// Which folder the program keeps its files in (settings, language copies, recordings, reports).
// A program run from its build or unpacked folder keeps them beside itself, as it always did; an
// installed one cannot write there, so each user gets a folder of their own.
class ProgramFolder {
public:
    enum class Source {
        home,       // given with --home
        executable, // the program's own folder
        userData,   // the user's data folder, as the program's own is not writable
    };
    struct Choice {
        QString folder;
        Source source = Source::executable;
    };
    struct Places {
        QString home;             // --home DIR as given; empty when not given
        QString executableFolder; // the program's own folder
        QString userDataFolder;   // QStandardPaths::AppDataLocation; empty when there is none
    };
    using WritableCheck = std::function<bool(const QString& folder)>;

    // --home wins; then the program's folder if writable and not one of the system's program
    // folders (root may write to /usr/bin, but no file of ours belongs there); then the user's
    // data folder. With no data folder the program's folder stays, and its files fail on their
    // own as they would have.
    static Choice choose(const Places& places, const WritableCheck& writable = isWritableFolder);

    // A folder that exists and that this user may create files in.
    static bool isWritableFolder(const QString& folder);
    // /usr/bin, /usr/local/bin and the like: where packages put programs, never data.
    static bool isSystemProgramFolder(const QString& folder);

    static QString describe(Source source);
};

} // namespace kz
