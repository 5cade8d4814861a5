// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the bell file to and from the bell tables
#pragma once

#include "messages.h"
#include "records.h"

#include <string>

namespace tintora {

// Reads the bell file into empty tables. Every message goes to `messages`, in order.
// Returns 0 when read to its end, 254 when it cannot be opened, 255 when its first line is wrong.
// A folder, pipe, device or socket, or a file above BellFileLimit, is never read: 254, after a
// warning that says so.
int ReadBellFile(const std::string& path, BellTables& tables, Messages& messages);
// The same for the bytes of a bell file already in memory (UTF-8 or Windows-1252); 0 or 255.
int ReadBellBytes(std::string bytes, BellTables& tables, Messages& messages);

// Replaces the bell file with the tables, atomically. Returns 0, or -2 when it cannot be
// written (after the warning "Warning: Unable to open PATH:" and the system's reason).
int WriteBellFile(const std::string& path, const BellTables& tables, Messages& messages);

// The whole file as WriteBellFile writes it (CR LF line ends).
std::string BellFileText(const BellTables& tables);

} // namespace tintora
