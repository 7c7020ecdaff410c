#pragma once

// Why a text fails, in terms a user can act on: where the grammar could go no further, what
// it expected there, and a hint when the text looks like a known older, unsupported or
// repairable form. parse_hgvs and its error record are not affected.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// A recognised kind of failing text and what to do about it.
struct Hint {
    std::string_view code;  // static text, a stable dotted code such as "legacy.ivs_intron"
    std::string message;

    bool operator==(const Hint&) const = default;
};

struct Diagnosis {
    // The byte offset in the text given to diagnose where the parse could go no further: the
    // furthest point any rule of the grammar reached before failing.
    std::size_t offset = 0;
    // What the grammar would have accepted there, such as ">", "del" or "a digit"; in the
    // order the grammar tried them.
    std::vector<std::string_view> expected;
    // The code of the error parse_hgvs reports for the text.
    std::string_view error_code;
    std::optional<Hint> hint;

    bool operator==(const Diagnosis&) const = default;
};

// The diagnosis of a text parse_hgvs rejects; nullopt when it parses.
[[nodiscard]] std::optional<Diagnosis> diagnose(std::string_view input);

}  // namespace brindle
