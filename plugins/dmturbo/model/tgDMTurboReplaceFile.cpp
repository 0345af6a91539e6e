#include "tgDMTurboReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tgDMTurbo {

int openReplacement(const std::string& path, std::string& temp, mode_t mode)
{
    temp = path + ".tmp." + std::to_string(getpid());
    // One left by an earlier run of this process id goes first.
    unlink(temp.c_str());
    return open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace tgDMTurbo
