#pragma once

#include "lang/LanguageFile.h"
#include "settings/AppFolders.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace kz {

class ClickableLabel;
class MainWindow;

// frmSplash: the first window. Prepares the folders, lists the languages and loads the main
// window hidden; the engineer's choice of language then shows the main window.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    using MainWindowFactory = std::function<std::unique_ptr<MainWindow>(const AppFolders&)>;
    static constexpr int maxLanguages = 16;

    SplashWindow(const AppFolders& folders, MainWindowFactory factory, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // Folders, the default language and the list of languages; run again each time the main
    // window asks for the splash window.
    void load();

    // The main window, once Timer1 has loaded it.
    MainWindow* mainWindow() const { return main.get(); }

    QString sLanguageName;
    int languageCount = 0;
    bool languageFound = false;

public slots:
    void Timer1_Timer();
    // Click on lblLanguage(index), 1..16: reads that language; only when its file was applied
    // does it become the default in DefaultLanguage.ini.
    void chooseLanguage(int index);
    // Double click on Image1: the default language, DefaultLanguage.ini left as it is.
    void chooseDefaultLanguage();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The keyboard chooses as the mouse does: arrows move the mark over the languages, Enter
    // takes the marked one (the default when none is marked), Esc the default.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readDefaultLanguage();
    void bringLanguageFilesIn();
    void listLanguages();
    LanguageFile::Result readLanguage(const QString& name);
    void showMainWindow();
    void ensureMainWindow();
    void showAgain();
    void pointerOverLanguage(int index);
    void pointerOverDefault();
    void pointerOverPicture();
    void paintLanguages(int magentaIndex, bool defaultMagenta);

    AppFolders appFolders;
    MainWindowFactory factory;
    std::unique_ptr<MainWindow> main;
    QTimer Timer1;

    std::array<ClickableLabel*, maxLanguages + 1> lblLanguage{}; // 1..16
    ClickableLabel* LablelLanguage = nullptr;
    ClickableLabel* Image1 = nullptr;

    bool dragging = false;
    int keyMarked = 0; // the language the arrows marked, 1..; 0 for none
    QPoint dragStart;
};

} // namespace kz
