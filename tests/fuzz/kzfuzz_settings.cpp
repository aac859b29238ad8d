// Arbitrary bytes as each file of the settings folder - DefaultLanguage.ini, ReportPath.ini,
// Initial.ini and Ports.ini - through the readers the program uses at start. Beside "no crash,
// no hang, bounded memory" it checks what each reader promises, and that what the program writes
// into a one-line file reads back whole. Any broken invariant aborts, so libFuzzer keeps the
// input.

#include "link/PortDirectory.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"
#include "systest/CriteriaFile.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "kzfuzz_settings: invariant broken: %s\n", what);
        std::abort();
    }
}

const kz::AppFolders& folders()
{
    static const QTemporaryDir dir;
    static const kz::AppFolders made = [] {
        const kz::AppFolders f = kz::AppFolders::fromProgramFolder(dir.path());
        f.createSettingsFolder();
        return f;
    }();
    return made;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(bytes) == bytes.size(),
          "the input is written to its file");
}

void checkLineFile(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
    const std::optional<QString> value = kz::SettingsFiles::readFirstField(path);
    check(value.has_value(), "a plain file reads");
    check(*value == kz::SettingsFiles::firstField(bytes.left(kz::SettingsFiles::maxLineFileRead)),
          "the file's value is the first field of its start");
    check(!value->contains(u'\r') && !value->contains(u'\n'), "one line only");
    check(value->size() <= kz::SettingsFiles::maxLineFileRead, "no more than was read");

    // What the program writes back must come back whole: the splash window stores the language
    // name it offers. writeLine writes exactly these bytes; written to disk here, every input
    // would wait for the disk. Broken UTF-16 cannot be written as UTF-8, and a line longer than
    // is read cannot come back.
    const QByteArray written = kz::SettingsFiles::field(*value).toUtf8() + "\r\n";
    if (value->isValidUtf16() && written.size() <= kz::SettingsFiles::maxLineFileRead)
        check(kz::SettingsFiles::firstField(written) == *value,
              "the written value reads back whole");
}

void checkCriteria(const QByteArray& bytes)
{
    const QString path = folders().initialFile();
    writeFile(path, bytes);
    const kz::CriteriaFile::Positions positions = kz::CriteriaFile::read(path);
    for (const std::uint8_t p : positions)
        check(p < kz::CriteriaFile::listLength, "every position is one the lists hold");
    const auto decoded = kz::CriteriaFile::decode(bytes.left(kz::CriteriaFile::blockSize));
    check(positions == decoded.value_or(kz::CriteriaFile::defaults),
          "the block at the start, or the defaults");
}

void checkPorts(const QByteArray& bytes)
{
    const kz::PortDirectory directory(folders().programFolder, {},
                                      kz::PortDirectory::Naming::deviceList);
    writeFile(directory.portsFilePath(), bytes);
    const QMap<int, QString> pins = kz::PortDirectory::parsePins(bytes);
    const bool wholeFileRead = bytes.size() <= 64 * 1024;
    for (int number = 0; number <= 17; ++number) {
        const kz::PortDirectory::Device device = directory.device(number);
        check(device.isValid() == device.pinned, "no system devices: only pins name one");
        check(device.isValid() || !device.error.isEmpty(), "no device says why");
        if (!kz::PortDirectory::isValidNumber(number))
            check(!device.isValid(), "numbers outside 1..16 name no device");
        else if (wholeFileRead)
            check(device.path == pins.value(number), "the pin the file gives");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every odd line of a Ports.ini would log a warning; at this rate that is all the fuzzer
    // would do.
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkLineFile(folders().defaultLanguageFile(), bytes);
    checkLineFile(folders().reportPathFile(), bytes);
    checkCriteria(bytes);
    checkPorts(bytes);
    return 0;
}
