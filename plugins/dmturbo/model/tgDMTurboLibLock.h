// The lock by which one server at a time serves a library: an exclusive
// advisory lock on the file "server.lock" in the library directory, held for
// as long as the server serves the library and released by the system when
// the server ends, however it ends.
#pragma once
#include <string>

namespace tgDMTurbo {

class LibLock {
public:
    static constexpr const char* fileName = "server.lock";

    LibLock() : m_fd(-1) {}
    ~LibLock() { release(); }
    LibLock(const LibLock&) = delete;
    LibLock& operator=(const LibLock&) = delete;

    // Takes the lock of directory dir for this process without waiting:
    // false when another process holds it or the file cannot be made.
    bool acquire(const std::string& dir);
    void release();
    bool isHeld() const { return m_fd >= 0; }

    // Whether some process holds the lock of dir.
    static bool isHeldByAnyone(const std::string& dir);

private:
    int m_fd;
};

}  // namespace tgDMTurbo
