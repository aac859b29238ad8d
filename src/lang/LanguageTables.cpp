/*
 * Holds one string vector per language section, each sized from the static sections table when
 * constructed, and maps a section to its vector by subtracting one. Reads and writes check both
 * the section and the entry, so a bad index reads as an empty string and writes nothing.
 */
#include "lang/LanguageTables.h"

namespace kz {

namespace {

// Section numbers count from 1 so that 0 can mean "before any header".
int tableIndex(LanguageSection section)
{
    return static_cast<int>(section) - 1;
}

bool isValid(LanguageSection section)
{
    const int index = tableIndex(section);
    // Section 0, the value before any header, gives index -1 and fails here, as does anything past
    // 9.
    return index >= 0 && index < LanguageTables::sectionCount;
}

} // namespace

LanguageTables::LanguageTables()
{
    for (int i = 0; i < sectionCount; ++i)
        tables[i].resize(sections[i].size);
}

int LanguageTables::sectionOfHeader(QStringView trimmedLine)
{
    for (int i = 0; i < sectionCount; ++i) {
        if (trimmedLine == QLatin1String(sections[i].header))
            return i + 1;
    }
    return 0;
}

int LanguageTables::size(LanguageSection section)
{
    return isValid(section) ? sections[tableIndex(section)].size : 0;
}

QString LanguageTables::text(LanguageSection section, int entry) const
{
    if (!isValid(section))
        return {};
    const auto& table = tables[tableIndex(section)];
    if (entry < 0 || entry >= static_cast<int>(table.size()))
        return {};
    return table[entry];
}

void LanguageTables::setText(LanguageSection section, int entry, const QString& text)
{
    if (!isValid(section))
        return;
    auto& table = tables[tableIndex(section)];
    if (entry < 0 || entry >= static_cast<int>(table.size()))
        return;
    table[entry] = text;
}

} // namespace kz
