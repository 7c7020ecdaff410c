// Parses a mix of everyday descriptions (and a few failing ones) many times and prints the
// time per description, for following the cost of the common case from change to change.
// Under `valgrind --tool=callgrind` the instruction count per description is repeatable.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "brindle/brindle.hpp"

namespace {

constexpr std::string_view corpus[] = {
    "NM_004006.2:c.4375C>T",
    "NC_000001.11:g.123A>G",
    "NM_004006.2:c.357+1G>A",
    "NM_004006.2:c.-14_-12del",
    "NC_000023.10(NM_004006.2):c.4072-1234_5155-246del",
    "NM_004006.2:c.5657_5660dup",
    "NM_004006.2:c.4375_4379delinsCTT",
    "NC_000001.11:g.[123A>G;456del]",
    "NM_004006.2:c.[76A>C];[83G>C]",
    "NM_004006.2:r.(76a>c)",
    "NM_004006.2:c.-128_-126GGC[12]",
    "NP_003997.1:p.Trp24Cys",
    "NP_003997.1:p.(Arg12Cys)",
    "p.Arg97ProfsTer23",
    "NP_003997.1:p.[Ser68Arg;Asn594del]",
    "NC_000001.11:g.pter_qterdel",
    "NM_004006.2:c.4375C>T ",
    "NM_004006.2:c.43 75C>T",
};

}  // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 100'000;
    std::size_t parsed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round)
        for (std::string_view text : corpus) parsed += brindle::parse_hgvs(text).has_value() ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double descriptions = static_cast<double>(rounds) * static_cast<double>(std::size(corpus));
    std::printf("%zu descriptions per round, %ld rounds, %zu parsed\n", std::size(corpus), rounds, parsed);
    std::printf("%.1f ns per description, %.2f million descriptions per second\n", seconds * 1e9 / descriptions,
                descriptions / seconds / 1e6);
    return 0;
}
