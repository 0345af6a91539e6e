#include "tgMutex.h"

namespace Tesselgrid_4 {

// Out of line so that the lock interfaces have one home in the base library,
// shared by every lock-system plug-in.
tgMutexBase::~tgMutexBase() {}
tgMutex::~tgMutex() {}
tgSpinMutex::~tgSpinMutex() {}
tgRWLock::~tgRWLock() {}

}  // namespace Tesselgrid_4
