// Figures beside their floors: a benchmark times its own work with
// TimeWork, measures the floor (the least the same job can cost, such as
// reading the bytes raw) with MedianMilliseconds in the same run, and
// ReportBesideFloor prints both with their ratio and the goal as counters.
#ifndef KALDO_BENCH_BENCH_FLOOR_H
#define KALDO_BENCH_BENCH_FLOOR_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Milliseconds that work() takes, the median of `runs` runs.
template <typename Work> double MedianMilliseconds(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The work's times of one benchmark's iterations, for their median.
struct WorkTimes {
    std::vector<double> ms;
    double Median() {
        if (ms.empty()) {
            return 0;
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
};

// Runs work() once and adds its time to times.
template <typename Work> void TimeWork(WorkTimes& times, Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.ms.push_back(took.count());
}

// The median work time beside the floor: "ms", "floor_ms", "x_floor" and the
// goal as a ratio ("goal_x", 0 when the goal is not a ratio).
inline void ReportBesideFloor(benchmark::State& state, WorkTimes& times, double floorMs,
                              double goalRatio) {
    double ms = times.Median();
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = floorMs > 0 ? ms / floorMs : 0;
    state.counters["goal_x"] = goalRatio;
}

#endif
