// parse_repeat ROUNDS [--check] TEXT... | parse_repeat ROUNDS [--check] --file PATH
// Parses the given descriptions (or every line of PATH) ROUNDS times and prints how many
// parsed; with --check, checks them with check_hgvs instead. Made for counting instructions under callgrind: run it with two round counts and
// divide the difference, so that start-up and reading the file cancel out.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "brindle/brindle.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: parse_repeat ROUNDS [--check] TEXT... | parse_repeat ROUNDS [--check] --file PATH\n");
        return 2;
    }
    const long rounds = std::atol(argv[1]);
    int first = 2;
    const bool check = std::strcmp(argv[first], "--check") == 0;
    if (check) ++first;
    std::vector<std::string> texts;
    if (argc == first + 2 && std::strcmp(argv[first], "--file") == 0) {
        std::ifstream in(argv[first + 1]);
        if (!in) {
            std::fprintf(stderr, "parse_repeat: cannot read %s\n", argv[first + 1]);
            return 2;
        }
        for (std::string line; std::getline(in, line);) texts.push_back(line);
    } else {
        for (int i = first; i < argc; ++i) texts.emplace_back(argv[i]);
    }
    std::size_t parsed = 0;
    for (long round = 0; round < rounds; ++round)
        for (const std::string& text : texts)
            parsed += (check ? brindle::check_hgvs(text).empty() : brindle::parse_hgvs(text).has_value()) ? 1 : 0;
    std::printf("%zu texts, %ld rounds, %zu parsed\n", texts.size(), rounds, parsed);
    return 0;
}
