#include "tgDMTurboLibJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgDMTurboAction.h"
#include "tgDMTurboLibFile.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboLogIO.h"
#include "tgDMTurboReplaceFile.h"

namespace tgDMTurbo {

bool LibJournal::append(const std::string& dir, const std::string& text)
{
    std::string path = dir + "/" + fileName;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text) && (!LibFile::s_sync || fdatasync(fd) == 0);
    int savedErrno = errno;
    close(fd);
    errno = savedErrno;
    return ok;
}

void LibJournal::clear(const std::string& dir)
{
    unlink((dir + "/" + fileName).c_str());
}

bool LibJournal::exists(const std::string& dir)
{
    struct stat info;
    return lstat((dir + "/" + fileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint32_t LibJournal::replay(const std::string& dir, StringTbl& strings, VLogRun& run)
{
    std::string path = dir + "/" + fileName;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    FILE* in = fdopen(fd, "r");
    if (!in) {
        close(fd);
        return 0;
    }
    uint32_t count = 0;
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&buffer, &capacity, in)) > 0) {
        // Only a line with its end was written whole.
        if (buffer[length - 1] != '\n')
            break;
        std::string line(buffer, static_cast<size_t>(length - 1));
        char operation = 0;
        uint8_t layout = 0;
        uint32_t words[Action::cMaxWords] = {};
        if (!LogIO::parseRecord(line, strings, operation, layout, words))
            continue;
        run.execute(operation, static_cast<char>(layout), words);
        ++count;
    }
    free(buffer);
    fclose(in);
    return count;
}

}  // namespace tgDMTurbo
