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
    QPoint dragStart;
};

} // namespace kz
