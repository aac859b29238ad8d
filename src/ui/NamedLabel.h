#pragma once

#include "ui/ElidingLabel.h"

#include <QLabel>

namespace kz {

// A caption label carrying its control name, so that tests and the language texts find it.
inline QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The same for a one-line caption that a long text must not widen: it ends in "…" instead.
inline ElidingLabel* namedCaption(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new ElidingLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace kz
