// What the back end talks to besides its server: a stand-in for the access
// object of the library-management layer, which records what the back end
// reports, and the kit's lock daemon run by a test.
#ifndef TG_DMTURBO_FAKES_H
#define TG_DMTURBO_FAKES_H

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DMObject.h"
#include "IDMAccess.h"
#include "PlugInBase.h"
#include "tgDMTurboObjectNames.h"
#include "tgDMTurboTestUtil.h"

namespace tgDMTurboTest {

inline std::string describe(tgPlugIn::IDMObject* object)
{
    tgDMTurbo::ObjectNames names;
    tgDMTurbo::describeObject(object, names);
    if (names.kind == tgDMTurbo::ObjectNames::cFile) {
        std::string name;
        tgDMTurbo::describeFile(object, name, names);
        void* out = nullptr;
        object->queryInterface(tgPlugIn::IID_IDMFile, &out);
        tgCommon::SPtr<tgPlugIn::IDMFile> file(static_cast<tgPlugIn::IDMFile*>(out));
        file->release();
        std::string text = "file " + name + " in";
        for (unsigned i = 0; i < names.count(); ++i)
            text += " " + names.names[i];
        if (names.count() == 0)
            text += " lib";
        if (file->isPrimary())
            text += " primary";
        tgPlugIn::IDMFile* leader = nullptr;
        file->getLeader(leader);
        if (leader) {
            text += " led by " + std::string(leader->getName()->str());
            leader->release();
        }
        return text;
    }
    static const char* kinds[] = {"lib", "cell", "view", "cellview"};
    std::string text = kinds[names.kind];
    for (unsigned i = 0; i < names.count(); ++i)
        text += " " + names.names[i];
    return text;
}

// Records every report as a line of text.
class FakeAccess : public tgCommon::PlugInBase<tgPlugIn::IDMAccess> {
public:
    FakeAccess() : m_lib(new tgPlugIn::DMLib("lib")) {}

    void add(tgPlugIn::IDMObject* object, bool onlyIfMissing) override
    {
        calls.push_back(std::string(onlyIfMissing ? "add " : "load ") + describe(object));
    }
    void addLeader(tgPlugIn::IDMFile* follower) override { calls.push_back("leader " + describe(follower)); }
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject* object) override { calls.push_back("destroy " + describe(object)); }
    void getMappedName(uint32_t, const char*, uint32_t, tgCommon::IString*& out) override { out = nullptr; }
    tgCommon::SPtr<tgPlugIn::IDMLib> getDMLib() override { return m_lib; }

    std::vector<std::string> calls;

private:
    tgCommon::SPtr<tgPlugIn::IDMLib> m_lib;
};

// The kit's lock daemon, tgFSLockD, on this host's port 16725 (the tests run
// in a private network namespace), started by the test with a script of
// answers (its --script directives: "alive PID", "notalive PID", "reply
// TEXT", "split MS", "length N") and further arguments; every request it gets
// is logged. Ended by the test at the end (by its process id).
class KitLockDaemon {
public:
    explicit KitLockDaemon(const std::string& script, std::vector<std::string> args = {})
    {
        ScratchDir::write(m_dir / "script", script + "\nlog " + (m_dir / "log") + "\n");
        std::vector<std::string> argv = {std::string(TG_STAGE_BIN_DIR) + "/tgFSLockD", "--pidfile", m_dir / "pid",
                                         "--script", m_dir / "script"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t starter = fork();
        if (starter == 0) {
            std::vector<char*> raw;
            for (std::string& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        int status = 0;
        waitpid(starter, &status, 0);
        std::string pid = ScratchDir::read(m_dir / "pid");
        m_pid = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !pid.empty() ? std::stoi(pid) : -1;
    }
    ~KitLockDaemon() { stop(); }
    KitLockDaemon(const KitLockDaemon&) = delete;
    KitLockDaemon& operator=(const KitLockDaemon&) = delete;

    // Whether the daemon still serves (an ended one that nobody has reaped
    // yet does not).
    bool running() const
    {
        if (m_pid <= 0 || kill(m_pid, 0) != 0)
            return false;
        std::string stat = ScratchDir::read("/proc/" + std::to_string(m_pid) + "/stat");
        size_t paren = stat.rfind(')');
        return paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] != 'Z';
    }
    // Ends the daemon and waits until it has gone.
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_pid = -1;
    }
    std::vector<std::string> requests() const
    {
        std::vector<std::string> out;
        std::istringstream in(ScratchDir::read(m_dir / "log"));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

private:
    ScratchDir m_dir;
    pid_t m_pid = -1;
};

}  // namespace tgDMTurboTest

#endif
