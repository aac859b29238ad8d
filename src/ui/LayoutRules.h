#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace kz {

// The widget takes the width its layout gives it and never asks for more by its content, so
// that a long text does not move the controls around it. Its height rules, word wrap included,
// stay as they are.
inline void takeWidthFromLayout(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
}

// A hidden widget keeps its slot in the layout, so that its neighbours stay where they are.
inline void keepSlotWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace kz
