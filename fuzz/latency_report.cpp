// Prints the fuzz inputs under 100 bytes that take parse_hgvs longest, against the median
// time of everyday descriptions. Each time is the best of several rounds of many calls, so
// noise from other processes mostly falls away.
//   latency_report [ROUNDS] [--top N] [--search SECONDS] DIRECTORY...
//       (e.g. fuzz/corpus/* build/fuzz-corpus/*)
// --top N prints the N slowest (15 by default). --search SECONDS then looks for slower ones for
// that long: it changes the slowest texts found so far (a span of one copied over another,
// repeated or cut, a token of fuzz/hgvs.dict put in) and keeps each change that is slower, as a
// fuzzer keeps what is new; the texts it found are printed the same way.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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

// The tokens of a libFuzzer dictionary: one quoted text per line, with \\, \" and \xNN.
std::vector<std::string> dictionary_tokens(const char* path) {
    std::vector<std::string> tokens;
    std::ifstream stream(path);
    for (std::string line; std::getline(stream, line);) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                token += line[++i];
            }
        }
        if (!token.empty()) tokens.push_back(token);
    }
    return tokens;
}

struct Timed {
    double nanoseconds;
    std::string text;
};

void sort_slowest_first(std::vector<Timed>& timed) {
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.nanoseconds > b.nanoseconds; });
}

void print_slowest(const std::vector<Timed>& timed, std::size_t top, double median) {
    std::printf("%10s %7s  %s\n", "ns", "x median", "input (outcome)");
    for (std::size_t i = 0; i < std::min(timed.size(), top); ++i) {
        const auto result = brindle::parse_hgvs(timed[i].text);
        const std::string outcome = result ? "parses" : std::string(result.error().code);
        std::printf("%10.0f %7.1fx  %s (%s)\n", timed[i].nanoseconds, timed[i].nanoseconds / median,
                    printable(timed[i].text).c_str(), outcome.c_str());
    }
}

// One change of `text`, kept under 100 bytes.
std::string changed(std::string text, const std::vector<std::string>& tokens, std::mt19937& random) {
    auto place = [&] { return static_cast<std::size_t>(random() % (text.size() + 1)); };
    auto span = [&] {
        std::size_t from = place(), to = place();
        if (from > to) std::swap(from, to);
        return std::pair{from, to - from};
    };
    const auto& token = tokens.empty() ? std::string("[") : tokens[random() % tokens.size()];
    switch (random() % 5) {
        case 0: {  // a span copied over a few bytes elsewhere
            const auto [from, length] = span();
            const std::string copy = text.substr(from, length);
            const std::size_t at = place();
            text.replace(at, random() % 12, copy);
            break;
        }
        case 1: text.insert(place(), token); break;
        case 2: text.erase(place(), random() % 8); break;
        case 3: text.replace(place(), random() % 6, token); break;
        default: {  // a span repeated in place
            const auto [from, length] = span();
            text.insert(from + length, text.substr(from, length));
            break;
        }
    }
    if (text.size() >= short_input) text.resize(short_input - 1);
    return text;
}

// Changes the slowest texts of `pool` for `seconds`, keeping the slowest 64 found.
std::vector<Timed> search_slower(std::vector<Timed> pool, int seconds, int rounds, const std::vector<std::string>& tokens,
                                 long& tried) {
    constexpr std::size_t kept = 64;
    pool.resize(std::min(pool.size(), kept));
    std::set<std::string> seen;
    for (const Timed& t : pool) seen.insert(t.text);
    std::mt19937 random(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (tried = 0; std::chrono::steady_clock::now() < end; ++tried) {
        // Mostly the slowest few, so that a slow form is pushed further.
        const std::size_t pick = random() % std::min<std::size_t>(pool.size(), 16);
        std::string text = changed(pool[pick].text, tokens, random);
        if (text.empty() || seen.count(text) != 0) continue;
        // A quick first timing, then the full one for a text that may be slower.
        if (nanoseconds_per_parse(text, 2) <= pool.back().nanoseconds) continue;
        const double nanoseconds = nanoseconds_per_parse(text, rounds);
        if (nanoseconds <= pool.back().nanoseconds) continue;
        seen.insert(text);
        if (pool.size() == kept) pool.pop_back();
        pool.push_back({nanoseconds, std::move(text)});
        sort_slowest_first(pool);
    }
    return pool;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::size_t top = 15;
    int search_seconds = 0;
    std::vector<const char*> directories;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--top" && i + 1 < argc) top = static_cast<std::size_t>(std::atoi(argv[++i]));
        else if (argument == "--search" && i + 1 < argc) search_seconds = std::atoi(argv[++i]);
        else if (i == 1 && !std::filesystem::is_directory(argv[i])) rounds = std::max(1, std::atoi(argv[i]));
        else directories.push_back(argv[i]);
    }
    std::set<std::string> inputs;
    for (const char* directory : directories) {
        if (!std::filesystem::is_directory(directory)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
            if (!entry.is_regular_file() || entry.file_size() >= short_input) continue;
            std::ifstream stream(entry.path(), std::ios::binary);
            inputs.emplace(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr,
                     "usage: latency_report [ROUNDS] [--top N] [--search SECONDS] DIRECTORY...  "
                     "(no inputs under %zu bytes found)\n",
                     short_input);
        return 2;
    }

    std::vector<double> everyday_times;
    for (const std::string_view text : everyday) everyday_times.push_back(nanoseconds_per_parse(text, rounds));
    std::nth_element(everyday_times.begin(), everyday_times.begin() + everyday_times.size() / 2, everyday_times.end());
    const double median = everyday_times[everyday_times.size() / 2];

    std::vector<Timed> timed;
    for (const std::string& text : inputs) timed.push_back({nanoseconds_per_parse(text, rounds), text});
    sort_slowest_first(timed);

    std::printf("%zu inputs under %zu bytes; median everyday description %.0f ns (target: none above 10x)\n",
                inputs.size(), short_input, median);
    print_slowest(timed, top, median);
    if (search_seconds > 0) {
        long tried = 0;
        const auto found = search_slower(timed, search_seconds, rounds, dictionary_tokens("fuzz/hgvs.dict"), tried);
        std::printf("\nsearched for %d s from the slowest, %ld texts tried:\n", search_seconds, tried);
        print_slowest(found, top, median);
    }
    return 0;
}
