#include "admin/AdminLogin.h"

#include "admin/PasswordRule.h"

#include <QLoggingCategory>

namespace kz {

namespace {

// Names and passwords are kept out of the log: a password typed into the name box would land
// there in clear.
Q_LOGGING_CATEGORY(lcAdmin, "kz.admin")

} // namespace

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

QString AdminLogin::loginStatusText() const
{
    return loggedIn ? loggedInText : rejectedText;
}

} // namespace kz
