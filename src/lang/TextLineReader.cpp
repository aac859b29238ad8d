#include "lang/TextLineReader.h"

#include "LogCategories.h"

#include <QBuffer>

#include <limits>

namespace kz {

namespace {

constexpr qint64 blockSize = qint64{64} * 1024;

// The line starting at pos when the buffer holds its ending, or the rest when the data has
// ended; pos moves past the line and its ending. A CR as the last thing in the buffer may be the
// first half of a CR LF, so that line waits for more data.
template <typename View> std::optional<View> takeLine(View buffer, qsizetype& pos, bool dataEnded)
{
    qsizetype end = pos;
    while (end < buffer.size() && buffer[end] != u'\r' && buffer[end] != u'\n')
        ++end;
    if (end == buffer.size()) {
        if (!dataEnded || pos == buffer.size())
            return std::nullopt;
        const View line = buffer.sliced(pos);
        pos = end;
        return line;
    }
    if (buffer[end] == u'\r' && end + 1 == buffer.size() && !dataEnded)
        return std::nullopt;
    const View line = buffer.sliced(pos, end - pos);
    pos = end + 1;
    if (buffer[end] == u'\r' && pos < buffer.size() && buffer[pos] == u'\n')
        ++pos;
    return line;
}

} // namespace

TextLineReader::TextLineReader(QIODevice& device, qint64 byteLimit)
    : device(device), limit(qMax<qint64>(byteLimit, 0))
{
}

std::optional<QString> TextLineReader::next()
{
    for (;;) {
        if (encoding == Encoding::utf16) {
            if (const auto line = takeLine(QStringView(text), textPos, ended))
                return line->toString();
        } else if (encoding == Encoding::eightBit) {
            if (const auto line = takeLine(QByteArrayView(bytes), bytesPos, ended))
                return decodeLine(*line);
        }
        if (ended)
            return std::nullopt;
        readBlock();
    }
}

void TextLineReader::readBlock()
{
    // Lines already given out make room for the next block.
    bytes.remove(0, bytesPos);
    bytesPos = 0;
    text.remove(0, textPos);
    textPos = 0;

    // One byte past the limit is enough to tell that the file is too big. A file that tells its
    // size gets a block of that size (and one byte to see its end), not a whole block.
    qint64 wanted = qMin(blockSize, limit + 1 - consumed);
    if (!device.isSequential())
        wanted = qMin(wanted, qMax<qint64>(device.size() - device.pos(), 0) + 1);
    QByteArray block(wanted, Qt::Uninitialized);
    const qint64 got = device.read(block.data(), block.size());
    if (got < 0) {
        qCInfo(lcText) << "Read error:" << device.errorString();
        failed = true;
        ended = true;
        return;
    }
    consumed += got;
    if (consumed > limit) {
        over = true;
        ended = true;
        bytes.clear();
        text.clear();
        return;
    }
    block.truncate(got);
    ended = got == 0;

    if (encoding == Encoding::utf16)
        text += utf16.decode(block);
    else
        bytes += block;
    if (encoding == Encoding::undecided && (bytes.size() >= 3 || ended))
        decideEncoding();
}

void TextLineReader::decideEncoding()
{
    const auto startsWith = [this](const char* mark) { return bytes.startsWith(mark); };
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        encoding = Encoding::utf16;
        utf16 = QStringDecoder(startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                      : QStringDecoder::Utf16BE);
        text = utf16.decode(QByteArrayView(bytes).sliced(2));
        bytes.clear();
        return;
    }
    encoding = Encoding::eightBit;
    if (startsWith("\xEF\xBB\xBF"))
        bytesPos = 3;
}

QString TextLineReader::decodeLine(QByteArrayView line)
{
    if (line.isValidUtf8())
        return QString::fromUtf8(line);
    if (!gb18030Tried) {
        gb18030Tried = true;
        gb18030 = QStringDecoder("GB18030", QStringDecoder::Flag::Stateless);
        if (!gb18030.isValid())
            qCWarning(lcText) << "GB18030 is not available; reading invalid UTF-8 as it is";
    }
    // Without the code page the UTF-8 reading, with its replacement characters, is the best left.
    return gb18030.isValid() ? QString(gb18030.decode(line)) : QString::fromUtf8(line);
}

QString TextLineReader::firstLine(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TextLineReader(buffer, bytes.size()).next().value_or(QString());
}

QString TextLineReader::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(buffer, bytes.size());
    QString text;
    bool first = true;
    while (const auto line = reader.next()) {
        if (!first)
            text += u'\n';
        text += *line;
        first = false;
    }
    return text;
}

} // namespace kz
