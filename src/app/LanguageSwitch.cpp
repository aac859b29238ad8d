/*
 * Puts the program's texts into shared LanguageTables, either the built-in English or a language
 * file. It then pushes them to the tabs, the window caption, the grid headers, the criteria words,
 * the session's report headers and ProgramTexts.
 */
#include "app/LanguageSwitch.h"

#include "LogCategories.h"
#include "app/MainTabs.h"
#include "install/InstallationTab.h"
#include "lang/BuiltInTexts.h"
#include "lang/CaptionApplier.h"
#include "lang/ProgramTexts.h"
#include "live/DiagnosticTexts.h"
#include "live/OperationTab.h"
#include "session/Session.h"
#include "systest/AbbreviationTab.h"
#include "systest/CriteriaWords.h"

namespace kz {

LanguageSwitch::LanguageSwitch(LanguageTables& tables, DiagnosticTexts& diagnosticTexts,
                               Views views, QObject* parent)
    : QObject(parent), tables(tables), diagnosticTexts(diagnosticTexts), views(views)
{
}

void LanguageSwitch::applyBuiltInTexts()
{
    setInstallationBuiltIns(tables);
    // Here diagnostic texts write into the tables, the reverse of read(), so the tables hold the
    // built-in set.
    diagnosticTexts.writeTo(tables);
    ProgramTexts::instance().useEnglish();
}

LanguageFile::Result LanguageSwitch::read(const QString& fileName)
{
    const LanguageFile::Result result = LanguageFile::read(fileName, tables);
    // diagnosticTexts takes the tables' contents whatever the result. Only a complete read goes on
    // to the captions and the views.
    diagnosticTexts.readFrom(tables);
    if (result == LanguageFile::Result::complete)
        applyTexts();
    else
        qCInfo(lcMain) << "Language file" << fileName << "not applied";
    return result;
}

void LanguageSwitch::applyTexts()
{
    applyCaptions(
        tables,
        {.window = &views.window,
         .tabCaption = [this](int tab, const QString& text) { views.tabs.setTabText(tab, text); },
         .windowCaption = [this](const QString& text) { emit captionChanged(text); },
         .gridHeader =
             [this](int row, int column, const QString& text) {
                 views.operationTab.setIndoorHeaderText(row, column, text);
             }});
    views.installationTab.languageApplied();
    views.operationTab.languageApplied();
    // The criteria words and report headers are rebuilt from the tables on every switch.
    views.abbreviationTab.setCriteriaWords(CriteriaWords::fromTables(tables));
    views.session.setHeaders(ReportHeaders::fromTables(tables));
    ProgramTexts::instance().follow(tables);
}

} // namespace kz
