// pathological_native FILE: parses the whole content of FILE as one description and prints one
// line "outcome seconds rss_before_kb rss_peak_kb" (outcome is "ok" or the error code), for
// bench/pathological.py, which runs it once per case in a fresh process so the peak resident
// size belongs to that case alone.

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pathological_native FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pathological_native: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const long before = peak_rss_kb();
    const double start = cpu_seconds();
    const auto result = brindle::parse_hgvs(text);
    const double seconds = cpu_seconds() - start;
    const std::string outcome = result ? std::string("ok") : std::string(result.error().code);
    std::printf("%s %.6f %ld %ld\n", outcome.c_str(), seconds, before, peak_rss_kb());
    return 0;
}
