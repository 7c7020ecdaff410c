// pathological_native FILE: parses the whole content of FILE as one description and prints one
// line "outcome seconds rss_before_kb rss_peak_kb" (outcome is "ok" or the error code), for
// bench/pathological.py, which runs it once per case in a fresh process so the peak resident
// size belongs to that case alone.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "brindle/brindle.hpp"

namespace {

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    const auto start = std::chrono::steady_clock::now();
    const auto result = brindle::parse_hgvs(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string outcome = result ? std::string("ok") : std::string(result.error().code);
    std::printf("%s %.6f %ld %ld\n", outcome.c_str(), seconds, before, peak_rss_kb());
    return 0;
}
