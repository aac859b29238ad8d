#pragma once

#include <QString>
#include <QStringList>

namespace kz {

// The language folder: which languages it offers, and getting files into it.
namespace LanguageDirectory {

constexpr int maxLanguages = 16;

// "Language_<name>.ini", any letter case of the prefix and extension.
bool isLanguageFileName(const QString& fileName);
// The name without its first 9 and last 4 characters, letter case as in the file name.
QString languageName(const QString& fileName);

struct Listing {
    QStringList names;          // at most 16, in file-name order
    bool languageFound = false; // the stored default language is among them (exact match)
};
Listing list(const QString& languageFolder, const QString& sLanguageName);

// Moves stray language files from the program folder into the language folder, unless a file of
// that name (in any letter case) is already there (then both stay).
void relocateStrayFiles(const QString& programFolder, const QString& languageFolder);

// On a first start the language folder holds no language file: copy the ones shipped with the
// program (from sourceFolder, e.g. a resource folder) into it. Returns how many were copied.
int installBundled(const QString& sourceFolder, const QString& languageFolder);

} // namespace LanguageDirectory
} // namespace kz
