#include <gtest/gtest.h>

#include <unistd.h>

#include "tgSystemTime.h"
#include "tgTimer.h"

using namespace Tesselgrid_4;

TEST(tgTimerTest, MeasuresSleepingTimeWithinOneTick)
{
    const float tick = tgTimer::calcScale();
    EXPECT_FLOAT_EQ(tick, 1.0f / static_cast<float>(sysconf(_SC_CLK_TCK)));

    tgTimer timer;
    float start = timer.getElapsed();
    EXPECT_GE(start, 0.0f);

    // Wall-clock time: the process uses no processor time while asleep.
    tgSleep(2);
    float elapsed = timer.getElapsed();
    // A busy machine may wake the process late, never early: only the lower
    // bound is exact.
    EXPECT_GE(elapsed, 2.0f - tick);
    EXPECT_LT(elapsed, 10.0f);
    EXPECT_GE(timer.getElapsed(), elapsed);  // keeps running

    timer.reset();
    EXPECT_LT(timer.getElapsed(), elapsed);
}

TEST(tgTimerTest, SystemTimeHoldsLocalCalendarTime)
{
    tgSystemTime t;
    EXPECT_EQ(t.year, 0);
    EXPECT_EQ(t.month, 0);
    EXPECT_EQ(t.day, 0);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);

    t.getCurrentTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_LE(t.year, 9999);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_LE(t.second, 60);
}
