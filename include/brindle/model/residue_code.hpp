#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace brindle {

// One amino-acid code as written: three letters (Arg) or one (R); the stop "*" is kept as
// "Ter". A code is one of a fixed set, so it is kept as its place in that set: one byte, no
// allocation, no alignment. It reads as a std::string_view of its text.
class ResidueCode {
public:
    // Every code; the three-letter codes come before the one-letter ones.
    static constexpr std::array<std::string_view, 44> texts = {
        "Ter", "Sec", "Pyl", "Xaa", "Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile", "Leu",
        "Lys", "Met", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val", "A",   "R",   "N",   "D",   "C",   "Q",
        "E",   "G",   "H",   "I",   "L",   "K",   "M",   "F",   "P",   "S",   "T",   "W",   "Y",   "V",
    };

    // A code written in the program text, such as "Arg": anything else does not compile. Where
    // the code is passed on to be constructed elsewhere (an optional's "Gln"), name it:
    // ResidueCode("Gln").
    consteval ResidueCode(const char* text) : index_(index_of(text)) {}

    // The code whose text is `text`, if there is one.
    static constexpr std::optional<ResidueCode> of(std::string_view text) noexcept {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return at(i);
        return std::nullopt;
    }
    // The code texts[index]; `index` must be below texts.size().
    static constexpr ResidueCode at(std::size_t index) noexcept { return ResidueCode(static_cast<std::uint8_t>(index)); }

    constexpr std::size_t index() const noexcept { return index_; }
    constexpr std::string_view view() const noexcept { return texts[index_]; }
    constexpr operator std::string_view() const noexcept { return view(); }
    constexpr const char* data() const noexcept { return view().data(); }
    constexpr std::size_t size() const noexcept { return view().size(); }
    std::string str() const { return std::string(view()); }

    friend constexpr bool operator==(ResidueCode, ResidueCode) noexcept = default;
    friend constexpr bool operator==(ResidueCode a, std::string_view b) noexcept { return a.view() == b; }
    friend constexpr bool operator==(ResidueCode a, const char* b) noexcept { return a.view() == b; }

    friend std::ostream& operator<<(std::ostream& out, ResidueCode code) { return out << code.view(); }

private:
    constexpr explicit ResidueCode(std::uint8_t index) noexcept : index_(index) {}

    static consteval std::uint8_t index_of(std::string_view text) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return static_cast<std::uint8_t>(i);
        throw "not an amino-acid code";  // a compile-time error: consteval
    }

    std::uint8_t index_;
};

}  // namespace brindle
