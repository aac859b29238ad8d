#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kz {

class LanguageTables;

// Copies the language tables into the controls of a window, as the receiver table lists them.
// Controls are found by their names under the window; the receivers that are not a control's
// caption (tab captions, the window caption, the indoor grid's header) go to the window's
// handlers.
struct CaptionTargets {
    QWidget* window = nullptr;
    std::function<void(int tab, const QString& text)> tabCaption;
    std::function<void(const QString& text)> windowCaption;
    std::function<void(int row, int column, const QString& text)> gridHeader;
};

void applyCaptions(const LanguageTables& tables, const CaptionTargets& targets);

} // namespace kz
