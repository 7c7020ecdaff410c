// brindle-dump TEXT: parses one HGVS description and prints its model on one line, or the
// error record (kind, code, message, input, fragment) with exit status 1.

#include <cstdio>
#include <string>

#include "brindle/brindle.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brindle-dump TEXT\n");
        return 2;
    }
    const auto result = brindle::parse_hgvs(argv[1]);
    if (result) {
        std::printf("%s\n", brindle::dump(result.value()).c_str());
        return 0;
    }
    const auto& error = result.error();
    std::printf("error\n  kind: %s\n  code: %s\n  message: %s\n  input: %s\n  fragment: %s\n",
                std::string(brindle::text_of(error.kind)).c_str(), std::string(error.code).c_str(),
                error.message.c_str(), brindle::dump(std::string_view(error.input)).c_str(),
                error.fragment ? brindle::dump(*error.fragment).c_str() : "None");
    return 1;
}
