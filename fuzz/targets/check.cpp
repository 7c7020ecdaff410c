// check: over a batch of texts (the input split on newlines), check_hgvs agrees with
// parse_hgvs on every item: no code when it parses, else the code of its error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brindle/brindle.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view batch = fuzz::as_text(data, size);
    while (true) {
        const std::size_t newline = batch.find('\n');
        const std::string_view item = batch.substr(0, newline);
        const auto parsed = brindle::parse_hgvs(item);
        const std::string_view code = brindle::check_hgvs(item);
        fuzz::require(parsed ? code.empty() : code == parsed.error().code && !code.empty(),
                      "check_hgvs disagrees with parse_hgvs", item);
        if (newline == std::string_view::npos) break;
        batch.remove_prefix(newline + 1);
    }
    return 0;
}
