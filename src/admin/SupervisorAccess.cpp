/*
 * Links the hidden supervisor menu, its login and logout entries, a login window and an AdminLogin
 * flag. A name and password from the window are checked against today's date, and the status text,
 * the entries' enabled state and adminChanged then follow the flag. Logout clears the flag the
 * same way.
 */
#include "admin/SupervisorAccess.h"

#include "admin/LoginWindow.h"

#include <QAction>
#include <QDate>
#include <QMenu>

namespace kz {

SupervisorAccess::SupervisorAccess(QMenu& supervisorMenu, QAction& loginEntry, QAction& logoutEntry,
                                   QWidget& mainWindow)
    : QObject(&mainWindow), supervisorMenu(supervisorMenu), loginEntry(loginEntry),
      logoutEntry(logoutEntry), frmLogin(new LoginWindow(&mainWindow))
{
    // Parented to the main window, so Qt deletes the login window with it; open() refills it on
    // every use.
    connect(&loginEntry, &QAction::triggered, frmLogin, &LoginWindow::open);
    connect(&logoutEntry, &QAction::triggered, this, &SupervisorAccess::logout);
    connect(frmLogin, &LoginWindow::loginRequested, this, &SupervisorAccess::login);
}

void SupervisorAccess::systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers)
{
    // Each press sets the visibility afresh, so only Shift on clock 0 shows the menu and any other
    // press hides it.
    supervisorMenu.menuAction()->setVisible(
        AdminLogin::revealsSupervisorMenu(clockIndex, modifiers));
}

void SupervisorAccess::showState()
{
    const bool in = adminLogin.adminLoggedIn();
    loginEntry.setEnabled(!in);
    logoutEntry.setEnabled(in);
    emit adminChanged(in);
}

void SupervisorAccess::login(const QString& user, const QString& password)
{
    // The clock is read only here. A rejected attempt leaves a supervisor who is already logged in
    // still logged in.
    adminLogin.login(user, password, QDate::currentDate());
    emit statusText(adminLogin.loginStatusText());
    showState();
    // loggedIn is emitted only when the flag is set after the attempt, which includes a wrong
    // entry made while already logged in.
    if (adminLogin.adminLoggedIn())
        emit loggedIn();
}

void SupervisorAccess::logout()
{
    adminLogin.logout();
    showState();
    emit statusText(AdminLogin::logoutStatusText);
}

} // namespace kz
