#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace kz {

// The nine sections of a language file, numbered as the reader counts them (0 = before any
// header).
enum class LanguageSection {
    General = 1,
    MenuSysTest,
    FormMain,
    TabInstallation,
    TabOperation,
    TabTestReport,
    TabAbbrDescription,
    TabTroubleShooting,
    PgmText,
};

// [TAB_INSTALLATION] entries that the program reads when it needs them, rather than copying them
// into a control once.
enum class InstallationText {
    MatchWarning = 20,
    NoIndoorUnit = 21,
    OutdoorUnit = 22,
    IndoorUnit = 23,
    MatchRatio = 24,
    RecommendedRatio = 25,
    SelectionOk = 26,
};

// The nine string tables a language file fills, one per section, indexed from 0. Entries a file
// does not reach keep what they held before.
class LanguageTables {
public:
    struct SectionInfo {
        const char* header;
        int size;
    };
    static constexpr int sectionCount = 9;
    static constexpr std::array<SectionInfo, sectionCount> sections{{
        {"[GENERAL]", 6},
        {"[MENU_SYSTEST]", 11},
        {"[FORM_MAIN]", 3},
        {"[TAB_INSTALLATION]", 31},
        {"[TAB_OPERATION]", 71},
        {"[TAB_TestReport]", 51},
        {"[TAB_AbbrDescription]", 41},
        {"[TAB_TroubleShooting]", 101},
        {"[PGM_TEXT]", 101},
    }};

    LanguageTables();

    // 1..9 for an exact (case-sensitive) header, 0 otherwise. The caller trims the line.
    static int sectionOfHeader(QStringView trimmedLine);
    static int size(LanguageSection section);

    // "" for an entry outside the table.
    QString text(LanguageSection section, int entry) const;
    // Out-of-range entries are ignored.
    void setText(LanguageSection section, int entry, const QString& text);

    QString text(InstallationText entry) const
    {
        return text(LanguageSection::TabInstallation, static_cast<int>(entry));
    }
    void setText(InstallationText entry, const QString& value)
    {
        setText(LanguageSection::TabInstallation, static_cast<int>(entry), value);
    }

private:
    std::array<std::vector<QString>, sectionCount> tables;
};

} // namespace kz
