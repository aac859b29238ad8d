#pragma once

#include <QString>

#include <array>

namespace kz {

class LanguageTables;

// Texts for the fault-lamp flash codes of the indoor units (entries 0..13) and of the outdoor
// unit (entries 14..39). A language file may replace any entry; codes without an entry of their
// own show the fixed "None", which no language file changes.
class DiagnosticTexts {
public:
    static constexpr int entryCount = 40;
    static constexpr int firstOutdoorEntry = 14;

    DiagnosticTexts();

    static const std::array<const char*, entryCount>& defaults();

    QString entry(int index) const;
    void setEntry(int index, const QString& text); // out-of-range indexes are ignored

    // Table entry for a code, or -1 where the fixed text applies (outdoor only).
    static int indoorEntry(int code);
    static int outdoorEntry(int code);

    QString indoorText(int code) const;
    QString outdoorText(int code) const;

    // The entries are the language tables' [PGM_TEXT] section: they go in as the built-in
    // texts and come back after every language file, even one that stopped early.
    void writeTo(LanguageTables& tables) const;
    void readFrom(const LanguageTables& tables);

private:
    std::array<QString, entryCount> entries;
};

} // namespace kz
