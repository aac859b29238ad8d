#include "settings/RegularFile.h"

#include "lang/ProgramTexts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kz::RegularFile {

bool openForReading(QFile& file, QString* error)
{
    const QString path = file.fileName();
    if (path.startsWith(u':')) {
        if (file.open(QIODevice::ReadOnly))
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }

    // Non-blocking, so that a FIFO without a writer opens at once instead of waiting.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error)
            *error = programText(ProgramText::NotARegularFile);
        return false;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kz::RegularFile
