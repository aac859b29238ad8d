#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

class QIODevice;

namespace kz {

// Lines of a text file as the editors on the engineers' machines save it. A file that starts with
// a UTF-16 byte-order mark (little or big endian) is UTF-16. Any other file is decoded line by
// line: a line that is valid UTF-8 as UTF-8 (a UTF-8 byte-order mark at the start is skipped),
// any other line as GB18030, the code page of Chinese Windows. Deciding per line keeps one stray
// byte from turning every line of a UTF-8 file into mojibake.
//
// Lines end at CR, LF or CR LF. The device is read in blocks as lines are asked for, never more
// than the byte limit, so a file that is far too big costs no more than the limit.
class TextLineReader {
public:
    TextLineReader(QIODevice& device, qint64 byteLimit);

    // The next line without its ending; nullopt at the end of the data, after a read error, or
    // once the device turns out to hold more than the byte limit (the line the limit cuts is
    // not given).
    std::optional<QString> next();

    bool overLimit() const { return over; }
    bool readFailed() const { return failed; }

    // Every line of bytes, decoded as above and joined by LF.
    static QString decode(const QByteArray& bytes);
    // The first line of bytes, decoded as above; the rest is not looked at.
    static QString firstLine(const QByteArray& bytes);

private:
    enum class Encoding { undecided, eightBit, utf16 };

    void readBlock();
    void decideEncoding();
    QString decodeLine(QByteArrayView line);

    QIODevice& device;
    qint64 limit;
    qint64 consumed = 0;
    bool ended = false;
    bool over = false;
    bool failed = false;

    Encoding encoding = Encoding::undecided;
    QByteArray bytes; // undecided and eight-bit data not yet given out
    qsizetype bytesPos = 0;
    QString text; // UTF-16 data, decoded, not yet given out
    qsizetype textPos = 0;
    QStringDecoder utf16;
    QStringDecoder gb18030; // made at the first line that is not UTF-8
    bool gb18030Tried = false;
};

} // namespace kz
