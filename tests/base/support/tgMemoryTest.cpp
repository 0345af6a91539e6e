#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMemory.h"
#include "tgMemoryError.h"
#include "tgMsgMatchers.h"

extern char** environ;

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt8 MiB = 1048576;

std::string text(const tgString& s)
{
    return std::string(static_cast<const char*>(s));
}

TEST(tgMemory, EdgeCases)
{
    EXPECT_EQ(tgMemory::get(0), nullptr);
    tgMemory::free(nullptr);

    char* block = static_cast<char*>(tgMemory::resize(nullptr, 10));
    ASSERT_NE(block, nullptr);
    memcpy(block, "123456789", 10);
    block = static_cast<char*>(tgMemory::resize(block, 100000));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "123456789");  // contents up to the smaller size stay
    EXPECT_EQ(tgMemory::resize(block, 0), nullptr);  // released, no error

    void* other = tgMemory::get(24);
    ASSERT_NE(other, nullptr);
    tgMemory::free(other);
}

// The test hook fails every request of exactly this many bytes.
constexpr size_t failingSize = 777777;
constexpr size_t hugeSize = 5ull << 30;  // beyond 32 bits
bool failSelected(size_t size)
{
    return size == failingSize || size == hugeSize;
}

struct HookScope {
    HookScope()
    {
        tgMemory::setFailHook(failSelected);
        tgMemoryInfo::setLibMemoryFunc([]() -> tgUInt8 { return 5 * MiB; });
    }
    ~HookScope()
    {
        tgMemory::setFailHook(nullptr);
        tgMemoryInfo::setLibMemoryFunc(nullptr);
    }
};

void expectCompleteError(const tgMemoryError& e, tgBaseMsgIds id, size_t size)
{
    std::string msg = text(e.getMsg());
    EXPECT_MSG(e, id);
    EXPECT_EQ(e.getAllocSize(), size);
    std::string head = std::string(id == tgcMemoryAllocFailed ? "A memory allocation for " : "A memory resize for ") +
                       std::to_string(size) + " bytes failed.\n The process heap is ";
    EXPECT_EQ(msg.rfind(head, 0), 0u) << msg;
    EXPECT_NE(msg.find("MB, and Tesselgrid is using 5MB.\n The available system memory is "), std::string::npos)
        << msg;
    EXPECT_EQ(e.getTGVMSize(), 5 * MiB);
    EXPECT_EQ(e.getLimitMem(), tgMemoryInfo::getLimit());
    std::string physical = "physical system memory is " + std::to_string(e.getPhysicalMem() / MiB) + "MB. ";
    EXPECT_NE(msg.find(physical), std::string::npos) << msg;
    if (e.isUnlimited()) {
        EXPECT_EQ(msg.substr(msg.size() - 6), "MB. \n.") << msg;
    } else {
        std::string limitLine = "The virtual memory limit is " + std::to_string(e.getLimitMem() / MiB) + "MB.\n.";
        EXPECT_EQ(msg.substr(msg.size() - limitLine.size()), limitLine) << msg;
    }
}

TEST(tgMemory, FailureGivesCompleteMemoryErrors)
{
    HookScope hooks;
    tgMemoryErrorFactory::init();
    EXPECT_TRUE(tgMemoryErrorFactory::hasBuffer());

    try {
        tgMemory::get(failingSize);
        FAIL() << "expected a memory error";
    } catch (const tgMemoryError& e) {
        expectCompleteError(e, tgcMemoryAllocFailed, failingSize);
        EXPECT_EQ(e.getMsg().getSize(), 4096u);
    }
    EXPECT_FALSE(tgMemoryErrorFactory::hasBuffer());  // the reserve went back to the heap

    // A failed resize leaves the caller's block valid and untouched.
    char* block = static_cast<char*>(tgMemory::get(16));
    memcpy(block, "keep me", 8);
    try {
        block = static_cast<char*>(tgMemory::resize(block, failingSize));
        FAIL() << "expected a memory error";
    } catch (const tgMemoryError& e) {
        expectCompleteError(e, tgcMemoryResizeFailed, failingSize);
    }
    EXPECT_STREQ(block, "keep me");
    tgMemory::free(block);

    // Later failures, without a reserve, are still complete; requests of 4 GiB
    // and more are reported in full. Caught as any base exception.
    try {
        tgMemory::get(hugeSize);
        FAIL() << "expected a memory error";
    } catch (const tgException& e) {
        const tgMemoryError* memoryError = dynamic_cast<const tgMemoryError*>(&e);
        ASSERT_NE(memoryError, nullptr);
        expectCompleteError(*memoryError, tgcMemoryAllocFailed, hugeSize);
    }
    EXPECT_FALSE(tgMemoryErrorFactory::hasBuffer());  // never made again
}

// The figures need the session; when they cannot be gathered the report is
// the standard out-of-memory exception instead of another error.
TEST(tgMemory, FailureInsideTheFiguresBecomesBadAlloc)
{
    HookScope hooks;
    tgMemoryErrorFactory::init();
    tgMemoryInfo::setLibMemoryFunc([]() -> tgUInt8 { throw tgError(tgcNotInitialized); });
    EXPECT_THROW(tgMemory::get(failingSize), std::bad_alloc);
    // The path stays usable afterwards.
    tgMemoryInfo::setLibMemoryFunc([]() -> tgUInt8 { return 5 * MiB; });
    EXPECT_THROW_MSG(tgMemory::get(failingSize), tgcMemoryAllocFailed);
}

