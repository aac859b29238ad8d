#include "link/PortOpenMessage.h"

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
            return QStringLiteral("%1: permission denied. Nobody but root may open this device; "
                                  "the administrator must change its permissions.")
                .arg(port);
        return QStringLiteral("%1: permission denied. Add your user to the group that owns the "
                              "device (%2) and log in again.")
            .arg(port, error.group);
    case Failure::notFound:
        return QStringLiteral("%1: there is no such device%2. Plug the adapter in or pick another "
                              "port, then press Start again.")
            .arg(port, inParentheses(error.reason));
    case Failure::busy:
        return QStringLiteral("%1: the port is in use by another program%2. Close that program "
                              "or pick another port, then press Start again.")
            .arg(port, inParentheses(error.reason));
    case Failure::none:
    case Failure::other:
        break;
    }
    return error.reason.isEmpty() ? QStringLiteral("%1: the port cannot be opened").arg(port)
                                  : QStringLiteral("%1: %2").arg(port, error.reason);
}

} // namespace kz
