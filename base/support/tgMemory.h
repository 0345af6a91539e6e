// Raw memory of the libraries: every buffer, array, text and page is obtained,
// resized and released here, so that an exhausted heap always becomes a
// tgMemoryError carrying the process and system figures of that moment.
#pragma once

#include <cstddef>

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMemoryError;

class tgMemory {
public:
    // A new block of at least size bytes (not initialised); null for 0.
    static void* get(size_t size);
    // realloc semantics: null block behaves as get, size 0 frees and returns
    // null. On failure the old block stays valid and tgMemoryError 65 is thrown.
    static void* resize(void* block, size_t size);
    // Null is allowed.
    static void free(void* block);

    // Test hook: when set, an allocation or resize of a non-zero size for
    // which the function returns true fails as if the heap were exhausted.
    typedef bool (*FailHook)(size_t size);
    static void setFailHook(FailHook hook);
};

// Process and system memory figures reported with a memory error.
class tgMemoryInfo {
public:
    // End of the process heap recorded when the base library was loaded.
    static tgUInt8 startSbrk;

    static tgUInt8 getSbrk();
    // Soft address-space limit, or 4294967295 when it cannot be read.
    static tgUInt8 getLimit();
    // Free and total system memory in bytes (0 when unknown).
    static void getOSMemory(tgUInt8& available, tgUInt8& physical);

    // Memory in use by the open databases and the session. The session code
    // installs the function that computes it; it may throw (for example when
    // the base library is not started). Without one the figure is 0.
    typedef tgUInt8 (*LibMemoryFunc)();
    static void setLibMemoryFunc(LibMemoryFunc func);
    static tgUInt8 getLibMemory();
};

// The emergency reserve and the prepared memory error.
class tgMemoryErrorFactory {
public:
    // Size of the reserve block given back to the heap on the first failure.
    static constexpr size_t reserveSize = 16384;

    // Makes the prepared error and the reserve (once; later calls do nothing
    // more than make a missing prepared error).
    static void init();
    // Gives the reserve back to the heap.
    static void releaseBuffer();
    // True while the reserve block is held.
    static bool hasBuffer();
    // For a failed request of size bytes (msgId 64 allocation, 65 resize):
    // gives the reserve back, fills the prepared error (unless a reserve was
    // made anew meanwhile) and returns a copy of it, made under the reserve's
    // guard, for the caller to throw. Throws std::bad_alloc when the figures
    // cannot be gathered or a failure happens while the error is built.
    static tgMemoryError get(unsigned int msgId, size_t size);

    // The reserve's guard. Until the lock system installs a lock of resource
    // type 4 through setLockHooks, a small spin lock is used; the failure
    // path must not allocate, so the guard never does.
    typedef void (*LockFunc)(void* context);
    static void setLockHooks(LockFunc lock, LockFunc unlock, void* context);
};

// Called once by the base start-up: the reserve and the prepared error.
// (The start-up makes the mapped windows' memory buffer right after.)
void tgInitBaseMemory();

}  // namespace Tesselgrid_4
