#pragma once

#include <QString>

namespace kz {

// The folders the program keeps its files in, all derived from the program folder. Paths end in
// "/" so that file names are simply appended.
struct AppFolders {
    QString programFolder;  // the executable's folder, or --home
    QString settingsFolder; // programFolder + "Initial/"
    QString languageFolder; // programFolder + "Language/"

    // Captures of the serial line, one per Start; created when the first is written.
    QString recordingsFolder() const { return programFolder + QStringLiteral("Recordings/"); }

    static AppFolders fromProgramFolder(const QString& folder);

    // Creates the settings and language folders when missing; false when either could not be
    // created (the file operations inside then fail on their own).
    bool createSettingsFolder() const;
    bool createLanguageFolder() const;

    QString defaultLanguageFile() const
    {
        return settingsFolder + QStringLiteral("DefaultLanguage.ini");
    }
    QString initialFile() const { return settingsFolder + QStringLiteral("Initial.ini"); }
    QString reportPathFile() const { return settingsFolder + QStringLiteral("ReportPath.ini"); }
    QString defaultReportFile() const
    {
        return settingsFolder + QStringLiteral("kznt_report.xlsx");
    }
    // Where the last report was saved, as ReportPath.ini keeps it; the default file when it
    // keeps none.
    QString savedReportFile() const;
    // languageFolder + "Language_<name>.ini"; when that file is missing but the folder holds one
    // whose prefix or extension differs only in letter case (listed under the same name), that
    // one.
    QString languageFile(const QString& languageName) const;
};

} // namespace kz
