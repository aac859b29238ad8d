#pragma once

#include <QFile>
#include <QString>

namespace kz {

// Opens a file for reading only when it is a regular file. A FIFO put where a capture, a setting
// or a workbook belongs would hold a plain open until some writer came, and a device could hand
// on bytes without end; both are refused without waiting. The type is taken from the opened file
// itself, so nothing can be swapped in between the check and the open. Files compiled into the
// program (":/...") open as they are.
namespace RegularFile {

// False with *error set (the system's reason, or that it is no regular file) when it cannot be
// read.
bool openForReading(QFile& file, QString* error = nullptr);

} // namespace RegularFile
} // namespace kz
