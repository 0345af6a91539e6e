// The main of every test program. Test cases may depend on state that exists
// once per process (the base start-up, plug-in search paths, registered
// types): CTest runs each case in a process of its own. Run by hand with more
// than one case selected, the program does the same: it runs itself once per
// case and sums up. TG_TEST_IN_PROCESS=1 runs the selected cases in this one
// process instead (for a debugger; cases that need a fresh process may then
// fail).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Starts this program with args; its output (both streams) goes to fd.
pid_t start(const std::vector<std::string>& args, int fd)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    return child;
}

// A temporary file for a child's output (already unlinked).
int tempFile()
{
    char name[] = "/tmp/tgTestOutXXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        unlink(name);
    return fd;
}

std::string contents(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    lseek(fd, 0, SEEK_SET);
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    return text;
}

// The full names of the cases the arguments select, from the program's own
// listing.
std::vector<std::string> selectedCases(const std::vector<std::string>& args)
{
    std::vector<std::string> list = args;
    list.push_back("--gtest_list_tests");
    std::vector<std::string> cases;
    const int fd = tempFile();
    if (fd < 0)
        return cases;
    int status = -1;
    const pid_t child = start(list, fd);
    if (child > 0)
        while (waitpid(child, &status, 0) < 0) {
        }
    const std::string text = contents(fd);
    close(fd);
    if (status != 0)
        return cases;
    std::string suite;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t comment = line.find("  #");
        if (comment != std::string::npos)
            line.erase(comment);
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            suite = line;
        } else {
            cases.push_back(suite + line.substr(line.find_first_not_of(' ')));
        }
    }
    return cases;
}

// Runs every case in a process of its own, a few at a time; prints the
// output of those that fail. The number failed.
size_t runEach(const std::vector<std::string>& args, const std::vector<std::string>& cases)
{
    struct Running {
        std::string name;
        int fd;
    };
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const size_t parallel = cpus > 8 ? 8 : cpus < 1 ? 1 : size_t(cpus);
    std::map<pid_t, Running> running;
    std::vector<std::string> failed;
    size_t next = 0;
    setenv("TG_TEST_IN_PROCESS", "1", 1);
    while (next < cases.size() || !running.empty()) {
        while (next < cases.size() && running.size() < parallel) {
            std::vector<std::string> one;
            for (const std::string& a : args)
                if (!startsWith(a, "--gtest_filter"))
                    one.push_back(a);
            one.push_back("--gtest_filter=" + cases[next]);
            const int fd = tempFile();
            const pid_t child = fd < 0 ? -1 : start(one, fd);
            if (child < 0) {
                failed.push_back(cases[next++]);
                if (fd >= 0)
                    close(fd);
                continue;
            }
            running[child] = Running{cases[next++], fd};
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        auto it = running.find(done);
        if (it == running.end())
            continue;
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::printf("%s", contents(it->second.fd).c_str());
            std::printf("FAILED: %s\n", it->second.name.c_str());
            failed.push_back(it->second.name);
        }
        close(it->second.fd);
        running.erase(it);
    }
    std::printf("\n%zu of %zu cases passed.\n", cases.size() - failed.size(), cases.size());
    for (const std::string& f : failed)
        std::printf("FAILED: %s\n", f.c_str());
    return failed.size();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    bool inProcess = false;
    if (const char* e = std::getenv("TG_TEST_IN_PROCESS"))
        inProcess = std::strcmp(e, "0") != 0;
    for (const std::string& a : args) {
        if (startsWith(a, "--gtest_list_tests") || startsWith(a, "--gtest_help") || a == "--help" || a == "-h")
            inProcess = true;
        // One case named exactly (as CTest names them): nothing to split.
        if (startsWith(a, "--gtest_filter=") && a.find_first_of("*?:-", 15) == std::string::npos)
            inProcess = true;
    }
    if (!inProcess) {
        const std::vector<std::string> cases = selectedCases(args);
        if (cases.size() > 1) {
            std::printf("Running %zu cases, each in a process of its own as CTest runs them "
                        "(TG_TEST_IN_PROCESS=1 runs them in one process).\n",
                        cases.size());
            return runEach(args, cases) ? 1 : 0;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
