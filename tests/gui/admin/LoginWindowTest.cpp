// The login window: a fresh form on every opening, centred over its owner, the masked password
// box, click-to-select in both boxes, the entries handed over when Login is pressed, and Esc
// leaving without them.
#include "admin/LoginWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using kz::LoginWindow;

class LoginWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> mainWindow;
    LoginWindow* login = nullptr;

    QLineEdit* box(int i)
    {
        return login->findChild<QLineEdit*>(QStringLiteral("txtLogin_%1").arg(i));
    }
    QPushButton* button() { return login->findChild<QPushButton*>(QStringLiteral("cmdLogin")); }

    void openShown()
    {
        login->open();
        QVERIFY(QTest::qWaitForWindowActive(login));
    }

private slots:
    void init()
    {
        // Owned by a stand-in main window, as in the program, so it goes when that goes.
        mainWindow = std::make_unique<QWidget>();
        login = new LoginWindow(mainWindow.get());
    }
    void cleanup() { mainWindow.reset(); }

    void controlsCarryTheirNames()
    {
        QCOMPARE(login->objectName(), QStringLiteral("frmLogin"));
        QCOMPARE(login->windowTitle(), QStringLiteral("Supervisor Login"));
        QVERIFY(login->isWindow());
        QCOMPARE(login->windowModality(), Qt::NonModal);
        QCOMPARE(login->findChild<QLabel*>(QStringLiteral("lblLogin_0"))->text(),
                 QStringLiteral("User"));
        QCOMPARE(login->findChild<QLabel*>(QStringLiteral("lblLogin_1"))->text(),
                 QStringLiteral("Pswd"));
        QVERIFY(box(0));
        QVERIFY(box(1));
        QVERIFY(button());
        QCOMPARE(button()->text(), QStringLiteral("&Login"));
    }

    void openGivesAFreshForm()
    {
        // Left over from an earlier, abandoned attempt.
        login->show();
        box(0)->setText(QStringLiteral("plumvortex"));
        box(1)->setText(QStringLiteral("secret"));
        login->close();

        openShown();
        QCOMPARE(box(0)->text(), QStringLiteral("supervisor"));
        QCOMPARE(box(1)->text(), QString());
        QVERIFY(login->isVisible());
        QTRY_VERIFY(box(1)->hasFocus());
        // The main window stays usable meanwhile.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void opensCentredOverItsOwner_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::newRow("top left") << QRect(0, 0, 500, 400);
        QTest::newRow("moved away") << QRect(230, 150, 520, 380);
        QTest::newRow("wide") << QRect(20, 60, 760, 300);
    }
    void opensCentredOverItsOwner()
    {
        QFETCH(QRect, owner);
        mainWindow->setGeometry(owner);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        // Twice: the second opening finds the window where the first one left it.
        for (int round = 0; round < 2; ++round) {
            openShown();
            const QPoint offset =
                login->frameGeometry().center() - mainWindow->frameGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QDebug::toString(offset)));
            login->close();
            mainWindow->move(mainWindow->pos() + QPoint(17, 11));
        }
    }

    void escapeLeavesWithoutALogin()
    {
        openShown();
        QTest::keyClicks(box(1), QStringLiteral("abc"));
        QSignalSpy requests(login, &LoginWindow::loginRequested);
        QTest::keyClick(box(1), Qt::Key_Escape);
        QCOMPARE(requests.count(), 0);
        QVERIFY(!login->isVisible());
        QCOMPARE(box(1)->text(), QString());
        // Esc with a modifier is some other shortcut, not a cancel.
        openShown();
        QTest::keyClick(box(0), Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(login->isVisible());
    }

    void passwordShowsOnlyAsterisks()
    {
        openShown();
        QTest::keyClicks(box(1), QStringLiteral("kz3 x9"));
        QCOMPARE(box(1)->text(), QStringLiteral("kz3 x9"));
        QCOMPARE(box(1)->echoMode(), QLineEdit::Password);
        QCOMPARE(box(1)->displayText(), QStringLiteral("******"));
    }

    void clickSelectsTheWholeText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("text");
        // The second click lands inside the selection the first one made, which is where a line
        // edit starts a drag and drops the selection on release.
        for (int i = 0; i < 2; ++i) {
            const QByteArray name = i == 0 ? "user" : "password";
            QTest::newRow(name + " once") << i << 1 << QStringLiteral("plumvortex");
            QTest::newRow(name + " twice") << i << 2 << QStringLiteral("plumvortex");
            QTest::newRow(name + " three times") << i << 3 << QStringLiteral("plumvortex");
        }
        QTest::newRow("user with blanks") << 0 << 1 << QStringLiteral("super visor ");
    }
    void clickSelectsTheWholeText()
    {
        QFETCH(int, index);
        QFETCH(int, clicks);
        QFETCH(QString, text);
        openShown();
        QLineEdit* target = box(index);
        target->setText(text);
        // Start from the other box, with the cursor somewhere in the middle of this one.
        box(1 - index)->setFocus();
        target->setCursorPosition(3);
        const QPoint middle = target->rect().center();
        for (int i = 0; i < clicks; ++i) {
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, middle);
            QTRY_COMPARE(target->selectedText(), text);
        }
        QVERIFY(target->hasFocus());
        QCOMPARE(target->text(), text);
    }

    void loginHandsOverTheEntriesAndCloses_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("pressedBy");
        enum { click, enterInPassword, enterInUser };
        QTest::newRow("click") << QStringLiteral("plumvortex") << QStringLiteral("1234 5")
                               << int(click);
        QTest::newRow("enter in password box")
            << QStringLiteral("supervisor") << QStringLiteral("abc") << int(enterInPassword);
        QTest::newRow("enter in user box")
            << QStringLiteral("Supervisor") << QString() << int(enterInUser);
        QTest::newRow("nothing entered") << QString() << QString() << int(click);
    }
    void loginHandsOverTheEntriesAndCloses()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, pressedBy);
        openShown();
        box(0)->clear();
        QTest::keyClicks(box(0), user);
        box(1)->setFocus();
        QTest::keyClicks(box(1), password);

        QSignalSpy requests(login, &LoginWindow::loginRequested);
        switch (pressedBy) {
        case 0:
            QTest::mouseClick(button(), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(box(1), Qt::Key_Return);
            break;
        default:
            QTest::keyClick(box(0), Qt::Key_Enter);
        }

        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), user);
        QCOMPARE(requests.at(0).at(1).toString(), password);
        QVERIFY(!login->isVisible());
        // Nothing of the password waits in the closed window.
        QCOMPARE(box(1)->text(), QString());
    }

    void requestHandlerMayDeleteTheWindow()
    {
        openShown();
        connect(login, &LoginWindow::loginRequested, this, [this] { delete login; });
        QPointer<LoginWindow> watched(login);
        button()->click();
        QVERIFY(watched.isNull());
        login = nullptr;
    }
};

QTEST_MAIN(LoginWindowTest)
#include "LoginWindowTest.moc"
