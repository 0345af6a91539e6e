// Every test of the file-system back end runs in a private network, process
// and mount namespace: the lock daemon it starts or meets is its own, on its
// own loopback, and ends with the test. The program re-executes itself
// under unshare before main; inside, loopback is brought up and every
// capability dropped, so that file permissions apply as for a user.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Shell commands a test program may run in its namespaces while it still
// has the rights to (mounting file systems of its own, say), before every
// capability is dropped; none unless the program defines this.
extern "C" const char* tgFSTestNamespaceSetup() __attribute__((weak));

namespace {

constexpr const char* marker = "TG_TEST_IN_NETNS";

std::vector<std::string> ownArguments()
{
    std::vector<std::string> args;
    FILE* in = fopen("/proc/self/cmdline", "re");
    if (!in)
        return args;
    std::string current;
    int c;
    while ((c = fgetc(in)) != EOF) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    fclose(in);
    return args;
}

struct EnterNamespace {
    EnterNamespace()
    {
        if (getenv(marker))
            return;
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            fail("cannot find the test program");
        self[n] = '\0';
        std::vector<std::string> args = ownArguments();
        setenv(marker, "1", 1);
        std::string setup = "PATH=\"$PATH:/usr/sbin:/sbin\" && ip link set lo up && ";
        if (tgFSTestNamespaceSetup && tgFSTestNamespaceSetup())
            setup += std::string(tgFSTestNamespaceSetup()) + " && ";
        std::vector<std::string> vector = {
            "unshare", "--user", "--map-root-user", "--net", "--pid", "--fork", "--mount-proc", "--kill-child", "--",
            "/bin/sh", "-c", setup + "exec setpriv --inh-caps=-all --bounding-set=-all -- \"$0\" \"$@\"", self};
        for (size_t i = 1; i < args.size(); ++i)
            vector.push_back(args[i]);
        std::vector<char*> argv;
        for (std::string& arg : vector)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp("unshare", argv.data());
        fail(strerror(errno));
    }

    [[noreturn]] static void fail(const char* why)
    {
        fprintf(stderr,
                "The file-system back end tests need a private network namespace (unshare --user --net "
                "--pid, ip, setpriv): %s\n",
                why);
        _exit(1);
    }
};

// Before any test state exists.
EnterNamespace enterNamespace __attribute__((init_priority(101)));

}  // namespace
