// A 1 GiB synthetic stream written and read back through mapped windows:
// plainly and as compressed frames at zlib levels 1 and 6, beside the same
// bytes moved with plain write/read calls and copied by tgFile::copyFile;
// the copy is also measured beside copy_file_range and one fsync of the
// same file (xAnchor).
// Files go to a fresh directory under /tmp that is removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tgBenchAnchor.h"
#include "tgFile.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt8 streamSize = 1ull << 30;
constexpr tgUInt8 sliceSize = 1 << 16;

// The scratch directory, removed with its files when the program ends.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        char templ[] = "/tmp/tgLongMapFileBench.XXXXXX";
        if (mkdtemp(templ)) path = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
} scratch;

// Database-like content: ascending 32-bit indexes, small counts and a few
// bytes of noise, compressible but not trivially.
const std::vector<unsigned char>& slice(tgUInt8 n) {
    static std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(sliceSize);
        tgUInt4 seed = 12345;
        for (tgUInt8 i = 0; i + 16 <= sliceSize; i += 16) {
            seed = seed * 1103515245 + 12345;
            tgUInt4 words[4] = {static_cast<tgUInt4>(i / 16), seed >> 28, seed >> 16, 0xFFFFFFFF};
            std::memcpy(&b[i], words, 16);
        }
        return b;
    }();
    bytes[0] = static_cast<unsigned char>(n);  // no two slices alike
    return bytes;
}

std::string streamPath(int level) { return scratch.file("stream" + std::to_string(level)); }

void report(benchmark::State& state, tgUInt8 fileBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * streamSize));
    state.counters["fileMiB"] = static_cast<double>(fileBytes) / 1048576.0;
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peakRSSMiB"] = ru.ru_maxrss / 1024.0;
}

void BM_WindowWrite(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    tgUInt8 fileBytes = 0;
    for (auto _ : state) {
        tgLongMapFile file(tgString(streamPath(level).c_str()));
        file.open('w');
        // A plain writer sizes the file ahead, as the database writer does.
        if (level == 0) file.setSize(streamSize);
        {
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window, level, 0);
            if (level == 0) {
                for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n) loc.writeBytes(slice(n).data(), sliceSize);
            } else {
                tgLongMapOutputZBuffer buffer(loc, streamSize);
                tgLongMapWindow inner(buffer);
                tgLongMapMemoryLoc in(&inner, level, 0);
                for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n) in.writeBytes(slice(n).data(), sliceSize);
                inner.unmap();
            }
            fileBytes = loc.offset;
            window.unmap();
        }
        file.setSize(fileBytes);
        file.close();
    }
    report(state, fileBytes);
}

template <class FileType>
void readStream(benchmark::State& state, int level) {
    std::vector<unsigned char> into(sliceSize);
    tgUInt8 sum = 0;
    for (auto _ : state) {
        FileType file(tgString(streamPath(level).c_str()));
        file.open('r');
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, level, 0);
        if (level == 0) {
            for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n) {
                loc.readBytes(into.data(), sliceSize);
                sum += into[sliceSize - 1];
            }
        } else {
            tgLongMapInputZBuffer buffer(loc);
            tgLongMapWindow inner(buffer);
            tgLongMapMemoryLoc in(&inner, level, 0);
            for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n) {
                in.readBytes(into.data(), sliceSize);
                sum += into[sliceSize - 1];
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    report(state, tgFile(tgString(streamPath(level).c_str())).getSize());
}

void BM_WindowRead(benchmark::State& state) { readStream<tgLongMapFile>(state, static_cast<int>(state.range(0))); }

void BM_BufferedWindowRead(benchmark::State& state) {
    readStream<tgLongMapBufferedReadFile>(state, static_cast<int>(state.range(0)));
}

// The same bytes with plain write and read calls of the same slice size.
void BM_PlainWriteRead(benchmark::State& state) {
    std::string path = scratch.file("plain");
    std::vector<unsigned char> into(sliceSize);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
        for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n)
            if (::write(fd, slice(n).data(), sliceSize) != static_cast<ssize_t>(sliceSize)) state.SkipWithError("write");
        ::lseek(fd, 0, SEEK_SET);
        for (tgUInt8 n = 0; n < streamSize / sliceSize; ++n)
            if (::read(fd, into.data(), sliceSize) != static_cast<ssize_t>(sliceSize)) state.SkipWithError("read");
        ::close(fd);
    }
    report(state, streamSize);
}

void BM_CopyFile(benchmark::State& state) {
    for (auto _ : state) tgFile::copyFile(tgString(streamPath(0).c_str()), tgString(scratch.file("copy").c_str()));
    std::filesystem::remove(scratch.file("copy"));
    report(state, streamSize);
}

// The plain stream, written with write calls when no earlier benchmark of
// the run left it.
void ensurePlainStream(benchmark::State& state) {
    std::error_code ec;
    if (std::filesystem::file_size(streamPath(0), ec) == streamSize && !ec) return;
    int fd = ::open(streamPath(0).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    for (tgUInt8 n = 0; fd >= 0 && n < streamSize / sliceSize; ++n)
        if (::write(fd, slice(n).data(), sliceSize) != static_cast<ssize_t>(sliceSize)) state.SkipWithError("write");
    if (fd < 0) state.SkipWithError("open");
    else ::close(fd);
}

// copy_file_range to the end, then one fsync.
void copyFileRange(benchmark::State& state, const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ssize_t got = 1;
    while (in >= 0 && out >= 0 && got > 0) got = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (in < 0 || out < 0 || got < 0 || ::fsync(out) != 0) state.SkipWithError("copy_file_range");
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
}

void BM_CopyFileVsCopyFileRange(benchmark::State& state) {
    ensurePlainStream(state);
    const std::string from = streamPath(0), to = scratch.file("copy"), plainTo = scratch.file("plaincopy");
    tgBench::Anchored anchored(state);
    for (auto _ : state)
        anchored.run([&] { tgFile::copyFile(tgString(from.c_str()), tgString(to.c_str())); },
                     [&] { copyFileRange(state, from, plainTo); });
    std::filesystem::remove(to);
    std::filesystem::remove(plainTo);
    report(state, streamSize);
}

}  // namespace

BENCHMARK(BM_WindowWrite)->Arg(0)->Arg(1)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowRead)->Arg(0)->Arg(1)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BufferedWindowRead)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFileVsCopyFileRange)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
