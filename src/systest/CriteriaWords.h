#pragma once

#include "systest/Criteria.h"

#include <QString>

#include <array>

namespace kz {

class LanguageTables;

// The words of the criteria panel: each label's text before a value is filled in, the captions
// of the two frames and the button. The built-in words are Chinese; a language file gives its
// own in [TAB_TroubleShooting], whose entries no trouble-shooting label reads: entry 1 + i for
// label i, then the cooling frame, the heating frame and the button. An entry the file leaves
// empty keeps the built-in word, so an older file changes nothing.
struct CriteriaWords {
    static constexpr int firstEntry = 1;
    static constexpr int frameEntry = firstEntry + Criteria::captionCount; // then the heating one
    static constexpr int buttonEntry = frameEntry + 2;

    std::array<QString, Criteria::captionCount> labels;
    std::array<QString, 2> frames;
    QString button;

    static CriteriaWords builtIn();
    static CriteriaWords fromTables(const LanguageTables& tables);
};

} // namespace kz
