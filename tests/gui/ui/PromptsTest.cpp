// The real prompts' hand-over to the desktop: a desktop opener that finds no program for the file
// is a failure the engineer hears of, not a silent success.
#include "ui/Prompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kz;

class PromptsTest : public QObject {
    Q_OBJECT

private slots:
    void openerSaysWhetherAProgramTookTheFile_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a program took it") << 0 << true;
        QTest::newRow("no method for the type") << 3 << false;
        QTest::newRow("no program at all") << 4 << false;
    }
    void openerSaysWhetherAProgramTookTheFile()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toUtf8());
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const bool result = DialogPrompts().openExternally(bin.filePath(QStringLiteral("r.xlsx")));
        qputenv("PATH", path);
        QCOMPARE(result, opened);
    }
};

QTEST_MAIN(PromptsTest)
#include "PromptsTest.moc"
