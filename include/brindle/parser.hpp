#pragma once

#include <string_view>
#include <utility>
#include <variant>

#include "brindle/error.hpp"
#include "brindle/model/variant.hpp"

namespace brindle {

// The outcome of parse_hgvs: a variant or the error that says why there is none. Its
// constructors and destructor are compiled once in the library rather than in every file that
// includes this header.
class [[nodiscard]] ParseResult {
public:
    ParseResult(const HgvsVariant& variant);  // NOLINT(google-explicit-constructor)
    ParseResult(HgvsVariant&& variant);       // NOLINT(google-explicit-constructor)
    ParseResult(const ParseHgvsError& error);  // NOLINT(google-explicit-constructor)
    ParseResult(ParseHgvsError&& error);       // NOLINT(google-explicit-constructor)
    ParseResult(const ParseResult& other);
    ParseResult(ParseResult&& other) noexcept;
    ParseResult& operator=(const ParseResult& other);
    ParseResult& operator=(ParseResult&& other) noexcept;
    ~ParseResult();

    bool has_value() const noexcept { return std::holds_alternative<HgvsVariant>(value_); }
    explicit operator bool() const noexcept { return has_value(); }

    const HgvsVariant& value() const& { return std::get<HgvsVariant>(value_); }
    HgvsVariant&& value() && { return std::get<HgvsVariant>(std::move(value_)); }
    const ParseHgvsError& error() const& { return std::get<ParseHgvsError>(value_); }
    ParseHgvsError&& error() && { return std::get<ParseHgvsError>(std::move(value_)); }

    const HgvsVariant* operator->() const { return &value(); }
    const HgvsVariant& operator*() const& { return value(); }

private:
    // parse_hgvs builds the variant or the error straight into value_, which holds nothing
    // until then.
    friend ParseResult parse_hgvs(std::string_view input);
    struct Unfilled {};
    explicit ParseResult(Unfilled) noexcept {}

    std::variant<std::monostate, HgvsVariant, ParseHgvsError> value_;
};

// Parses one HGVS variant description. Surrounding Unicode white space is trimmed and the
// whole rest must be one description. No input makes it throw: every failure to parse is a
// returned error; bytes that are not valid UTF-8 are simply not part of any description and
// make the parse fail.
// Running out of memory is the one exception: the std::bad_alloc of the failed allocation
// propagates to the caller unchanged, after everything the call allocated has been freed.
// Nothing inside catches it or terminates the process; a caller that must survive it
// catches std::bad_alloc around the call.
[[nodiscard]] ParseResult parse_hgvs(std::string_view input);

// Checks one description without handing back its tree: the error code parse_hgvs would
// report (static text, valid for the life of the program), or an empty view when the text
// parses. Safe to call from several threads at once; memory exhaustion as for parse_hgvs.
[[nodiscard]] std::string_view check_hgvs(std::string_view input);

// Removes leading and trailing Unicode White_Space characters (UTF-8 encoded).
[[nodiscard]] std::string_view trim_unicode_whitespace(std::string_view input) noexcept;

}  // namespace brindle
