// Elapsed wall-clock time at the resolution of the system clock tick.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgTimer {
public:
    // Starts the timer.
    tgTimer();

    // Restarts the timer from now.
    void reset();
    // Seconds since construction or the last reset(); the timer keeps running.
    float getElapsed() const;

    // Length of one clock tick in seconds.
    static float calcScale();

private:
    // Clock ticks of elapsed real time at the start (times()).
    tgInt8 startCount;

    static float scale;
};

// Suspends the calling thread for the given number of whole seconds.
void tgSleep(unsigned int seconds);

}  // namespace Tesselgrid_4
