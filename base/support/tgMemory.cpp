#include "tgMemory.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <sched.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "tgMemoryError.h"

namespace Tesselgrid_4 {

namespace {

std::atomic<tgMemory::FailHook> failHook{nullptr};
std::atomic<tgMemoryInfo::LibMemoryFunc> libMemoryFunc{nullptr};

// The reserve, the prepared error and their guard. Plain data with constant
// initialisation, so they are ready before any static constructor runs.
void* reserveBlock = nullptr;
tgMemoryError* preparedError = nullptr;

std::atomic_flag spinLock = ATOMIC_FLAG_INIT;
tgMemoryErrorFactory::LockFunc lockHook = nullptr;
tgMemoryErrorFactory::LockFunc unlockHook = nullptr;
void* lockContext = nullptr;

// Set while this thread builds a memory error: a failure inside (the copy of
// the text, for example) must not wait for the guard this thread holds.
thread_local bool inFailurePath = false;

class ReserveGuard {
public:
    ReserveGuard() : unlockFunc(unlockHook), context(lockContext)
    {
        if (unlockFunc) {
            lockHook(context);
        } else {
            while (spinLock.test_and_set(std::memory_order_acquire)) {
                sched_yield();
            }
        }
    }
    ~ReserveGuard()
    {
        if (unlockFunc) {
            unlockFunc(context);
        } else {
            spinLock.clear(std::memory_order_release);
        }
    }
    ReserveGuard(const ReserveGuard&) = delete;
    ReserveGuard& operator=(const ReserveGuard&) = delete;

private:
    tgMemoryErrorFactory::LockFunc unlockFunc;
    void* context;
};

bool injectedFailure(size_t size)
{
    tgMemory::FailHook hook = failHook.load(std::memory_order_relaxed);
    return hook && hook(size);
}

// malloc and realloc leave errno alone when they succeed, but that is not
// promised; the exceptions that report errno allocate before reading it.
void* allocate(void* block, size_t size)
{
    if (injectedFailure(size)) {
        return nullptr;
    }
    int savedErrno = errno;
    void* result = block ? ::realloc(block, size) : ::malloc(size);
    if (result) {
        errno = savedErrno;
    }
    return result;
}

}  // namespace

// ------------------------------------------------------------------ tgMemory

void* tgMemory::get(size_t size)
{
    if (size == 0) {
        return nullptr;
    }
    void* block = allocate(nullptr, size);
    if (!block) {
        throw tgMemoryErrorFactory::get(tgcMemoryAllocFailed, size);
    }
    return block;
}

void* tgMemory::resize(void* block, size_t size)
{
    if (size == 0) {
        ::free(block);
        return nullptr;
    }
    void* moved = allocate(block, size);
    if (!moved) {
        throw tgMemoryErrorFactory::get(tgcMemoryResizeFailed, size);  // block stays valid
    }
    return moved;
}

void tgMemory::free(void* block)
{
    ::free(block);
}

void tgMemory::setFailHook(FailHook hook)
{
    failHook.store(hook, std::memory_order_relaxed);
}

// -------------------------------------------------------------- tgMemoryInfo

tgUInt8 tgMemoryInfo::startSbrk = reinterpret_cast<tgUInt8>(::sbrk(0));

tgUInt8 tgMemoryInfo::getSbrk()
{
    return reinterpret_cast<tgUInt8>(::sbrk(0));
}

tgUInt8 tgMemoryInfo::getLimit()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        return 4294967295ull;
    }
    return static_cast<tgUInt8>(limit.rlim_cur);
}

void tgMemoryInfo::getOSMemory(tgUInt8& available, tgUInt8& physical)
{
    available = 0;
    physical = 0;
    struct sysinfo info;
    if (sysinfo(&info) != 0) {
        return;
    }
    long pageSize = sysconf(_SC_PAGESIZE);
    tgUInt8 page = pageSize > 0 ? static_cast<tgUInt8>(pageSize) : 4096;
    tgUInt8 unit = info.mem_unit ? info.mem_unit : 1;
    // Counts are in memory units; the figures are whole pages in bytes.
    available = static_cast<tgUInt8>(info.freeram) * unit / page * page;
    physical = static_cast<tgUInt8>(info.totalram) * unit / page * page;
}

void tgMemoryInfo::setLibMemoryFunc(LibMemoryFunc func)
{
    libMemoryFunc.store(func, std::memory_order_relaxed);
}

tgUInt8 tgMemoryInfo::getLibMemory()
{
    LibMemoryFunc func = libMemoryFunc.load(std::memory_order_relaxed);
    return func ? func() : 0;
}

// ------------------------------------------------------ tgMemoryErrorFactory

void tgMemoryErrorFactory::init()
{
    static std::atomic<bool> done{false};
    if (done.exchange(true)) {
        return;  // the reserve is made once; after a failure it stays released
    }
    tgMemoryError* error = new tgMemoryError();  // allocates: outside the guard
    {
        ReserveGuard guard;
        if (!preparedError) {
            preparedError = error;
            error = nullptr;
        }
        if (!reserveBlock) {
            reserveBlock = ::malloc(reserveSize);
        }
    }
    delete error;
}

void tgMemoryErrorFactory::releaseBuffer()
{
    ReserveGuard guard;
    ::free(reserveBlock);
    reserveBlock = nullptr;
}

bool tgMemoryErrorFactory::hasBuffer()
{
    ReserveGuard guard;
    return reserveBlock != nullptr;
}

tgMemoryError tgMemoryErrorFactory::get(unsigned int msgId, size_t size)
{
    if (inFailurePath) {
        // A failure while this thread builds a memory error (the copy of the
        // text, for example) must not wait for the guard it holds.
        throw std::bad_alloc();
    }
    struct FailureScope {
        FailureScope() { inFailurePath = true; }
        ~FailureScope() { inFailurePath = false; }
    } scope;

    releaseBuffer();
    ReserveGuard guard;
    if (!preparedError) {
        // A failure before the base start-up: there is no reserve, but a
        // small block is usually still available for the report.
        preparedError = new (std::nothrow) tgMemoryError();
        if (!preparedError) {
            throw std::bad_alloc();
        }
    }
    if (!reserveBlock) {
        preparedError->setValues(msgId, size);
    }
    // Copied under the guard; a thrown result is built directly in the
    // exception object, whose memory comes from the exception runtime. The
    // text copy uses the room the released reserve made.
    return tgMemoryError(*preparedError);
}

void tgMemoryErrorFactory::setLockHooks(LockFunc lock, LockFunc unlock, void* context)
{
    // Installed once, at start-up, before any other thread allocates.
    lockHook = lock;
    unlockHook = unlock;
    lockContext = context;
}

void tgInitBaseMemory()
{
    tgMemoryErrorFactory::init();
}

}  // namespace Tesselgrid_4
