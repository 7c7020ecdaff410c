// protein_scaling: times whole parses of long protein descriptions to show that the cost grows
// linearly with the text: n "^"-joined alternative edits (p.Arg12del^Arg13del^...) and n
// ";"-joined outcomes of one allele (p.[Arg12Cys;Arg13Cys;...]). Prints the time per parse and
// per byte; a roughly constant time per byte across sizes means linear growth.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace {

std::string alternative_edits(int count) {
    std::string text = "p.";
    for (int i = 0; i < count; ++i) {
        if (i) text += '^';
        text += "Arg" + std::to_string(12 + i) + "del";
    }
    return text;
}

std::string allele_outcomes(int count) {
    std::string text = "p.[";
    for (int i = 0; i < count; ++i) {
        if (i) text += ';';
        text += "Arg" + std::to_string(12 + i) + "Cys";
    }
    text += ']';
    return text;
}

// Best of a few runs, to keep scheduler noise out of the figure.
double best_seconds(std::string_view text, int runs) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = brindle::parse_hgvs(text);
        const auto stop = std::chrono::steady_clock::now();
        if (!result) {
            std::fprintf(stderr, "unexpected parse failure: %s\n", result.error().code.data());
            return -1;
        }
        best = std::min(best, std::chrono::duration<double>(stop - start).count());
    }
    return best;
}

void measure(const char* shape, std::string (*build)(int)) {
    for (int count : {10'000, 100'000, 200'000}) {
        const std::string text = build(count);
        const double seconds = best_seconds(text, 5);
        std::printf("%-20s n=%-7d bytes=%-8zu time=%9.3f ms  per byte=%6.2f ns\n", shape, count, text.size(),
                    seconds * 1e3, seconds * 1e9 / static_cast<double>(text.size()));
    }
}

}  // namespace

int main() {
    measure("alternative edits", alternative_edits);
    measure("allele outcomes", allele_outcomes);
    return 0;
}
