#include "session/MessageLog.h"
#include "lang/ProgramTexts.h"

namespace kz {

void MessageLog::add(const QString& text, const QDateTime& time, bool error)
{
    // The same text said again (a status repeated per frame) is one entry.
    if (text.isEmpty() || (!kept.empty() && kept.back().text == text && !error))
        return;
    kept.push_back({time, text, error});
    if (kept.size() > capacity)
        kept.pop_front();
    emit added(kept.back());
}

QString MessageLog::line(const Entry& entry)
{
    return entry.time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") +
           (entry.error ? programText(ProgramText::MessageLogError) : QString()) + entry.text;
}

} // namespace kz
