#pragma once

#include "admin/AdminLogin.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace kz {

class LoginWindow;

// The supervisor's way in: the hidden supervisor menu that a press on a system clock reveals,
// its login and logout entries, the login window and the administrator flag behind them.
class SupervisorAccess : public QObject {
    Q_OBJECT
public:
    SupervisorAccess(QMenu& supervisorMenu, QAction& loginEntry, QAction& logoutEntry,
                     QWidget& mainWindow);

    const AdminLogin& admin() const { return adminLogin; }
    // Only one of login and logout is offered; the flag goes to whoever shows admin controls.
    void showState();

public slots:
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

signals:
    void statusText(const QString& text);
    void adminChanged(bool loggedIn);
    // A login that succeeded: the criteria's tab is where the supervisor works.
    void loggedIn();

private:
    void login(const QString& user, const QString& password);
    void logout();

    QMenu& supervisorMenu;
    QAction& loginEntry;
    QAction& logoutEntry;
    LoginWindow* frmLogin;
    AdminLogin adminLogin;
};

} // namespace kz
