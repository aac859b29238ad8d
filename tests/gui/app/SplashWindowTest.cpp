// The splash window: folders on a first start, the language list, choosing a language by click
// or by double-click on the picture, pointer colours, and coming back from the main window.
#include "FakeSerialPort.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "settings/AppFolders.h"

#include <QAction>
#include <QLabel>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kz;
using kz::test::readFile;
using kz::test::writeFile;

namespace {

// Text colours the splash labels are expected to take: blue at rest, magenta for the one under the
// pointer.
const QColor blue(0, 0, 255);
const QColor magenta(255, 0, 255);

} // namespace

// Each test gets its own temporary program folder from init, so every load() starts from whatever
// that test wrote there first, and an empty folder is a first start.
class SplashWindowTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so init can make a new one for each test and cleanup can delete it after the
    // splash window is gone.
    std::unique_ptr<QTemporaryDir> home;
    // Paths under home, recomputed in init; tests write language and default files through it
    // before calling load().
    AppFolders folders;
    ScriptedPrompts prompts;
    // Reset in cleanup before home, so the windows close before their folder is removed.
    std::unique_ptr<SplashWindow> splash;

    // The splash window is given a factory rather than a window: it builds the main window itself,
    // each time with a new FakeSerialPort and the shared scripted prompts, and tests reach that
    // window through splash->mainWindow().
    void load()
    {
        splash = std::make_unique<SplashWindow>(folders, [this](const AppFolders& f) {
            return std::make_unique<MainWindow>(f, new FakeSerialPort, prompts);
        });
        splash->show();
    }
    // Looks a splash child up by object name; a null result means the name is not on the form.
    QLabel* label(const QString& name) { return splash->findChild<QLabel*>(name); }
    // The form has sixteen language slots, lblLanguage_1 to lblLanguage_16. A slot counts as shown
    // when it is visible within the splash window, so hidden spare slots are left out; with the
    // two installed files this gives Chinese, English.
    QStringList shownLanguages()
    {
        QStringList names;
        for (int i = 1; i <= 16; ++i) {
            QLabel* l = label(QStringLiteral("lblLanguage_%1").arg(i));
            if (l->isVisibleTo(splash.get()))
                names << l->text();
        }
        return names;
    }
    // The main window appears some time after the splash is shown, so this polls for up to five
    // seconds and returns null on timeout, letting the caller's QVERIFY fail instead of
    // dereferencing.
    MainWindow* waitForMainWindow()
    {
        if (!QTest::qWaitFor([this] { return splash->mainWindow() != nullptr; }, 5000))
            return nullptr;
        return splash->mainWindow();
    }

