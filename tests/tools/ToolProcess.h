#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The command-line tools run as a user runs them: arguments, standard input, and a bounded wait.
namespace kz::test {

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not start, crashed or did not end in time
    QByteArray output;
    QByteArray errors;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments,
                       const QByteArray& standardInput = {}, int timeoutMs = 60000)
{
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return run;
    process.write(standardInput);
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(timeoutMs);
    if (ended && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// kzsim's stream as it writes it to standard output: --fast --stdout and the given options.
inline ToolRun simulatorStream(const QStringList& arguments)
{
    return runTool(QStringLiteral(KZSIM_PATH),
                   QStringList{QStringLiteral("--fast"), QStringLiteral("--stdout")} + arguments);
}

} // namespace kz::test
