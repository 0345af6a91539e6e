// What the library-management tests share: start-up with the fake storage
// plug-ins registered, a private temporary directory, names, and checks run
// in child processes.
#ifndef TG_DMTESTUTIL_H
#define TG_DMTESTUTIL_H

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>

#include "IException.h"
#include "tgDMInit.h"
#include "tgException.h"
#include "tgFakeDMSystem.h"
#include "tgName.h"
#include "tgNativeNS.h"

namespace tgDMTest {

using namespace Tesselgrid_4;

inline void start(unsigned minor = 520)
{
    tgFake::registerSystems();
    tgDMInit(5, minor);
}

inline tgScalarName name(const char* text)
{
    static const tgNativeNS ns;
    return tgScalarName(ns, text);
}

// Runs check in a child process; true when it answered true. The child
// shares nothing with the test but what it inherited.
inline bool inChild(const std::function<bool()>& check)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = check();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same in a child with no more rights than an ordinary user (nobody,
// when the test runs as root, so that permission bits count).
inline bool inUnprivilegedChild(const std::function<bool()>& check)
{
    return inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return false;
        return check();
    });
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tgDMTest.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path inside the directory.
    std::string operator/(const std::string& leaf) const { return path + "/" + leaf; }
    const std::string& str() const { return path; }

private:
    std::string path;
};

}  // namespace tgDMTest

#endif