private slots:
    // Test mode points QStandardPaths at test locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        // All folders hang off the fresh temporary folder.
        folders = AppFolders::fromProgramFolder(home->path());
    }
    void cleanup()
    {
        // Order matters: the splash window, and with it the main window, goes first, the folder
        // second.
        splash.reset();
        home.reset();
    }

    // With nothing in the program folder, load() creates the settings folder, installs the English
    // and Chinese files and lists them by name; with no stored default, languageFound stays false,
    // and the main window is built but not shown.
    void firstStartInstallsTheLanguagesAndLoadsTheMainWindowHidden()
    {
        load();
        QVERIFY(QDir(folders.settingsFolder).exists());
        QVERIFY(QFile::exists(folders.languageFolder + "Language_English.ini"));
        QVERIFY(QFile::exists(folders.languageFolder + "Language_Chinese.ini"));
        QCOMPARE(shownLanguages(), (QStringList{"Chinese", "English"}));
        QCOMPARE(splash->languageFound, false);
        MainWindow* main = waitForMainWindow();
        QVERIFY(main);
        QVERIFY(!main->isVisible());
    }

    // With the list Chinese, English, slot 1 is Chinese. The click writes that name with CRLF to
    // the default file, hides the splash and shows the main window, whose title is no longer the
    // built-in one because the Chinese file was applied.
    void clickingALanguageStoresItAndShowsTheMainWindow()
    {
        load();
        MainWindow* main = waitForMainWindow();
        QVERIFY(main);
        QTest::mouseClick(label(QStringLiteral("lblLanguage_1")), Qt::LeftButton);
        QCOMPARE(readFile(folders.defaultLanguageFile()), QByteArray("Chinese\r\n"));
        QVERIFY(main->isVisible());
        QVERIFY(!splash->isVisible());
        QVERIFY(main->windowTitle() != MainWindow::builtInCaption + " (V2.10 final)");

        // The menu brings the splash window back over the main window, listing afresh; the
        // default is now found.
        main->move(main->pos() + QPoint(150, 60));
        // The main window was moved by (150, 60) first, so the centre check below holds only if
        // the splash follows it rather than staying where it was.
        main->findChild<QAction*>(QStringLiteral("mnuLanguageSplash"))->trigger();
        QVERIFY(splash->isVisible());
        QVERIFY(main->frameGeometry().contains(splash->frameGeometry().center()));
        QVERIFY(splash->languageFound);
        QCOMPARE(label(QStringLiteral("LablelLanguage"))->text(), QStringLiteral("Chinese"));
        // Slot 2 is English; choosing it while the main window is open applies it at once,
        // retitles the window and overwrites the default.
        QTest::mouseClick(label(QStringLiteral("lblLanguage_2")), Qt::LeftButton);
        QCOMPARE(main->windowTitle(),
                 QStringLiteral("K-Zenta Rovovurivoze Dezerivor Software (V2.10 final)"));
        QCOMPARE(readFile(folders.defaultLanguageFile()), QByteArray("English\r\n"));
    }

    // The stored default has leading blanks and quotes, yet it is read as Chinese. Double-clicking
    // the picture takes that default: the tab text then holds a character from the range U+4E00 to
    // U+9FFF, showing the Chinese file was applied, and the default file keeps its exact bytes
    // because nothing is rewritten.
    void doubleClickOnThePictureKeepsTheStoredDefault()
    {
        QVERIFY(QDir().mkpath(folders.settingsFolder));
        QVERIFY(writeFile(folders.defaultLanguageFile(), "  \"Chinese\"\r\n"));
        load();
        QVERIFY(splash->languageFound);
        QCOMPARE(label(QStringLiteral("LablelLanguage"))->text(), QStringLiteral("Chinese"));
        QTest::mouseDClick(label(QStringLiteral("Image1")), Qt::LeftButton);
        MainWindow* main = splash->mainWindow();
        QVERIFY(main && main->isVisible());
        QVERIFY(main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))
                    ->tabText(1)
                    .contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))));
        QCOMPARE(readFile(folders.defaultLanguageFile()), QByteArray("  \"Chinese\"\r\n"));
    }

    // The keyboard alone: arrows move the mark round the languages, Enter takes the marked
    // one; Esc takes the default and leaves the stored one alone.
    void keysChooseALanguage_data()
    {
        // Every key but the last is pressed before the mark is checked; the last key decides.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("magenta"); // the language marked before the last key
        // Traced with Chinese at slot 1, English at slot 2 and no mark at the start: Right marks
        // 1, Right marks 2, Return takes English.
        QTest::newRow("right, right: English")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << QByteArray("English\r\n")
            << 2;
        // Left, pressed with no mark, wraps to slot 2.
        QTest::newRow("left wraps to the last")
            << QList<int>{Qt::Key_Left, Qt::Key_Enter} << QByteArray("English\r\n") << 2;
        // Down marks 1, then 2, then wraps to 1 before Return.
        QTest::newRow("down, down wraps to the first")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
            << QByteArray("Chinese\r\n") << 1;
        // Esc with magenta 0 skips the colour check and expects the default file to read empty,
        // nothing having been stored at this first start.
        QTest::newRow("Esc: the default") << QList<int>{Qt::Key_Escape} << QByteArray() << 0;
    }
    void keysChooseALanguage()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QByteArray, stored);
        QFETCH(int, magenta);
        load();
        MainWindow* main = waitForMainWindow();
        QVERIFY(main);
        // Presses all keys but the last, so the mark can be checked before the choosing key.
        for (qsizetype i = 0; i + 1 < keys.size(); ++i)
            QTest::keyClick(splash.get(), static_cast<Qt::Key>(keys[i]));
        // A value of 0 means there is no mark to check.
        if (magenta > 0)
            QCOMPARE(label(QStringLiteral("lblLanguage_%1").arg(magenta))
                         ->palette()
                         .color(QPalette::WindowText),
                     QColor(255, 0, 255));
        QTest::keyClick(splash.get(), static_cast<Qt::Key>(keys.back()));
        QVERIFY(main->isVisible());
        QVERIFY(!splash->isVisible());
        QCOMPARE(readFile(folders.defaultLanguageFile()), stored);
    }

    // A language becomes the default only when its file was applied; a stray file offered
    // again at every start would blank the captions each time.
    void onlyAnAppliedLanguageBecomesTheDefault_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QByteArray>("stored");
        // A signed file whose FORM_MAIN caption becomes the window title when the file is applied.
        const QString signed_ = QStringLiteral("[GENERAL]\r\n"
                                               "Signature=KZENTA_Installation_Assistant\r\n"
                                               "Author=OskelAir Service Tools\r\n"
                                               "[FORM_MAIN]\r\n"
                                               "Caption=Schweizer Assistent\r\n");
        // A name with a comma is applied and stored quoted, so the comma survives being read back.
        QTest::newRow("name with a comma") << "Deutsch, Schweiz" << signed_.toUtf8() << true
                                           << QByteArray("\"Deutsch, Schweiz\"\r\n");
        // An empty file is listed but refused, and the earlier default, English, stays stored.
        QTest::newRow("empty file") << "Leer" << QByteArray() << false << QByteArray("English\r\n");
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        // The same text as UTF-16LE with no byte-order mark is refused.
        QTest::newRow("UTF-16 without its mark")
            << "Utf16" << QByteArray(utf16.encode(signed_)) << false << QByteArray("English\r\n");
        QByteArray big = signed_.toUtf8();
        // Padding the signed text with 2 MiB of semicolons gets it refused despite a valid start.
        big += QByteArray(2 * 1024 * 1024, ';');
        QTest::newRow("2 MiB") << "Gross" << big << false << QByteArray("English\r\n");
    }
    // Only the one file is written, and since the language folder already exists, the built-in
    // files are not installed: the list holds just that language, at slot 1. English is stored
    // beforehand so a refusal can be seen to leave it in place.
    void onlyAnAppliedLanguageBecomesTheDefault()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, content);
        QFETCH(bool, applied);
        QVERIFY(QDir().mkpath(folders.languageFolder));
        QVERIFY(QDir().mkpath(folders.settingsFolder));
        QVERIFY(writeFile(folders.languageFolder + "Language_" + language + ".ini", content));
        QVERIFY(writeFile(folders.defaultLanguageFile(), "English\r\n"));
        load();
        QCOMPARE(shownLanguages(), QStringList{language});

        QTest::mouseClick(label(QStringLiteral("lblLanguage_1")), Qt::LeftButton);
        MainWindow* main = splash->mainWindow();
        QVERIFY(main && main->isVisible());
        // A refused file leaves the built-in caption; both captions get the same version suffix.
        const QString caption =
            applied ? QStringLiteral("Schweizer Assistent") : MainWindow::builtInCaption;
        QCOMPARE(main->windowTitle(), caption + " (V2.10 final)");
        QTEST(readFile(folders.defaultLanguageFile()), "stored");

        // The splash window offers the default again; a refused language is not it.
        main->findChild<QAction*>(QStringLiteral("mnuLanguageSplash"))->trigger();
        // Reopening lists afresh, and an applied language is found as the default. When the file
        // was refused, English is still stored, but no English file is in the folder, so nothing
        // is found and both the label and sLanguageName fall back to English.
        QCOMPARE(splash->languageFound, applied);
        QCOMPARE(label(QStringLiteral("LablelLanguage"))->text(),
                 applied ? language : QStringLiteral("English"));
        QCOMPARE(splash->sLanguageName, applied ? language : QStringLiteral("English"));
    }

    void listingRules_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("found");
        // Letters A to Q make seventeen files. Only A to P fit the sixteen slots, so the stored Q
        // is neither listed nor found.
        QStringList seventeen;
        QStringList sixteen;
        for (char c = 'A'; c <= 'Q'; ++c) {
            seventeen << QStringLiteral("Language_%1.ini").arg(QChar(c));
            if (c <= 'P')
                sixteen << QString(QChar(c));
        }
        QTest::newRow("seventeen files") << seventeen << "Q" << sixteen << false;
        // notes.txt and Language_.ini, whose name part is empty, are not listed, and the stored
        // English has no file.
        QTest::newRow("stored language gone")
            << QStringList{"Language_Deutsch.ini", "notes.txt", "Language_.ini"} << "English"
            << QStringList{"Deutsch"} << false;
        // The upper-case file name is still listed, keeping its name's own case, but the stored
        // Deutsch does not match deutsch.
        QTest::newRow("letter case counts")
            << QStringList{"LANGUAGE_deutsch.INI"} << "Deutsch" << QStringList{"deutsch"} << false;
    }
    void listingRules()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, stored);
        QVERIFY(QDir().mkpath(folders.languageFolder));
        QVERIFY(QDir().mkpath(folders.settingsFolder));
        for (const QString& name : files)
            QVERIFY(writeFile(folders.languageFolder + name, "[GENERAL]\r\n"));
        // The default is stored plainly, ending in CRLF.
        QVERIFY(writeFile(folders.defaultLanguageFile(), stored.toUtf8() + "\r\n"));
        load();
        QTEST(shownLanguages(), "listed");
        QTEST(splash->languageFound, "found");
        // Whenever no default is found, the label shows English.
        if (!splash->languageFound)
            QCOMPARE(label(QStringLiteral("LablelLanguage"))->text(), QStringLiteral("English"));
    }

    void noLanguageFileStillOffersEnglish()
    {
        // A language folder that cannot be made (a file is in the way) leaves no language at all.
        QVERIFY(writeFile(home->filePath("Language"), "not a folder"));
        load();
        // English is still offered as the only slot, and choosing it gives the built-in English
        // title.
        QCOMPARE(shownLanguages(), QStringList{"English"});
        QTest::mouseClick(label(QStringLiteral("lblLanguage_1")), Qt::LeftButton);
        MainWindow* main = splash->mainWindow();
        QVERIFY(main && main->isVisible());
        QCOMPARE(main->windowTitle(),
                 QStringLiteral("K-Zenta Rovovurivoze Dezerivor Software (V2.10 final)"));
    }

    // A language file left in the program folder itself is moved, not copied, into the language
    // folder and is listed.
    void strayLanguageFileMovesIntoTheLanguageFolder()
    {
        QVERIFY(writeFile(home->filePath("Language_Deutsch.ini"), "[GENERAL]\r\n"));
        load();
        QVERIFY(!QFile::exists(home->filePath("Language_Deutsch.ini")));
        QVERIFY(QFile::exists(folders.languageFolder + "Language_Deutsch.ini"));
        QVERIFY(shownLanguages().contains(QStringLiteral("Deutsch")));
    }

    // processEvents lets the hover events reach the labels before the colours are read. Only one
    // label is magenta at a time: moving onto LablelLanguage turns it magenta and returns
    // lblLanguage_2 to blue.
    void pointerColours()
    {
        load();
        QTest::mouseMove(label(QStringLiteral("lblLanguage_2")));
        QCoreApplication::processEvents();
        const auto colour = [this](const QString& name) {
            return label(name)->palette().color(QPalette::WindowText);
        };
        QCOMPARE(colour(QStringLiteral("lblLanguage_2")), magenta);
        QCOMPARE(colour(QStringLiteral("lblLanguage_1")), blue);
        QCOMPARE(colour(QStringLiteral("LablelLanguage")), blue);
        QTest::mouseMove(label(QStringLiteral("LablelLanguage")));
        QCOMPARE(colour(QStringLiteral("LablelLanguage")), magenta);
        QCOMPARE(colour(QStringLiteral("lblLanguage_2")), blue);
    }

    void dragByThePicture()
    {
        load();
        // Waiting for exposure makes pos() the real window position before the drag.
        QVERIFY(QTest::qWaitForWindowExposed(splash.get()));
        QLabel* picture = label(QStringLiteral("Image1"));
        const QPoint before = splash->pos();
        // A press at (10, 10) is followed by a move to (40, 30) with the left button held in the
        // event's buttons, so the window follows by the same offset, (30, 20).
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), picture->mapToGlobal(QPointF(40, 30)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &move);
        QCOMPARE(splash->pos(), before + QPoint(30, 20));
        // After the release, a move with no button held leaves the window where it is.
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(40, 30));
        QMouseEvent after(QEvent::MouseMove, QPointF(60, 60), picture->mapToGlobal(QPointF(60, 60)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &after);
        QCOMPARE(splash->pos(), before + QPoint(30, 20));
    }
};

// Creates the application and runs every private slot in order, with init and cleanup around each
// test.
QTEST_MAIN(SplashWindowTest)
#include "SplashWindowTest.moc"
