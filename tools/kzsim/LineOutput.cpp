#include "LineOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kz {

namespace {

using namespace std::chrono_literals;

// Paced output goes out in slices of a tenth of a second, close enough to a real line for a
// receiver that gets its bytes in batches anyway.
constexpr std::size_t pacedSlice = 12;
constexpr auto readerPoll = 50ms;
constexpr auto readerSettle = 200ms; // for the reader to set up the line after opening it
constexpr auto drainPatience = 2s;

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B1200);
    ::cfsetospeed(&t, B1200);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

LineOutput::LineOutput(Target target, std::string path, bool paced, int bytesPerSecond)
    : target(target), path(std::move(path)), paced(paced), bytesPerSecond(bytesPerSecond)
{
}

LineOutput::~LineOutput()
{
    if (ownsFd && fd >= 0)
        ::close(fd);
    removeLinkTo(linkPath.c_str(), slavePath.c_str());
}

bool LineOutput::open()
{
    switch (target) {
    case Target::standardOutput:
        fd = STDOUT_FILENO;
        break;
    case Target::file:
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = systemError(path);
            return false;
        }
        ownsFd = true;
        break;
    case Target::device:
        if (!openDevice())
            return false;
        break;
    case Target::pty:
        if (!openPty())
            return false;
        break;
    }
    lineStart = Clock::now();
    return true;
}

// The link is replaced in one step, so a reader never finds it missing or half made: a new link
// under a temporary name, renamed over the old one.
bool LineOutput::makeLink()
{
    const std::string temporary = linkPath + ".kzsim-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(slavePath.c_str(), temporary.c_str()) != 0) {
        error = systemError(linkPath);
        return false;
    }
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = systemError(linkPath);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void removeLinkTo(const char* link, const char* target)
{
    if (!link || !*link || !target || !*target)
        return;
    // Another simulator may own the link by now; only a link to our own pty goes.
    char current[4096];
    const ssize_t length = ::readlink(link, current, sizeof current - 1);
    if (length < 0)
        return;
    current[length] = '\0';
    if (std::strcmp(current, target) == 0)
        ::unlink(link);
}

bool LineOutput::openDevice()
{
    // Without O_NONBLOCK the open could wait for a carrier that a bare line never raises.
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(path);
        return false;
    }
    ownsFd = true;
    if (::isatty(fd) && !makeRaw(fd)) {
        error = systemError(path + ": cannot set 1200,n,8,1");
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = systemError(path);
        return false;
    }
    return true;
}

bool LineOutput::openPty()
{
    fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    ownsFd = true;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        error = systemError("pty");
        return false;
    }
    const char* name = ::ptsname(fd);
    if (!name) {
        error = systemError("ptsname");
        return false;
    }
    slavePath = name;

    // Linux raises a hang-up on the master only once the slave has been closed, not before its
    // first open. Opening and closing it once here makes "hang-up" mean "no reader" from the
    // start, so the first reader can be waited for the same way as any later one.
    const int probe = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0)
        ::close(probe);

    // Raw before anyone reads: in the default cooked mode the slave would turn CR into LF and
    // echo bytes back, and frame bytes are arbitrary.
    if (!makeRaw(fd)) {
        error = systemError("pty: cannot make the line raw");
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("pty");
        return false;
    }
    if (!linkPath.empty() && !makeLink())
        return false;
    std::printf("kzsim: pty %s\n", slavePath.c_str());
    std::fflush(stdout);
    return true;
}

bool LineOutput::readerPresent() const
{
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0)
        return true; // cannot tell; writing will show
    return (p.revents & POLLHUP) == 0;
}

void LineOutput::waitForReader()
{
    while (!readerPresent())
        std::this_thread::sleep_for(readerPoll);
    std::this_thread::sleep_for(readerSettle);
    readerSeen = true;
    // A new reader sees the line from now on; pacing starts over with it.
    lineStart = Clock::now();
    bytesOnLine = 0;
}

bool LineOutput::waitWritable()
{
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, 200);
        if (n < 0 && errno != EINTR)
            return true; // let the write report it
        if (p.revents & POLLHUP)
            return false;
        if (p.revents & (POLLOUT | POLLERR | POLLNVAL))
            return true;
    }
}

LineOutput::Result LineOutput::writeChunk(std::span<const std::uint8_t> chunk)
{
    while (!chunk.empty()) {
        if (target == Target::pty && !waitWritable()) {
            std::fprintf(stderr, "kzsim: the reader closed %s; waiting for the next one\n",
                         slavePath.c_str());
            waitForReader();
            continue;
        }
        const ssize_t written = ::write(fd, chunk.data(), chunk.size());
        if (written > 0) {
            chunk = chunk.subspan(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 200);
            continue;
        }
        if (written < 0 && errno == EPIPE)
            return Result::readerGone;
        error =
            systemError(target == Target::standardOutput ? std::string("standard output") : path);
        return Result::failed;
    }
    return Result::ok;
}

LineOutput::Result LineOutput::write(std::span<const std::uint8_t> bytes)
{
    if (target == Target::pty && !readerSeen)
        waitForReader();
    while (!bytes.empty()) {
        const std::size_t n = paced ? std::min(pacedSlice, bytes.size()) : bytes.size();
        if (paced && bytesPerSecond > 0) {
            const auto due =
                lineStart +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(bytesOnLine) / bytesPerSecond));
            std::this_thread::sleep_until(due);
        }
        if (const Result r = writeChunk(bytes.first(n)); r != Result::ok)
            return r;
        bytes = bytes.subspan(n);
        bytesOnLine += n;
    }
    return Result::ok;
}

std::size_t LineOutput::unreadBytes(int peer) const
{
    int n = 0;
    if (::ioctl(peer, FIONREAD, &n) != 0)
        return 0;
    return static_cast<std::size_t>(std::max(n, 0));
}

void LineOutput::finish()
{
    if (target == Target::device) {
        ::tcdrain(fd);
        return;
    }
    if (target != Target::pty || !readerSeen)
        return;

    // A second handle on the slave shows how much the reader has not taken yet. The reader may
    // hold the line exclusively; then all there is to go by is the reader closing it.
    int peer = -1;
#ifdef TIOCGPTPEER
    peer = ::ioctl(fd, TIOCGPTPEER, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (peer < 0)
        peer = ::open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);

    auto deadline = Clock::now() + drainPatience;
    if (peer >= 0) {
        // The last bytes written may still be on their way into the slave's queue, so the
        // queue must be seen empty twice before the master goes.
        std::size_t left = SIZE_MAX;
        for (;;) {
            std::this_thread::sleep_for(readerPoll);
            const std::size_t now = unreadBytes(peer);
            if (now == 0 && left == 0)
                break;
            if (now < left)
                deadline = Clock::now() + drainPatience; // still reading: keep waiting
            left = now;
            if (Clock::now() >= deadline)
                break;
        }
        ::close(peer);
    } else {
        while (readerPresent() && Clock::now() < deadline)
            std::this_thread::sleep_for(readerPoll);
    }
}

} // namespace kz
