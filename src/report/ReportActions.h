#pragma once

#include "report/ReportLayout.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kz {

class Prompts;
class ReportSheet;

// The report tools' three actions: open the last report in the desktop's spreadsheet program,
// save a new one, and preview and print the last one as it stands on disk (with a PDF copy
// beside it on request). What goes into a new report is asked for when it is saved.
class ReportActions : public QObject {
    Q_OBJECT
public:
    using InputSource = std::function<ReportInputs()>;

    ReportActions(QWidget* window, Prompts& prompts, QString& strReportFile, QString reportPathFile,
                  InputSource inputs, QObject* parent = nullptr);

public slots:
    void toolClicked(int index);
    void openReport();
    void saveReport();
    void printReport();

signals:
    void statusText(const QString& text);
    // A report was written with what the session holds now.
    void reportSaved();

private:
    bool reportExists();
    void showPreview(const ReportSheet& sheet);
    void savePdfCopy(const ReportSheet& sheet);

    QWidget* window;
    Prompts& prompts;
    QString& strReportFile;
    QString reportPathFile;
    InputSource inputs;
};

} // namespace kz
