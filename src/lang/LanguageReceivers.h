#pragma once

#include "lang/LanguageTables.h"

#include <QString>

#include <vector>

namespace kz {

// Where each language-table entry goes when a language file is applied: the one place that
// lists the receivers, so a new window part is one more row.
struct LanguageReceiver {
    enum class Kind {
        control,         // caption or text of the widget, menu or action named `name`
        tab,             // caption of tab `index` of SSTab1
        windowCaption,   // the main window caption, followed by versionText
        gridRowLabel,    // column-0 text of row `index` of mshfIndoorData
        gridColumnLabel, // row-0 text of column `index` of mshfIndoorData
    };

    LanguageSection section;
    int entry;
    Kind kind;
    QString name; // control only
    int index;    // tab, grid row or column
};

// In the order they are applied.
const std::vector<LanguageReceiver>& languageReceivers();

} // namespace kz
