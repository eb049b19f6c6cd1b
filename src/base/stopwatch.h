// The stopwatch behind get_calctime/set_calctime and get_realtime/
// set_realtime: a CPU clock (user time of the process) and a wall clock,
// started together at start-up and restarted separately.
#pragma once

#include <sys/time.h>
#include <sys/times.h>

/*
 * A reading records the stop values and measures from the last start; the
 * start values stay until that clock is restarted. The two clocks are
 * independent.
 */
struct STOPWATCH {
    struct timeval start_time = {};  // time of day at the last wall start
    struct timeval stop_time = {};   // time of day at the last wall reading
    struct tms start_times = {};     // process times at the last CPU start
    struct tms stop_times = {};      // process times at the last CPU reading

    void start_cpu();
    void stop_cpu();
    void start_wall();
    void stop_wall();
    // User time since the last CPU start, one clock tick counted as 1/100 s.
    double cpu_seconds();
    // Seconds of the time of day since the last wall start.
    double wall_seconds();

    // The arithmetic of the readings, on recorded values.
    double elapsed_cpu() const;
    double elapsed_wall() const;
};

// The global stopwatch, created by the start-up and deleted at the end.
extern STOPWATCH* stopwatch;

double stopwatch_cpu_seconds();
void stopwatch_restart_cpu();
double stopwatch_wall_seconds();
void stopwatch_restart_wall();
