// The kit's lock daemon as the tests run it: a program of the staging
// directory, started and ended by the test.
#ifndef TG_DMTURBO_KITLOCKDAEMON_H
#define TG_DMTURBO_KITLOCKDAEMON_H

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tgDMTurboTestUtil.h"

namespace tgDMTurboTest {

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
