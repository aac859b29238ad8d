/*
 * builtIn takes every label's words, both frame captions and the button caption from Criteria.
 * fromTables starts from those and replaces each one with its TabTroubleShooting entry when that
 * entry is not empty.
 */
#include "systest/CriteriaWords.h"

#include "lang/LanguageTables.h"

namespace kz {

CriteriaWords CriteriaWords::builtIn()
{
    CriteriaWords words;
    for (int i = 0; i < Criteria::captionCount; ++i)
        words.labels[static_cast<std::size_t>(i)] = Criteria::builtInWords(i);
    words.frames = {Criteria::frameCaption(Criteria::coolingFrame),
                    Criteria::frameCaption(Criteria::heatingFrame)};
    words.button = Criteria::okButtonCaption();
    return words;
}

CriteriaWords CriteriaWords::fromTables(const LanguageTables& tables)
{
    CriteriaWords words = builtIn();
    const auto take = [&tables](QString& word, int entry) {
        // Label i reads entry 1 + i, so label 26 reads entry 27; the frames read entries 28 and 29
        // and the button reads entry 30.
        const QString text = tables.text(LanguageSection::TabTroubleShooting, entry);
        if (!text.isEmpty())
            word = text;
    };
    for (int i = 0; i < Criteria::captionCount; ++i)
        take(words.labels[static_cast<std::size_t>(i)], firstEntry + i);
    take(words.frames[0], frameEntry);
    take(words.frames[1], frameEntry + 1);
    take(words.button, buttonEntry);
    return words;
}

} // namespace kz
