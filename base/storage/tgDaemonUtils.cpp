#include "tgDaemonUtils.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "IException.h"
#include "InstallDir.h"
#include "PlugInDef.h"
#include "tgException.h"

namespace Tesselgrid_4 {

tgString tgDaemonUtil::s_starterProgram;

namespace {

// Starters read from description files, by class identifier.
std::map<std::string, std::string>& classStarters()
{
    static std::map<std::string, std::string> starters;
    return starters;
}

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path of a starter named in a description file. Description files are
// found through a search path that users control, so the starter must be
// named by its absolute path: a bare name would be looked up in PATH and a
// relative one would depend on the working directory.
bool resolveStarter(const std::string& name, std::string& path)
{
    if (name.empty() || name[0] != '/')
        return false;
    path = name;
    return isExecutableFile(path);
}

// Text for the status of a child that did not end with 0.
tgString describeStatus(int status)
{
    tgString text;
    if (WIFEXITED(status))
        text.format("The process exited with status %d", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        text.format("The process was terminated by signal %d", WTERMSIG(status));
    else
        text.format("The process ended with wait status %d", status);
    return text;
}

}  // namespace

void tgDaemonUtil::start(const char* program, char* const* args, unsigned count)
{
    start(s_starterProgram.isEmpty() ? nullptr : s_starterProgram.getData(), program, args, count);
}

void tgDaemonUtil::startForClass(const char* classId, const char* program, char* const* args, unsigned count)
{
    tgString starter;
    if (classId && getClassStarter(classId, starter))
        start(starter.getData(), program, args, count);
    else
        start(program, args, count);
}

void tgDaemonUtil::start(const char* starter, const char* program, char* const* args, unsigned count)
{
    std::string path = std::string(tgCommon::InstallDir::getBinDir()) + tgCommon::InstallDir::dirSep + program;
    std::string separator = "--";
    std::string starterName = starter ? starter : "";

    // Everything is allocated before the fork: the child only executes.
    std::vector<char*> argv;
    argv.reserve(count + 4);
    if (starter) {
        argv.push_back(starterName.data());
        argv.push_back(separator.data());
    }
    argv.push_back(path.data());
    for (unsigned i = 0; i < count; ++i)
        argv.push_back(args[i]);
    argv.push_back(nullptr);

    pid_t pid = vfork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(1);
    }
    if (pid == -1) {
        tgOSError os;
        throw tgError(tgcUnableToCreateProcess, program, os.getMsg().getData());
    }

    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited == -1 && errno == EINTR);
    if (waited == -1) {
        tgOSError os;
        throw tgError(tgcChildProcessProblem, static_cast<int>(pid), os.getMsg().getData());
    }
    if (status != 0)
        throw tgError(tgcChildProcessProblem, static_cast<int>(pid), describeStatus(status).getData());
}

void tgDaemonUtil::setStarter(const char* starter)
{
    s_starterProgram = starter;
}

void tgDaemonUtil::getStarterFromPluginFile(const char* classId)
{
    if (!classId)
        return;
    try {
        tgCommon::PlugInDef def(classId);
        def.load();
        std::string value;
        if (!def.getAttrValue("daemonStarter", value)) {
            std::string other;
            if (!def.getTreatAs(other))
                return;
            tgCommon::PlugInDef target(other);
            target.load();
            if (!target.getAttrValue("daemonStarter", value))
                return;
        }
        std::string path;
        if (resolveStarter(value, path))
            classStarters()[classId] = path;
    } catch (const tgCommon::IException&) {
        // A missing or malformed description file leaves things as they are.
    } catch (const std::exception&) {
    }
}

bool tgDaemonUtil::getClassStarter(const char* classId, tgString& starter)
{
    auto found = classStarters().find(classId);
    if (found == classStarters().end())
        return false;
    starter = found->second.c_str();
    return true;
}

void tgStartDaemon(const char* program, char* const* args, unsigned count)
{
    tgDaemonUtil::start(program, args, count);
}

void tgStartDaemon(const char* classId, const char* program, char* const* args, unsigned count)
{
    tgDaemonUtil::startForClass(classId, program, args, count);
}

}  // namespace Tesselgrid_4
