#include "admin/AdminLogin.h"

#include "LogCategories.h"
#include "admin/PasswordRule.h"

namespace kz {

// Names and passwords are kept out of the log: a password typed into the name box would land
// there in clear.
bool AdminLogin::login(const QString& user, const QString& password, QDate today)
{
    if (PasswordRule::accepts(user, password, today)) {
        loggedIn = true;
        qCInfo(lcAdmin) << "supervisor login accepted";
    } else {
        qCInfo(lcAdmin) << "supervisor login rejected";
    }
    return loggedIn;
}

void AdminLogin::logout()
{
    if (loggedIn)
        qCInfo(lcAdmin) << "supervisor logged out";
    loggedIn = false;
}

bool AdminLogin::revealsSupervisorMenu(int clockIndex, Qt::KeyboardModifiers modifiers)
{
    // Shift alone on the installation tab's clock; any other press on a clock hides the menu
    // again, so it does not linger for the next user.
    return clockIndex == 0 && modifiers == Qt::ShiftModifier;
}

QString AdminLogin::loginStatusText() const
{
    return loggedIn ? loggedInText : rejectedText;
}

} // namespace kz
