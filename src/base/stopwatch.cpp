/*
 * A reading first stores a fresh stop value, then subtracts the start value from it. The free
 * functions dereference the global pointer unchecked, so it must be set before they are called.
 */
#include "base/stopwatch.h"

STOPWATCH* stopwatch = nullptr;

void STOPWATCH::start_cpu() { times(&start_times); }
void STOPWATCH::stop_cpu() { times(&stop_times); }
void STOPWATCH::start_wall() { gettimeofday(&start_time, nullptr); }
void STOPWATCH::stop_wall() { gettimeofday(&stop_time, nullptr); }

double STOPWATCH::elapsed_cpu() const {
    int ticks = static_cast<int>(stop_times.tms_utime - start_times.tms_utime);
    // 250 ticks give 250 * 10000 / 1000000 = 2.5 seconds.
    return static_cast<double>(ticks) * 10000.0 / 1000000.0;
}

double STOPWATCH::elapsed_wall() const {
    // The microsecond part may be negative and then borrows from the seconds: 1 s 900000 us to 3 s
    // 100000 us gives 2 - 0.8 = 1.2.
    return static_cast<double>(stop_time.tv_sec - start_time.tv_sec) +
           0.000001 * static_cast<double>(stop_time.tv_usec - start_time.tv_usec);
}

double STOPWATCH::cpu_seconds() {
    stop_cpu();
    return elapsed_cpu();
}

double STOPWATCH::wall_seconds() {
    stop_wall();
    return elapsed_wall();
}

double stopwatch_cpu_seconds() { return stopwatch->cpu_seconds(); }
void stopwatch_restart_cpu() { stopwatch->start_cpu(); }
double stopwatch_wall_seconds() { return stopwatch->wall_seconds(); }
void stopwatch_restart_wall() { stopwatch->start_wall(); }
