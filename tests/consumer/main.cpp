// Parses one description with an installed brindle and prints its coordinate system and
// accession, or the error code.

#include <brindle/brindle.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : "NM_004006.2:c.4375C>T";
    const auto result = brindle::parse_hgvs(text);
    if (!result) {
        std::printf("error %s\n", std::string(result.error().code).c_str());
        return 1;
    }
    std::printf("%s\n", brindle::dump(result.value()).c_str());
    return 0;
}
