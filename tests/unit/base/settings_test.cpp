/*
 * Checks the start values and setters of the precision for real numbers, and a stopwatch for
 * processor and wall time, first with readings set by hand and then with real ones.
 */
#include <gtest/gtest.h>

#include "base/real_settings.h"
#include "base/stopwatch.h"

TEST(RealSettings, StartValuesAndUncheckedSetters) {
    EXPECT_EQ(get_real_precision(), 8);
    EXPECT_EQ(get_real_out_precision(), -1);
    set_real_precision(12);
    set_real_out_precision(3);
    EXPECT_EQ(get_real_precision(), 12);
    EXPECT_EQ(get_real_out_precision(), 3);
    // The settings outlast the test, so the start values are put back.
    set_real_precision(8);
    set_real_out_precision(-1);
}

TEST(Stopwatch, ArithmeticOfReadings) {
    STOPWATCH watch;
    watch.start_times.tms_utime = 100;
    watch.stop_times.tms_utime = 350;
    watch.stop_times.tms_stime = 999;  // system time does not count
    // 350 - 100 = 250 ticks, at 100 a second.
    EXPECT_DOUBLE_EQ(watch.elapsed_cpu(), 2.5);
    watch.start_time = {10, 500000};
    watch.stop_time = {12, 0};
    // 12.0 - 10.5 seconds; the microseconds alone would give a negative difference.
    EXPECT_DOUBLE_EQ(watch.elapsed_wall(), 1.5);
}

TEST(Stopwatch, ReadingsMeasureFromTheSameStart) {
    STOPWATCH watch;
    watch.start_cpu();
    watch.start_wall();
    double cpu1 = watch.cpu_seconds();
    double wall1 = watch.wall_seconds();
    // Volatile keeps the compiler from dropping the loop.
    volatile double sink = 0;
    for (int i = 0; i < 2000000; i++) sink = sink + i;
    EXPECT_GE(watch.cpu_seconds(), cpu1);
    EXPECT_GE(watch.wall_seconds(), wall1);
    EXPECT_GE(wall1, 0.0);
    EXPECT_GE(cpu1, 0.0);
}
