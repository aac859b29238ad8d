#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// What a PDF shows, as poppler's pdftotext reads it: a program of its own, so the PDF is judged
// as any viewer would open it.
namespace kz::test {

struct PdfWord {
    QString text;
    QRectF box; // points from the page's top left corner
};

inline QString runPdftotext(const QStringList& arguments)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return runPdftotext({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline std::vector<PdfWord> pdfWords(const QString& pdf)
{
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    const QString html = runPdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

} // namespace kz::test
