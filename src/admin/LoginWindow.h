#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kz {

// frmLogin: asks for the supervisor's name and password. It only collects them; whoever owns
// the administrator flag checks them, so the window closes after every press of cmdLogin.
// A window of its own but not modal: the main window keeps working while it is open. It opens
// centred over the main window, and Esc closes it without a login, as in a dialog.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString caption = QStringLiteral("Supervisor Login");

    explicit LoginWindow(QWidget* parent = nullptr);

    // Fresh for every login: the usual name filled in, no password left from before, centred over
    // its owner, and the cursor in the password box so the engineer can type straight away.
    void open();

    // txtLogin_0 the user name, txtLogin_1 the password.
    std::array<QLineEdit*, 2> txtLogin{};
    std::array<QLabel*, 2> lblLogin{};
    QPushButton* cmdLogin = nullptr;

signals:
    void loginRequested(const QString& user, const QString& password);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreOverOwner();
    void cmdLogin_Click();
};

} // namespace kz
