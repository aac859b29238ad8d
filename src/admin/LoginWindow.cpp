#include "admin/LoginWindow.h"

#include "ui/ScreenFit.h"

#include "admin/PasswordRule.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kz {

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(caption);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString captions[] = {QStringLiteral("User"), QStringLiteral("Pswd")};
    for (int i = 0; i < 2; ++i) {
        lblLogin[i] = new QLabel(captions[i], this);
        lblLogin[i]->setObjectName(QStringLiteral("lblLogin_%1").arg(i));
        txtLogin[i] = new QLineEdit(this);
        txtLogin[i]->setObjectName(QStringLiteral("txtLogin_%1").arg(i));
        txtLogin[i]->installEventFilter(this);
        lblLogin[i]->setBuddy(txtLogin[i]);
        layout->addWidget(lblLogin[i], i, 0);
        layout->addWidget(txtLogin[i], i, 1);
    }
    // Every character as "*" and none shown even for a moment, whatever the platform's style
    // would use by default.
    txtLogin[1]->setEchoMode(QLineEdit::Password);
    txtLogin[1]->setStyleSheet(
        QStringLiteral("lineedit-password-character: 42; lineedit-password-mask-delay: 0;"));

    cmdLogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdLogin->setDefault(true);
    layout->addWidget(cmdLogin, 2, 0, 1, 2);

    connect(cmdLogin, &QPushButton::clicked, this, &LoginWindow::cmdLogin_Click);
    // The default button outside a dialog: Enter in either box presses it, as in a dialog.
    for (QLineEdit* box : txtLogin)
        connect(box, &QLineEdit::returnPressed, cmdLogin, &QPushButton::click);
}

void LoginWindow::open()
{
    txtLogin[0]->setText(PasswordRule::supervisorUser);
    txtLogin[1]->clear();
    centreOverOwner();
    show();
    raise();
    activateWindow();
    txtLogin[1]->setFocus(Qt::OtherFocusReason);
}

// Over the window it was opened from, as a dialog opens, rather than where the system puts a new
// window (a corner of the screen).
void LoginWindow::centreOverOwner()
{
    // The layout fixes the size; it must be known before the window can be centred.
    layout()->activate();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = this->screen())
        area = screen->availableGeometry();
    else
        return;
    QRect frame = frameGeometry();
    if (owner && frame == geometry()) {
        // Never shown, so the system has not told the window its frame yet; it gets the same
        // decoration as its owner.
        const QRect ownerFrame = owner->frameGeometry();
        const QRect ownerInside = owner->geometry();
        frame += QMargins(
            ownerInside.left() - ownerFrame.left(), ownerInside.top() - ownerFrame.top(),
            ownerFrame.right() - ownerInside.right(), ownerFrame.bottom() - ownerInside.bottom());
    }
    frame.moveCenter(area.center());
    ScreenFit::place(*this, size(), frame.topLeft());
}

void LoginWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as a dialog's Cancel does: nothing is handed over, nothing of the password stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        txtLogin[1]->clear();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QLineEdit* box : txtLogin) {
            // The box handles this release only after us, and the press before it has already
            // placed the cursor; selecting once the release is done keeps anything the box does
            // with it (ending a drag inside a selection drops the selection) from undoing ours.
            if (watched == box)
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginWindow::cmdLogin_Click()
{
    const QString user = txtLogin[0]->text();
    const QString password = txtLogin[1]->text();
    // The password is not left in a hidden window until the next login.
    txtLogin[1]->clear();
    const QPointer<LoginWindow> alive(this);
    emit loginRequested(user, password);
    // Whoever handles the request may have closed or deleted the window already.
    if (alive)
        close();
}

} // namespace kz
