// A figure beside its anchor: every iteration times the measured work and
// the same work done plainly (a plain data structure, a plain system call),
// one after the other, so that both see the same state of a busy machine.
// The iteration time is the measured work alone (the benchmark must use
// UseManualTime); the counter "xAnchor" is the median over the iterations of
// measured time / anchor time, "anchorMs" the anchor's median time.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tgBench {

// Seconds taken by f().
template <class F>
double timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Collects the times of the measured work and of its anchor.
class Anchored {
public:
    explicit Anchored(benchmark::State& state) : state(state) {}
    ~Anchored() { report(); }
    Anchored(const Anchored&) = delete;
    Anchored& operator=(const Anchored&) = delete;

    // One iteration: the anchor, then the measured work.
    template <class Work, class Anchor>
    void run(Work&& work, Anchor&& anchor)
    {
        const double a = timed(anchor);
        add(timed(work), a);
    }

    // Times measured elsewhere.
    void add(double work, double anchor)
    {
        state.SetIterationTime(work);
        works.push_back(work);
        anchors.push_back(anchor);
        if (anchor > 0)
            ratios.push_back(work / anchor);
    }

private:
    void report()
    {
        state.counters["xAnchor"] = median(ratios);
        state.counters["anchorMs"] = median(anchors) * 1e3;
    }

    benchmark::State& state;
    std::vector<double> works, anchors, ratios;
};

// Memory a database frees stays with the process (no trimming of the heap,
// no separate mappings for large blocks), as the anchor's buffer stays in
// place: repeated reads then compare the work of reading, not the kernel's
// first touch of fresh pages, which a read in a new process pays once and
// whose share would otherwise follow the allocator's history. Called once,
// before anything is allocated for the databases.
inline void keepFreedMemory()
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
}

// The anchor of the file benchmarks: read() of a whole file into memory
// that is already in place (allocated and touched once, outside the
// timing), so the anchor is the system's copy of the bytes alone.
class FileReader {
public:
    explicit FileReader(const std::string& path) : path(path)
    {
        std::error_code ec;
        size = std::filesystem::file_size(path, ec);
        if (!ec)
            buffer.assign(size ? size : 1, 1);
    }
    // Seconds of one read; a read that fails marks the benchmark.
    double timedRead(benchmark::State& state)
    {
        return timed([&] {
            if (!read())
                state.SkipWithError("the plain read failed");
        });
    }
    // false when the file could not be read whole.
    bool read()
    {
        const int fd = ::open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t got = ::read(fd, buffer.data() + done, size - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        if (fd >= 0)
            ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        return fd >= 0 && done == size && !buffer.empty();
    }

private:
    std::string path;
    size_t size = 0;
    std::vector<char> buffer;
};

}  // namespace tgBench
