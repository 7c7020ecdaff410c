// Prints the fuzz inputs under 100 bytes that take parse_hgvs longest, against the median
// time of everyday descriptions. Each time is the best of several rounds of many calls, so
// noise from other processes mostly falls away.
//   latency_report [ROUNDS] DIRECTORY...     (e.g. fuzz/corpus/* build/fuzz-corpus/*)

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "brindle/brindle.hpp"

namespace {

// The limit is exclusive: a file of 99 bytes is measured, one of 100 is skipped. The messages
// print the same constant.
constexpr std::size_t short_input = 100;
// One clock reading pair covers this many parses, which spreads the cost of reading the clock
// thinly over them.
constexpr int calls_per_round = 200;

constexpr std::string_view everyday[] = {
    "NM_004006.2:c.4375C>T",           "NC_000023.10:g.33038255C>A",   "NM_004006.2:c.357+1G>A",
    "NP_003997.1:p.(Arg12Cys)",        "NM_004006.2:c.4375_4379del",   "NM_004006.2:c.4375dup",
    "NC_000001.11:g.1234_2345del",     "NM_004006.2:c.5657_5660delinsTG", "NP_003997.1:p.Trp24Ter",
    "NM_004006.2:c.-14G>C",            "NM_004006.2:c.*32A>G",          "NP_003997.1:p.Arg97fs",
};

// Times each round as a whole, divides by the calls in it and keeps the lowest average: rounds of
// 60,000 and 50,000 ns give 300 and 250, so 250 is returned. Needs at least one round, otherwise
// the starting 1e300 comes back.
double nanoseconds_per_parse(std::string_view text, int rounds) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls_per_round; ++i) {
            auto result = brindle::parse_hgvs(text);
            asm volatile("" : : "g"(&result) : "memory");  // keep the call
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls_per_round);
    }
    return best;
}

// Keeps each input on one line of the report: a newline comes out as \x0a. A backslash is copied
// as it is, so the result is for reading, not for turning back into bytes.
std::string printable(std::string_view text) {
    std::string out;
    // Unsigned, because a negative char would be sign-extended in the call to snprintf and 0xe3
    // would print as ffffffe3.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    int rounds = 5;
    // A first argument that is not a directory is taken as the round count.
    if (argc > 1 && !std::filesystem::is_directory(argv[1])) {
        rounds = std::atoi(argv[1]);
        first = 2;
    }
    // Keyed by content, so the same bytes saved in several files are timed and listed once.
    std::set<std::string> inputs;
    for (int i = first; i < argc; ++i) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            // The type test comes first so that file_size is not asked of a directory, for which
            // it throws.
            if (!entry.is_regular_file() || entry.file_size() >= short_input) continue;
            std::ifstream stream(entry.path(), std::ios::binary);
            inputs.emplace(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: latency_report [ROUNDS] DIRECTORY...  (no inputs under %zu bytes found)\n", short_input);
        return 2;
    }

    std::vector<double> everyday_times;
    for (const std::string_view text : everyday) everyday_times.push_back(nanoseconds_per_parse(text, rounds));
    // Only the middle element has to be in place, so no full sort: with 12 descriptions that is
    // index 6, the upper of the two middle times.
    std::nth_element(everyday_times.begin(), everyday_times.begin() + everyday_times.size() / 2, everyday_times.end());
    const double median = everyday_times[everyday_times.size() / 2];

    struct Timed {
        double nanoseconds;
        std::string text;
    };
    std::vector<Timed> timed;
    for (const std::string& text : inputs) timed.push_back({nanoseconds_per_parse(text, rounds), text});
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.nanoseconds > b.nanoseconds; });

    std::printf("%zu inputs under %zu bytes; median everyday description %.0f ns (target: none above 10x)\n",
                inputs.size(), short_input, median);
    std::printf("%10s %7s  %s\n", "ns", "x median", "input (outcome)");
    for (std::size_t i = 0; i < std::min<std::size_t>(timed.size(), 15); ++i) {
        // The timing discards its results, so the outcome is found by parsing again.
        const auto result = brindle::parse_hgvs(timed[i].text);
        const std::string outcome = result ? "parses" : std::string(result.error().code);
        // With a median of 250 ns, an input taking 2,500 ns shows as 10.0x. The ratio does not
        // affect the exit status.
        std::printf("%10.0f %7.1fx  %s (%s)\n", timed[i].nanoseconds, timed[i].nanoseconds / median,
                    printable(timed[i].text).c_str(), outcome.c_str());
    }
    return 0;
}
