// pathological_native FILE: parses the whole content of FILE as one description and prints one
// line "outcome seconds rss_before_kb rss_peak_kb stack_kb" (outcome is "ok" or the error code),
// for bench/pathological.py, which runs it once per case in a fresh process so the peak resident
// size belongs to that case alone.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "brindle/brindle.hpp"

namespace {

// The high-water mark of this process image. Not ru_maxrss: on Linux that keeps the peak of the
// process before exec, which is the peak of whoever forked us.
long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Processor time, not wall clock: the figure should not depend on what else the machine runs.
double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The stack the parse uses, by painting: fill an area below main's frame with a pattern, parse,
// then count how far down the pattern was overwritten. Exact to a few hundred bytes (the frames
// of the two helpers), and capped at the painted size.
constexpr std::size_t painted_size = 160 * 1024;
constexpr unsigned char paint = 0xA5;
std::uintptr_t painted_low = 0;

[[gnu::noinline]] void paint_stack() {
    volatile unsigned char area[painted_size];
    for (std::size_t i = 0; i < painted_size; ++i) area[i] = paint;
    painted_low = reinterpret_cast<std::uintptr_t>(&area[0]);
}

[[gnu::noinline]] std::size_t stack_used() {
    const auto* area = reinterpret_cast<const volatile unsigned char*>(painted_low);
    std::size_t untouched = 0;
    while (untouched < painted_size && area[untouched] == paint) ++untouched;
    return painted_size - untouched;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pathological_native FILE\n");
        return 2;
    }
    // Read into a string of exactly the file's size: growing it as it is read would leave up to
    // twice the input allocated and count the reading in the parse's peak.
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "pathological_native: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        std::fprintf(stderr, "pathological_native: cannot read %s\n", argv[1]);
        return 2;
    }
    const long before = peak_rss_kb();
    paint_stack();
    const double start = cpu_seconds();
    const auto result = brindle::parse_hgvs(text);
    const double seconds = cpu_seconds() - start;
    const std::size_t stack = stack_used();
    const std::string outcome = result ? std::string("ok") : std::string(result.error().code);
    std::printf("%s %.6f %ld %ld %.1f\n", outcome.c_str(), seconds, before, peak_rss_kb(),
                static_cast<double>(stack) / 1024);
    return 0;
}
