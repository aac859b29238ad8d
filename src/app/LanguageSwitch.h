#pragma once

#include "lang/LanguageFile.h"

#include <QObject>

class QWidget;

namespace kz {

class AbbreviationTab;
class DiagnosticTexts;
class InstallationTab;
class LanguageTables;
class MainTabs;
class OperationTab;
class Session;

// The language in force reaches every view: the built-in texts go into the tables at set-up,
// and a language file read in full relabels the controls, the tabs, the grids and the test's
// report grid, which keeps its values.
class LanguageSwitch : public QObject {
    Q_OBJECT
public:
    struct Views {
        QWidget& window;
        MainTabs& tabs;
        InstallationTab& installationTab;
        OperationTab& operationTab;
        AbbreviationTab& abbreviationTab;
        Session& session;
    };

    LanguageSwitch(LanguageTables& tables, DiagnosticTexts& diagnosticTexts, Views views,
                   QObject* parent = nullptr);

    void applyBuiltInTexts();
    // The diagnostic texts follow the tables even when the file stopped early; the captions
    // change only when it was read in full.
    LanguageFile::Result read(const QString& fileName);

signals:
    // The main window's caption in the new language.
    void captionChanged(const QString& caption);

private:
    void applyTexts();

    LanguageTables& tables;
    DiagnosticTexts& diagnosticTexts;
    Views views;
};

} // namespace kz
