// Replacing a file of a library directory as a whole: the new content goes
// into a fresh file beside it (made with exclusive creation, never through a
// link), which is then renamed over the old one, so that readers see either
// the old file or the new one, never a part of either.
#pragma once
#include <string>
#include <sys/types.h>

namespace tgDMTurbo {

// Opens a new file "<path>.tmp.<pid>" for writing: its descriptor, -1 (with
// errno) when it cannot be made. temp receives its name.
int openReplacement(const std::string& path, std::string& temp, mode_t mode);
// Writes all of text to fd; false (with errno) when it cannot.
bool writeAll(int fd, const std::string& text);

}  // namespace tgDMTurbo
