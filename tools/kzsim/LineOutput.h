#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace kz {

// Removes the symbolic link when it still points at target. Safe in a signal handler.
void removeLinkTo(const char* link, const char* target);

// Where the simulated line goes, and how fast. Paced output leaves at the real line rate; fast
// output as quickly as the reader takes it. A pty is made here and its slave path printed first
// on standard output, so a program under test can open it like a serial adapter.
class LineOutput {
public:
    enum class Target { standardOutput, file, device, pty };
    enum class Result {
        ok,
        readerGone, // the pipe or file reader went away: nothing more to do
        failed,     // errorString() says why
    };

    LineOutput(Target target, std::string path, bool paced, int bytesPerSecond);
    ~LineOutput();
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // With a pty: keep a symbolic link at this path to the pty's slave, as a device node stays
    // put while an adapter is plugged in. Call before open().
    void setLink(std::string path) { linkPath = std::move(path); }
    const std::string& devicePath() const { return slavePath; }

    bool open();
    Result write(std::span<const std::uint8_t> bytes);
    // After the last frame: a pty reader gets the time to take what is still queued, since
    // closing the master throws away whatever the slave has not read yet.
    void finish();

    const std::string& errorString() const { return error; }

private:
    using Clock = std::chrono::steady_clock;

    bool openPty();
    bool makeLink();
    bool openDevice();
    bool readerPresent() const;
    void waitForReader();
    bool waitWritable(); // false: the pty reader left meanwhile
    Result writeChunk(std::span<const std::uint8_t> chunk);
    std::size_t unreadBytes(int peer) const;

    Target target;
    std::string path;
    bool paced;
    int bytesPerSecond;
    int fd = -1;
    bool ownsFd = false;
    std::string slavePath;
    std::string linkPath;
    std::string error;
    bool readerSeen = false;
    Clock::time_point lineStart{};
    std::uint64_t bytesOnLine = 0; // since lineStart
};

} // namespace kz
