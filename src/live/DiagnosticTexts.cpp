/*
 * Keeps the forty fault-lamp texts, starting as the built-in English defaults, and maps flash
 * codes to them. Indoor codes index the table directly, with one catch-all entry. Outdoor codes
 * are looked up through a table of code runs, and a code in no run gets a fixed text held apart
 * from the entries. The entries travel to and from the language tables' PgmText section, index by
 * index.
 */
#include "live/DiagnosticTexts.h"

#include "lang/LanguageTables.h"

namespace kz {

namespace {

// Position is the index: entries 0..12 are indoor codes 0..12, entry 13 catches every other indoor
// code, and 14..39 follow the outdoor runs below.
const std::array<const char*, DiagnosticTexts::entryCount> defaultTexts{
    "None",
    "Flash 1 time,01:Indoor ambient temp",
    "Flash 2 times,02:Indoor gas pipe sensor TC1 faulty",
    "Flash 3 times,03:Indoor liquid pipe sensor TC2 faulty",
    "Flash 4 times,04:Indoor exchange middle temp.sensor Tm faulty",
    "Flash 5 times,05:Indoor EEPROM faulty",
    "Flash 6 times,06:Com faulty between indoor and outdoor units",
    "Flash 7 times,07:Com faulty between indoor and wired controller",
    "Flash 8 times,08:Indoor water pump abnormal",
    "Flash 9 times,09:Indoor address repeat for communication",
    "Flash 10 times,10:Indoor address repeat for central controller",
    "Flash 11 times,11:Indoor PG fan motor abnormal",
    "Flash 12 times,12:Power abnormal",
    "Flash 20 times,20:Outdoor faulty",
    "Diagnostic Code:                             0 - Normal",
    "Flash 1 time,20:Defrost temp. sensor TE abnormal",
    "Flash 2 times,21:Ambient temp. sensor TA abnormal",
    "Flash 3 times,22:Suction temp. sensor TS abnormal",
    "Flash 4 times,23:Discharge temp. sensor TD abnormal",
    "Flash 5 timers,25:AC current abnormal",
    "Flash 6 times,26:Com faulty between indoor and outdoor units",
    "Flash 9 times,30:High pressure switch problem",
    "Flash 10 timers,31:Low pressure switch problem",
    "Flash 11 times,32:IPM protection problem",
    "Flash 12 times,33:EEPROM problem",
    "Flash 13 times,34:Discharge temp. over-high",
    "Flash 14 times,35:Compressor discharge temp. over-heat",
    "Flash 15 times,36:DC fan motor abnormal",
    "Flash 16 times,37:4 way valve state abnormal",
    "Flash 17 times,38:Outdoor exchange middle temp. sensor TC abnormal",
    "Flash 21 times,42:Outdoor gas pipe sensor TOCI abnormal",
    "Flash 23 times,57:The voltage of IPM is too low",
    "Flash 24 times,58:The voltage of IPM is too high",
    "Flash 25 times,46:Com faulty between PCB and IPM module",
    "Flash 26 times,50:Compressor is blocked",
    "Flash 27 times,51:Compressor vibration problem  ",
    "Flash 28 times,52:Compressor running in wrong state",
    "Flash 29 times,53:The start steps of compressor abnormal",
    "Flash 30 times,55:Testor abnormal",
    "Flash 31 times,56:Compressor is damaged",
};

// Outdoor codes come in runs that map onto consecutive entries; the gaps (7, 8, 18..20, 22,
// 32 and above) have no text of their own.
struct OutdoorRun {
    int firstCode;
    int lastCode;
    int firstEntry;
};
// Runs are inclusive at both ends and searched in order; together they fill entries 14..39 once
// each, so code 0 gives 14, code 23 gives 31 and code 31 gives 39.
constexpr OutdoorRun outdoorRuns[] = {
    {0, 6, 14},
    {9, 17, 21},
    {21, 21, 30},
    {23, 31, 31},
};

// Held outside the entries, so neither setEntry nor readFrom can alter it.
const QString fixedNone = QStringLiteral("None");

} // namespace

DiagnosticTexts::DiagnosticTexts()
{
    for (int i = 0; i < entryCount; ++i)
        entries[static_cast<std::size_t>(i)] =
            QString::fromUtf8(defaultTexts[static_cast<std::size_t>(i)]);
}

const std::array<const char*, DiagnosticTexts::entryCount>& DiagnosticTexts::defaults()
{
    return defaultTexts;
}

QString DiagnosticTexts::entry(int index) const
{
    // Out-of-range indexes give an empty string.
    if (index < 0 || index >= entryCount)
        return {};
    return entries[static_cast<std::size_t>(index)];
}

void DiagnosticTexts::setEntry(int index, const QString& text)
{
    if (index >= 0 && index < entryCount)
        entries[static_cast<std::size_t>(index)] = text;
}

int DiagnosticTexts::indoorEntry(int code)
{
    // Negative codes and codes above 12 fall to entry 13; code 20 gives 13.
    return (code >= 0 && code <= 12) ? code : 13;
}

int DiagnosticTexts::outdoorEntry(int code)
{
    // Code 12 lies in run 9..17 and gives 21 + (12 - 9) = 24; code 8 lies in no run and gives -1.
    for (const auto& run : outdoorRuns) {
        if (code >= run.firstCode && code <= run.lastCode)
            return run.firstEntry + (code - run.firstCode);
    }
    return -1;
}

QString DiagnosticTexts::indoorText(int code) const
{
    // indoorEntry only returns 0..13, so the index needs no check here.
    return entries[static_cast<std::size_t>(indoorEntry(code))];
}

QString DiagnosticTexts::outdoorText(int code) const
{
    const int index = outdoorEntry(code);
    return index < 0 ? fixedNone : entries[static_cast<std::size_t>(index)];
}

void DiagnosticTexts::writeTo(LanguageTables& tables) const
{
    for (int i = 0; i < entryCount; ++i)
        tables.setText(LanguageSection::PgmText, i, entry(i));
}

void DiagnosticTexts::readFrom(const LanguageTables& tables)
{
    // Every index is overwritten through setEntry with what the tables hold there, an empty text
    // included.
    for (int i = 0; i < entryCount; ++i)
        setEntry(i, tables.text(LanguageSection::PgmText, i));
}

} // namespace kz
