#pragma once

// Where named controls sit in a window, for tests that a text or a choice leaves the layout as
// it was.

#include <QCoreApplication>
#include <QDebug>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace kz::test {

// Each control's rectangle in root's coordinates, once the pending layout requests have run.
// A name that finds no control has no place (an empty rectangle).
inline QMap<QString, QRect> places(QWidget* root, const QStringList& names)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QMap<QString, QRect> result;
    for (const QString& name : names) {
        const QWidget* control = root->findChild<QWidget*>(name);
        result.insert(name,
                      control ? QRect(control->mapTo(root, QPoint()), control->size()) : QRect());
    }
    return result;
}

// The controls that left their place, each with its old and new rectangle, so that a failure
// says which control moved.
inline QStringList moved(QWidget* root, const QMap<QString, QRect>& before)
{
    const QMap<QString, QRect> now = places(root, before.keys());
    QStringList names;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (now.value(it.key()) != it.value())
            names << it.key() + QLatin1Char(' ') + QDebug::toString(it.value()) +
                         QStringLiteral(" -> ") + QDebug::toString(now.value(it.key()));
    }
    return names;
}

} // namespace kz::test
