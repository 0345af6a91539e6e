// A mutex between processes: one System V semaphore with a single counter,
// identified by a numeric key the cooperating processes agree on. It starts
// free (1); acquiring takes it to 0. Operations carry SEM_UNDO, so the system
// gives a held semaphore back when its holder dies, and a semaphore left by a
// process that no longer exists is removed or reset by the next opener.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgSemaphore {
public:
    // Opens the semaphore of key, or creates it (readable and writable by
    // its owner only). Base error 135 when a stale one can be neither removed
    // nor reset, 136 when none can be opened or created.
    explicit tgSemaphore(tgUInt4 key);
    // Releases it; removes it when nobody waits, this process was the last to
    // use it and no other object of this process has it open. A set is only
    // ever removed while its remover holds it, so no two holders can exist.
    ~tgSemaphore();
    tgSemaphore(const tgSemaphore&) = delete;
    tgSemaphore& operator=(const tgSemaphore&) = delete;

    // 1 when the semaphore was taken; 0 otherwise (with noWait also when
    // another holder has it). When the set was removed under this object,
    // the set the key names now is opened (or made) and taken instead.
    int acquire(int noWait);
    // Gives back a semaphore this object holds; nothing otherwise.
    void release();

    tgUInt4 getKey() const { return key; }
    tgInt4 getSemId() const { return semId; }
    int isHeld() const { return held; }

private:
    // How often one acquire follows a removed set to the next one.
    static constexpr int maxReopens = 64;

    void open();

    tgUInt4 key;
    tgInt4 semId;
    tgInt4 held;
};

}  // namespace Tesselgrid_4
