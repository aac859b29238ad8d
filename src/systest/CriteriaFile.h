#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kz {

// "Initial.ini": a 256-byte block holding the list positions of the 15 test criteria in bytes
// 0..14, a check byte at 136 (255 XOR bytes 0..135) and random filler everywhere else.
namespace CriteriaFile {

constexpr int criteriaCount = 15;
constexpr int blockSize = 256;
constexpr int checkByteIndex = 136;
constexpr int listLength = 31; // entries in every criterion list, so positions 0..30

using Positions = std::array<std::uint8_t, criteriaCount>;

constexpr Positions defaults{0, 5, 7, 7, 7, 7, 7, 0, 13, 13, 13, 13, 13, 10, 10};

std::uint8_t checkByte(const QByteArray& block); // over bytes 0..135 (those present)

// The positions when the block is at least 256 bytes, its check byte matches and every position
// is one the lists hold.
std::optional<Positions> decode(const QByteArray& block);

// The file's positions, or the defaults when it is missing, short, unreadable or rejected.
Positions read(const QString& path);

// The file's positions, or nullopt when it is missing, unreadable, short or rejected; then
// *error, if given, is a sentence naming the file and the reason. For a caller who named the
// file on purpose and must not get the defaults in its place.
std::optional<Positions> readStrict(const QString& path, QString* error = nullptr);

// A full block; filler(i) supplies the filler byte for index i (random in the program,
// fixed in tests).
QByteArray encode(const Positions& positions, const std::function<std::uint8_t(int)>& filler);

// Writes a block with random filler through SettingsFiles::writeFile: replaced whole where the
// folder takes a new file, so a failed save never leaves half a file; written in place where
// the folder is read-only but the file is not. Refuses positions the lists do not hold and an
// existing file that is write-protected.
// On failure returns false and, if given, sets *error to a sentence naming the file and the
// reason.
bool write(const QString& path, const Positions& positions, QString* error = nullptr);

} // namespace CriteriaFile
} // namespace kz
