// Every program answers --help and --version on a terminal with no display at all (over SSH, in
// a script), the version being the package's.
#include "ToolProcess.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

// name is also the first word the version line must show; path is the executable that is run.
struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

// Removes the variables through which Qt would find a display or be told a platform plugin, then
// runs the program with one option.
kz::test::ToolRun runWithoutDisplay(const Program& program, const QString& option)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(program.path), {option});
    kz::test::ToolRun run;
    // exitCode is set only when the process ends normally within 30 s, so a hang or a crash keeps
    // ToolRun's initial value.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

class CommandLineTest : public testing::TestWithParam<Program> {};

TEST_P(CommandLineTest, VersionIsThePackagesWithNoDisplay)
{
    const kz::test::ToolRun run = runWithoutDisplay(GetParam(), QStringLiteral("--version"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // KZ_VERSION is pasted into the literal, so the line must be exactly "<name> <version>" and
    // one newline, with nothing else on standard output.
    EXPECT_EQ(run.output.toStdString(), std::string(GetParam().name) + " " KZ_VERSION "\n");
}

TEST_P(CommandLineTest, HelpWorksWithNoDisplay)
{
    const kz::test::ToolRun run = runWithoutDisplay(GetParam(), QStringLiteral("--help"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("--version")) << run.output.toStdString();
    EXPECT_TRUE(run.output.startsWith("Usage: ")) << run.output.toStdString();
    // A literal "<executable_name>" in the help would mean the usage text was printed with its
    // placeholder still in it.
    EXPECT_FALSE(run.output.contains("<executable_name>"));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CommandLineTest,
    testing::Values(Program{"kzenta", KZENTA_PATH}, Program{"kzsim", KZSIM_PATH},
                    Program{"kzdecode", KZDECODE_PATH}, Program{"kzreport", KZREPORT_PATH}),
    [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

} // namespace
