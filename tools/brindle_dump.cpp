// brindle-dump TEXT...: parses each HGVS description and prints its model on one line on
// standard output. A text that does not parse prints its error record (kind, code, message,
// input, fragment) on standard error instead, and the exit status is then 1.

#include <cstdio>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace {

constexpr const char* usage =
    "usage: brindle-dump [--help] [--version] [--] TEXT...\n"
    "\n"
    "Parses each HGVS variant description TEXT and prints its model on one line.\n"
    "A text that cannot be parsed prints its error record on standard error.\n"
    "Exit status: 0 when every text parses, 1 when any does not, 2 for a usage error.\n";

// Prints the dump of one text, or its error record; true when it parsed.
bool dump_one(std::string_view text) {
    const auto result = brindle::parse_hgvs(text);
    if (result) {
        std::printf("%s\n", brindle::dump(result.value()).c_str());
        return true;
    }
    const auto& error = result.error();
    std::fprintf(stderr, "error\n  kind: %s\n  code: %s\n  message: %s\n  input: %s\n  fragment: %s\n",
                 std::string(brindle::text_of(error.kind)).c_str(), std::string(error.code).c_str(),
                 error.message.c_str(), brindle::dump(std::string_view(error.input)).c_str(),
                 error.fragment ? brindle::dump(*error.fragment).c_str() : "None");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int first_text = 1;
    for (; first_text < argc; ++first_text) {
        const std::string_view arg = argv[first_text];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("brindle-dump %s\n", std::string(brindle::parser_version).c_str());
            return 0;
        }
        if (arg == "--") {
            ++first_text;
            break;
        }
        if (arg.starts_with("--")) {
            std::fprintf(stderr, "brindle-dump: unknown option %s\n%s", argv[first_text], usage);
            return 2;
        }
        break;
    }
    if (first_text >= argc) {
        std::fputs(usage, stderr);
        return 2;
    }
    bool all_parsed = true;
    for (int i = first_text; i < argc; ++i) all_parsed = dump_one(argv[i]) && all_parsed;
    return all_parsed ? 0 : 1;
}
