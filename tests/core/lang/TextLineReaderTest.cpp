#include "lang/TextLineReader.h"

#include <QBuffer>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

const QString chinese = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"); // "Chinese"
const QByteArray chineseGb18030("\xD6\xD0\xCE\xC4");

QByteArray encoded(const QString& text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

struct Read {
    QStringList lines;
    bool overLimit = false;
};

Read readAll(const QByteArray& bytes, qint64 limit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    TextLineReader reader(buffer, limit);
    Read read;
    while (const auto line = reader.next())
        read.lines << *line;
    read.overLimit = reader.overLimit();
    EXPECT_FALSE(reader.readFailed());
    return read;
}

struct LinesCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLines, DecodedLineByLine)
{
    const Read read = readAll(GetParam().bytes, 1 << 20);
    EXPECT_EQ(read.lines, GetParam().lines);
    EXPECT_FALSE(read.overLimit);
    EXPECT_EQ(TextLineReader::decode(GetParam().bytes), GetParam().lines.join(u'\n'));
}

const LinesCase linesCases[] = {
    {"Empty", "", {}},
    {"LineEnds", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"EmptyLinesKept", "\r\n\r\nx\n\n", {"", "", "x", ""}},
    {"Utf8MarkSkipped", "\xEF\xBB\xBF[GENERAL]\r\n", {"[GENERAL]"}},
    {"Utf8MarkOnly", "\xEF\xBB\xBF", {}},
    // Files joined by hand: the second one's mark goes as well.
    {"MarkAtALineStart",
     "a\n\xEF\xBB\xBF"
     "b\n",
     {"a", "b"}},
    {"Gb18030Line", chineseGb18030 + "\r\n", {chinese}},
    {"MixedLines",
     chinese.toUtf8() + "\r\n" + chineseGb18030 + "\r\nx=" + chinese.toUtf8(),
     {chinese, chinese, "x=" + chinese}},
    {"StrayByteSpoilsOnlyItsLine",
     chinese.toUtf8() + "\n\xFF\n" + chinese.toUtf8(),
     {chinese, QString(QChar(0xFFFD)), chinese}},
    {"LeadByteAtLineEndKeepsTheEnding", "a\x81\r\nb", {"a", "b"}},
    {"Utf16LittleEndian",
     encoded("a=" + chinese + "\r\nb\rc\n", QStringEncoder::Utf16LE),
     {"a=" + chinese, "b", "c"}},
    {"Utf16BigEndian",
     encoded("a=" + chinese + "\r\nb", QStringEncoder::Utf16BE),
     {"a=" + chinese, "b"}},
    {"Utf16MarkOnly", "\xFF\xFE", {}},
    {"Utf16WithoutMarkIsNotUtf16",
     QByteArray("a\0\n\0", 4),
     {"a" + QString(QChar(0)), QString(QChar(0))}},
    {"ShortFiles", "a", {"a"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextLines, ::testing::ValuesIn(linesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The device is read in blocks of 64 KiB; nothing may depend on where a block ends.
TEST(TextLineReaderBlocks, EndingsAndCharactersAcrossABlockEnd)
{
    constexpr int block = 64 * 1024;
    // A CR as the block's last byte and its LF as the next block's first: one ending.
    const QByteArray longLine(block - 1, 'x');
    EXPECT_EQ(readAll(longLine + "\r\ny", 1 << 20).lines, QStringList({longLine, "y"}));

    // A UTF-8 character cut by the block end is still one valid line.
    const QByteArray before(block - 1, 'x');
    EXPECT_EQ(readAll(before + chinese.toUtf8() + "\n", 1 << 20).lines,
              QStringList({before + chinese}));

    // A UTF-16 surrogate pair cut by the block end: the mark takes two bytes, the x's the rest
    // but two.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString text = QString((block - 4) / 2, u'x') + face + "\r\nz";
    EXPECT_EQ(readAll(encoded(text, QStringEncoder::Utf16LE), 1 << 20).lines,
              QStringList({QString((block - 4) / 2, u'x') + face, "z"}));
}

TEST(TextLineReaderLimit, StopsOneByteAfterTheLimit)
{
    const QByteArray bytes = "one\r\ntwo\r\nthree\r\n";
    const Read exact = readAll(bytes, bytes.size());
    EXPECT_EQ(exact.lines, QStringList({"one", "two", "three"}));
    EXPECT_FALSE(exact.overLimit);

    const Read over = readAll(bytes, bytes.size() - 1);
    EXPECT_TRUE(over.overLimit);
    EXPECT_TRUE(over.lines.size() < 3) << "the line the limit cuts is not given";

    // Far more than a block: the reader must stop at the limit, not at the end of the data.
    const Read big = readAll(QByteArray(300 * 1024, '\n'), 100 * 1024);
    EXPECT_TRUE(big.overLimit);
    EXPECT_LE(big.lines.size(), 100 * 1024);
}

} // namespace
} // namespace kz
