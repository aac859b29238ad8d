/*
 * The first window is frameless: it prepares the settings and language folders, offers up to
 * maxLanguages language labels beside the default, and builds the main window through the factory.
 * The main window is built when the single-shot timer fires or on the first choice, whichever
 * comes first. A choice by mouse or keyboard reads that language file into the main window and
 * stores it as the default only when it applied completely; then the main window is shown and the
 * splash closes. When the main window asks for the splash again, load runs again and the splash is
 * centred over the main window.
 */
#include "app/SplashWindow.h"
#include "ui/ScreenFit.h"

#include "LogCategories.h"
#include "app/MainWindow.h"
#include "lang/LanguageDirectory.h"
#include "settings/SettingsFiles.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/ImageList.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kz {

namespace {

// The label text colours: magenta for the label under the pointer or the keyboard mark, blue for
// the rest.
const QColor blue(0, 0, 255);
const QColor magenta(255, 0, 255);

} // namespace

SplashWindow::SplashWindow(const AppFolders& folders, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), appFolders(folders),
      factory(std::move(factory))
{
    setObjectName(QStringLiteral("frmSplash"));
    // Loading the main window takes a moment; the splash window is on screen first. The timer
    // runs from the start of the load, so the splash window's own set-up counts towards it.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(25);
    connect(&Timer1, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);
    Timer1.start();

    setWindowTitle(QStringLiteral("K-Zenta"));
    // The keys reach the window itself: none of its labels takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    Image1 = new ClickableLabel(QString(), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ImageList::pixmap(QStringLiteral("logo"), QSize(480, 300)));
    Image1->setCursor(Qt::SizeAllCursor);

    LablelLanguage = new ClickableLabel(QStringLiteral("English"), this);
    LablelLanguage->setObjectName(QStringLiteral("LablelLanguage"));
    QFont bigger = LablelLanguage->font();
    // The default label is 1.3 times the base point size and bold, which sets it apart from the
    // list below it.
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    bigger.setBold(true);
    LablelLanguage->setFont(bigger);

    auto* languages = new QGridLayout;
    // Labels 1 to maxLanguages go into a grid four to a row; label 5, for example, lands at row
    // (5-1)/4 = 1, column (5-1)%4 = 0. Index 0 of lblLanguage stays null, and every loop runs from
    // 1.
    for (int i = 1; i <= maxLanguages; ++i) {
        auto* label = new ClickableLabel(QStringLiteral("English"), this);
        label->setObjectName(QStringLiteral("lblLanguage_%1").arg(i));
        label->setCursor(Qt::PointingHandCursor);
        // Each label stays hidden until listLanguages shows the ones that were found.
        label->hide();
        lblLanguage[static_cast<std::size_t>(i)] = label;
        languages->addWidget(label, (i - 1) / 4, (i - 1) % 4);
        connect(label, &ClickableLabel::clicked, this, [this, i] { chooseLanguage(i); });
        connect(label, &ClickableLabel::pointerMoved, this, [this, i] { pointerOverLanguage(i); });
    }
    connect(LablelLanguage, &ClickableLabel::pointerMoved, this, &SplashWindow::pointerOverDefault);

    // The picture continues with the default language, and the frameless window is moved by it.
    connect(Image1, &ClickableLabel::doubleClicked, this, &SplashWindow::chooseDefaultLanguage);
    // The press position is recorded in the coordinates the signal reports, and each move shifts
    // the window by the pointer's offset from it, so the grabbed spot stays under the pointer.
    connect(Image1, &ClickableLabel::pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                if (button != Qt::LeftButton)
                    return;
                dragging = true;
                dragStart = pos;
            });
    connect(Image1, &ClickableLabel::pointerMoved, this, [this](QPoint pos) {
        pointerOverPicture();
        if (dragging)
            move(this->pos() + (pos - dragStart));
    });
    connect(Image1, &ClickableLabel::released, this, [this] { dragging = false; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(LablelLanguage, 0, Qt::AlignHCenter);
    layout->addLayout(languages);

    load();
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::load()
{
    // Both values are reset so that a reload through showAgain starts from a clean count.
    languageCount = 0;
    languageFound = false;
    appFolders.createSettingsFolder();
    appFolders.createLanguageFolder();
    readDefaultLanguage();
    // No component files to install: the widgets are linked into the program.
    bringLanguageFilesIn();
    listLanguages();
}

void SplashWindow::readDefaultLanguage()
{
    // When the file is missing or has no first field, sLanguageName keeps its earlier value, which
    // is empty on the first load.
    if (const auto name = SettingsFiles::readFirstField(appFolders.defaultLanguageFile()))
        sLanguageName = *name;
}

void SplashWindow::bringLanguageFilesIn()
{
    LanguageDirectory::relocateStrayFiles(appFolders.programFolder, appFolders.languageFolder);
    // A first start has an empty language folder: it gets the languages shipped inside.
    LanguageDirectory::installBundled(QStringLiteral(":/language"), appFolders.languageFolder);
}

void SplashWindow::listLanguages()
{
    const LanguageDirectory::Listing listing =
        LanguageDirectory::list(appFolders.languageFolder, sLanguageName);
    // All labels are hidden first, so a language removed since the last load does not stay on
    // screen.
    for (int i = 1; i <= maxLanguages; ++i)
        lblLanguage[static_cast<std::size_t>(i)]->hide();
    languageCount = static_cast<int>(listing.names.size());
    languageFound = listing.languageFound;
    for (int i = 1; i <= languageCount; ++i)
        lblLanguage[static_cast<std::size_t>(i)]->setText(
            listing.names[static_cast<qsizetype>(i - 1)]);
    // The default label keeps its earlier text ("English" at first) unless the listing found the
    // stored default.
    if (languageFound)
        LablelLanguage->setText(sLanguageName);
    if (languageCount > 0) {
        for (int i = 1; i <= languageCount; ++i)
            lblLanguage[static_cast<std::size_t>(i)]->show();
    } else {
        // With no language files, label 1 still offers English, so there is always one label to
        // click or mark; this is why std::max(languageCount, 1) appears below.
        lblLanguage[1]->setText(QStringLiteral("English"));
        lblLanguage[1]->show();
    }
}

void SplashWindow::Timer1_Timer()
{
    Timer1.stop();
    ensureMainWindow();
}

void SplashWindow::ensureMainWindow()
{
    // The main window is built only once: the timer and a click can both reach here, and showAgain
    // reuses the existing window.
    if (main)
        return;
    main = factory(appFolders);
    connect(main.get(), &MainWindow::splashRequested, this, &SplashWindow::showAgain);
}

void SplashWindow::chooseLanguage(int index)
{
    if (index < 1 || index > maxLanguages)
        return;
    const QString name = lblLanguage[static_cast<std::size_t>(index)]->text();
    // Only a file that was applied becomes the default: a stray or broken file offered again at
    // every start would leave the engineer with blank captions each time.
    if (readLanguage(name) == LanguageFile::Result::complete) {
        sLanguageName = name;
        QString error;
        // A failed write only logs a warning, because the language is already applied and the main
        // window still opens.
        if (!SettingsFiles::writeLine(appFolders.defaultLanguageFile(), sLanguageName, &error))
            qCWarning(lcSplash).noquote() << error;
    } else {
        qCInfo(lcSplash) << "Language" << name << "not applied; the default stays" << sLanguageName;
    }
    showMainWindow();
}

void SplashWindow::chooseDefaultLanguage()
{
    // The result is not checked, so the default opens whatever its file yields and the
    // default-language file is left untouched.
    readLanguage(LablelLanguage->text());
    showMainWindow();
}

LanguageFile::Result SplashWindow::readLanguage(const QString& name)
{
    // A click may come before Timer1 has fired.
    Timer1.stop();
    ensureMainWindow();
    return main->myLineInputTextFile(appFolders.languageFile(name));
}

void SplashWindow::showMainWindow()
{
    main->show();
    // The main window is shown before the splash closes, so a visible window remains; closeEvent
    // then clears the mark and the drag.
    close();
}

void SplashWindow::showAgain()
{
    load();
    // Over the middle of the main window, wherever that was moved, so the choice is in view.
    if (main) {
        // The splash is centred on the main window's frame. For example, a frame at (100,100)
        // sized 800x600 has centre ((100+899)/2, (100+699)/2) = (499,399), so a 500x400 splash
        // goes to (249,199).
        const QRect over = main->frameGeometry();
        const QSize frame = frameGeometry().size();
        ScreenFit::place(*this, size(),
                         over.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void SplashWindow::pointerOverLanguage(int index)
{
    paintLanguages(index, false);
}

void SplashWindow::pointerOverDefault()
{
    paintLanguages(0, true);
    // Pointing at the default marks it alone and makes sure every listed label, or the English
    // fallback, is visible.
    for (int i = 1; i <= std::max(languageCount, 1); ++i)
        lblLanguage[static_cast<std::size_t>(i)]->show();
}

void SplashWindow::pointerOverPicture()
{
    paintLanguages(0, false);
}

void SplashWindow::paintLanguages(int magentaIndex, bool defaultMagenta)
{
    // Every visible label is repainted on each call, so only the index passed stays magenta; 0
    // marks none of them.
    for (int i = 1; i <= std::max(languageCount, 1); ++i)
        setTextColour(lblLanguage[static_cast<std::size_t>(i)], i == magentaIndex ? magenta : blue);
    setTextColour(LablelLanguage, defaultMagenta ? magenta : blue);
}

void SplashWindow::keyPressEvent(QKeyEvent* event)
{
    const int shown = std::max(languageCount, 1);
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The arrows wrap around. With 3 labels, Right from 3 gives 3 % 3 + 1 = 1, Right from 0
        // (nothing marked) gives 1, and Left from 1 or 0 gives 3.
        keyMarked = keyMarked % shown + 1;
        pointerOverLanguage(keyMarked);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        keyMarked = keyMarked <= 1 ? shown : keyMarked - 1;
        pointerOverLanguage(keyMarked);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (keyMarked > 0)
            chooseLanguage(keyMarked);
        else
            chooseDefaultLanguage();
        break;
    case Qt::Key_Escape:
        chooseDefaultLanguage();
        break;
    default:
        // Any other key goes to QWidget and is not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // These are cleared on close so that a later showAgain starts with no mark and no drag in
    // progress.
    keyMarked = 0;
    dragging = false;
    languageFound = false;
    event->accept();
}

} // namespace kz
