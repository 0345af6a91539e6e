// The library server's log file: one time-stamped line per event whose level
// is within the verbosity the server was started with (1 start, stop, library
// and client events and every failure; 2 every request; 3 their details).
#pragma once
#include <string>

namespace tgDMTurbo {

class ServerLog {
public:
    ServerLog() : m_fd(-1), m_verbosity(0) {}
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    // Opens the file for appending (never through a symbolic link, readable
    // by its owner only); an empty name logs nothing. False when the file
    // cannot be opened.
    bool open(const std::string& name, unsigned verbosity);
    void close();

    bool wants(unsigned level) const { return m_fd >= 0 && level <= m_verbosity; }
    void write(unsigned level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    const std::string& getName() const { return m_name; }
    int getDescriptor() const { return m_fd; }
    unsigned getVerbosity() const { return m_verbosity; }

private:
    int m_fd;
    unsigned m_verbosity;
    std::string m_name;
};

}  // namespace tgDMTurbo
