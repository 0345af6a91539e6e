#include "tgTimer.h"

#include <sys/times.h>
#include <unistd.h>

namespace Tesselgrid_4 {

namespace {

// Real time in clock ticks since an arbitrary moment; the processor times that
// times() also reports are of no interest here.
tgInt8 currentTicks()
{
    struct tms unused;
    return static_cast<tgInt8>(times(&unused));
}

}  // namespace

float tgTimer::scale = tgTimer::calcScale();

tgTimer::tgTimer()
{
    reset();
}

void tgTimer::reset()
{
    startCount = currentTicks();
}

float tgTimer::getElapsed() const
{
    return static_cast<float>(currentTicks() - startCount) * scale;
}

float tgTimer::calcScale()
{
    return 1.0f / static_cast<float>(sysconf(_SC_CLK_TCK));
}

void tgSleep(unsigned int seconds)
{
    // sleep() returns early with the remainder when a signal handler runs;
    // the caller asked for the whole time.
    while (seconds != 0) {
        seconds = sleep(seconds);
    }
}

}  // namespace Tesselgrid_4
