#pragma once

#include <QString>

#include <ostream>

// Readable failure messages for text comparisons.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