// Before the base start-up there is no prepared error and no reserve; a
// failure is still reported as a memory error.
TEST(tgMemory, FailureBeforeStartUp)
{
    HookScope hooks;
    try {
        tgMemory::resize(nullptr, failingSize);
        FAIL() << "expected a memory error";
    } catch (const tgMemoryError& e) {
        expectCompleteError(e, tgcMemoryResizeFailed, failingSize);
    }
}

TEST(tgMemoryInfo, Figures)
{
    tgUInt8 available = 1;
    tgUInt8 physical = 1;
    tgMemoryInfo::getOSMemory(available, physical);
    long page = sysconf(_SC_PAGESIZE);
    EXPECT_GT(physical, 0u);
    EXPECT_LE(available, physical);
    EXPECT_EQ(physical % page, 0u);
    EXPECT_EQ(available % page, 0u);

    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    EXPECT_EQ(tgMemoryInfo::getLimit(), static_cast<tgUInt8>(limit.rlim_cur));

    void* grow = tgMemory::get(64);
    EXPECT_GE(tgMemoryInfo::getSbrk(), tgMemoryInfo::startSbrk);
    tgMemory::free(grow);
}

// ---------------------------------------------------------------------------
// A real exhaustion: the address space of a child process is limited to what
// it uses plus 256 MiB, then 512 MiB are requested. The child is this test
// program started again with only ExhaustionChild selected: under
// AddressSanitizer the limit can only be lowered after the sanitizer has set
// up its shadow memory, and its allocator must return null instead of ending
// the process (allocator_may_return_null, which must be set at start).

const char* const childVariable = "TG_MEMORY_EXHAUSTION_CHILD";
constexpr tgUInt8 headroom = 256 * MiB;

tgUInt8 addressSpaceInUse()
{
    FILE* statm = fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm) {
        if (fscanf(statm, "%llu", &pages) != 1) {
            pages = 0;
        }
        fclose(statm);
    }
    return pages * static_cast<tgUInt8>(sysconf(_SC_PAGESIZE));
}

void expectLimitError(const tgMemoryError& e, tgBaseMsgIds id, size_t request, tgUInt8 limit)
{
    std::string msg = text(e.getMsg());
    EXPECT_MSG(e, id);
    EXPECT_EQ(msg.rfind(id == tgcMemoryAllocFailed ? "A memory allocation for " : "A memory resize for ", 0), 0u)
        << msg;
    EXPECT_EQ(e.getAllocSize(), request);
    EXPECT_EQ(e.getLimitMem(), limit);
    EXPECT_EQ(e.getTGVMSize(), 7 * MiB);
    if (limit <= e.getPhysicalMem()) {
        EXPECT_FALSE(e.isUnlimited());
        std::string limitLine = "The virtual memory limit is " + std::to_string(limit / MiB) + "MB.\n.";
        ASSERT_GE(msg.size(), limitLine.size());
        EXPECT_EQ(msg.substr(msg.size() - limitLine.size()), limitLine) << msg;
    } else {
        // Under AddressSanitizer the shadow memory alone exceeds the
        // physical memory, so the limit counts as unlimited.
        EXPECT_TRUE(e.isUnlimited());
        EXPECT_EQ(msg.substr(msg.size() - 2), "\n.") << msg;
    }
}

TEST(tgMemory, ExhaustionChild)
{
    if (!getenv(childVariable)) {
        GTEST_SKIP() << "runs only as the child of tgMemory.ExhaustionUnderAddressSpaceLimit";
    }
    tgMemoryInfo::setLibMemoryFunc([]() -> tgUInt8 { return 7 * MiB; });
    tgMemoryErrorFactory::init();

    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    tgUInt8 wanted = (addressSpaceInUse() + headroom + MiB - 1) / MiB * MiB;
    ASSERT_TRUE(limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) << "hard limit too low";
    limit.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    ASSERT_EQ(tgMemoryInfo::getLimit(), wanted);

    const size_t request = 2 * headroom;
    for (int attempt = 1; attempt <= 2; attempt++) {  // the second failure has no reserve left
        try {
            void* block = tgMemory::get(request);
            tgMemory::free(block);
            FAIL() << "allocation " << attempt << " beyond the limit succeeded";
        } catch (const tgMemoryError& e) {
            expectLimitError(e, tgcMemoryAllocFailed, request, wanted);
            printf("failure %d: %s\n", attempt, static_cast<const char*>(e.getMsg()));
        }
        EXPECT_FALSE(tgMemoryErrorFactory::hasBuffer());
    }
    char* block = static_cast<char*>(tgMemory::get(32));
    strcpy(block, "still here");
    try {
        block = static_cast<char*>(tgMemory::resize(block, request));
        FAIL() << "resize beyond the limit succeeded";
    } catch (const tgMemoryError& e) {
        expectLimitError(e, tgcMemoryResizeFailed, request, wanted);
    }
    EXPECT_STREQ(block, "still here");
    tgMemory::free(block);
    printf("exhaustion child completed\n");
}

TEST(tgMemory, ExhaustionUnderAddressSpaceLimit)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> env;
        for (char** e = environ; *e; e++) {
            if (strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && strncmp(*e, childVariable, strlen(childVariable)) != 0) {
                env.push_back(*e);
            }
        }
        env.push_back(std::string(childVariable) + "=1");
        env.push_back("ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0");
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        char filter[] = "--gtest_filter=tgMemory.ExhaustionChild";
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter, nullptr};
        execve(self, argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("exhaustion child completed"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
