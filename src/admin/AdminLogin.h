#pragma once

#include <QDate>
#include <QString>
#include <Qt>

namespace kz {

// The administrator flag and its login and logout. The main window owns one, starts logged out
// and shows or hides the protected controls from adminLoggedIn() after every change; nothing is
// stored, so every start of the program is logged out.
class AdminLogin {
public:
    static inline const QString loggedInText = QStringLiteral("Supervisor logined...");
    static inline const QString rejectedText =
        QStringLiteral("Supervisor name or password wrong...");
    static inline const QString logoutStatusText = QStringLiteral("Supervisor logout...");

    bool adminLoggedIn() const { return loggedIn; }

    // Logs in when the password opens the user name on that date. A wrong entry changes nothing:
    // an administrator already logged in stays so. Returns the flag afterwards.
    bool login(const QString& user, const QString& password, QDate today);
    void logout();

    // Whether a press on system clock `clockIndex` shows the supervisor menu (or hides it).
    static bool revealsSupervisorMenu(int clockIndex, Qt::KeyboardModifiers modifiers);

    // The status line after a login attempt: it tells the state, not the last entry.
    QString loginStatusText() const;

private:
    bool loggedIn = false;
};

} // namespace kz
