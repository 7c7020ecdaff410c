// Times parse_hgvs on nucleotide descriptions that grow with N: a bracketed allele of N edits
// and an inserted literal of N letters, each also in a failing variant. Linear parsing shows as
// a time per byte that stays flat while N grows.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace {

struct Timing {
    double seconds;
    bool parsed;
};

// The best of a few runs, so one slow run (a page fault, a context switch) does not hide the trend.
Timing time_parse(const std::string& text) {
    double best = 1e300;
    bool parsed = false;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = brindle::parse_hgvs(text);
        const auto stop = std::chrono::steady_clock::now();
        parsed = result.has_value();
        best = std::min(best, std::chrono::duration<double>(stop - start).count());
    }
    return {best, parsed};
}

void report(std::string_view label, std::size_t n, const std::string& text) {
    const Timing t = time_parse(text);
    std::printf("%-34s n=%-8zu bytes=%-9zu %-6s %10.3f ms %8.2f ns/byte\n", std::string(label).c_str(), n, text.size(),
                t.parsed ? "ok" : "error", t.seconds * 1e3, t.seconds * 1e9 / static_cast<double>(text.size()));
}

// "1A>G;2A>G;...;nA>G"
std::string edits(std::size_t n) {
    std::string text;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i > 1) text += ';';
        text += std::to_string(i);
        text += "A>G";
    }
    return text;
}

std::string insertion_of(std::size_t letters) {
    return "NC_000001.11:g.1_2ins" + std::string(letters, 'A');
}

}  // namespace

int main() {
    for (std::size_t n : {10'000u, 100'000u, 200'000u}) {
        const std::string list = edits(n);
        report("g.[1A>G;...;nA>G]", n, "NC_000001.11:g.[" + list + "]");
        report("g.[...];[...] trans", n, "NC_000001.11:g.[" + list + "];[" + list + "]");
        // The second allele ends in a dangling ";": every allele form is tried and fails.
        report("g.[...];[...;] (fails)", n, "NC_000001.11:g.[" + list + "];[" + list + ";]");
        report("c.[...] allele", n, "NM_004006.2:c.[" + list + "]");
        report("r.[...] allele", n, "NM_004006.2:r.[" + list + "]");
    }
    for (std::size_t bytes : {1'000'000u, 2'000'000u}) {
        report("g.1_2ins A*n", bytes, insertion_of(bytes));
        report("g.1_2ins A*n then stray ; (fails)", bytes, insertion_of(bytes) + ";");
        report("c.1_2delins A*n", bytes, "NM_004006.2:c.1_2delins" + std::string(bytes, 'A'));
        report("r.(1_2ins a*n) (predicted)", bytes, "NM_004006.2:r.(1_2ins" + std::string(bytes, 'a') + ")");
        report("g.1A>A*n (substitution)", bytes, "NC_000001.11:g.1A>" + std::string(bytes, 'A'));
    }
    return 0;
}
