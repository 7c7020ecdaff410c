#pragma once

// Helpers for table-driven grammar tests: run a rule or the whole parser on a text and
// render the outcome as one comparable line.

#include <string>
#include <string_view>

#include "brindle/brindle.hpp"
#include "dump_writer.hpp"
#include "parser/rules.hpp"

namespace brindle::test_support {

// "dump-of-value | rest" on success (the "| rest" part only when text remains), "FAIL" on failure.
template <class Rule>
std::string run_rule(const Rule& rule, std::string_view text) {
    auto parsed = rule(text);
    if (!parsed) return "FAIL";
    std::string out = dump_detail::dump_any(parsed->value);
    if (!parsed->rest.empty()) {
        out += " | ";
        out += parsed->rest;
    }
    return out;
}

// The dump of the parsed variant, or "ERROR code" (with " fragment" when there is one).
inline std::string parse_to_dump(std::string_view text) {
    auto result = parse_hgvs(text);
    if (result) return dump(result.value());
    std::string out = "ERROR ";
    out += result.error().code;
    if (result.error().fragment) {
        out += ' ';
        out += *result.error().fragment;
    }
    return out;
}

struct Case {
    std::string_view input;
    std::string_view expected;
};

}  // namespace brindle::test_support
