/*
 * Picks the message by the kind of failure. Permission denied names the group to join, or falls
 * back to the root-only text when no such group exists. Not found and busy add the system's reason
 * in parentheses: a reason of "busy" gives " (busy)", while an empty one adds nothing. Every other
 * failure gives the generic text, or "port: reason".
 */
#include "link/PortOpenMessage.h"
#include "lang/ProgramTexts.h"

namespace kz {

namespace {

// " (reason)" when the system gave one.
QString inParentheses(const QString& reason)
{
    return reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
}

} // namespace

QString PortOpenMessage::text(const QString& port, const SerialPort::OpenError& error)
{
    using Failure = SerialPort::OpenFailure;
    switch (error.kind) {
    case Failure::permissionDenied:
        // Joining a group helps only where that group may read the device.
        if (error.group.isEmpty())
            return programText(ProgramText::PortPermissionRootOnly).arg(port);
        return programText(ProgramText::PortPermissionGroup).arg(port, error.group);
    case Failure::notFound:
        return programText(ProgramText::PortNotFound).arg(port, inParentheses(error.reason));
    case Failure::busy:
        return programText(ProgramText::PortBusy).arg(port, inParentheses(error.reason));
    case Failure::none:
    case Failure::other:
        break;
    }
    return error.reason.isEmpty() ? programText(ProgramText::PortCannotOpen).arg(port)
                                  : QStringLiteral("%1: %2").arg(port, error.reason);
}

} // namespace kz
