#pragma once

// Repair of older or loosely written HGVS descriptions into the strict form parse_hgvs reads.
// Every rewrite is one the HGVS recommendations name as the replacement of an older form, and
// each is reported as a Change; nothing is rewritten silently and nothing stated is lost (a
// dropped sequence or length stays in its Change).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// One rewrite: the input bytes [begin, end) held `original` and became `replacement`.
struct Change {
    std::string_view code;  // static text, a stable dotted code such as "stated_sequence.dropped"
    std::size_t begin = 0;  // byte offsets into the text given to repair
    std::size_t end = 0;
    std::string original;
    std::string replacement;
    std::string message;

    bool operator==(const Change&) const = default;
};

enum class RepairStatus : std::uint8_t {
    // The text already parses; it comes back as it came, with no changes.
    Unchanged,
    // The changes turn the text into one that parses.
    Repaired,
    // No strict text could be made: the text comes back as it came, with no changes; the
    // refusals say which recognised older form was left alone and why.
    Unrepairable,
};

// "unchanged", "repaired", "unrepairable"
[[nodiscard]] std::string_view text_of(RepairStatus status) noexcept;

struct Repair {
    RepairStatus status = RepairStatus::Unchanged;
    // The strict text when the status is Unchanged or Repaired; otherwise the input.
    std::string text;
    // In input order; empty unless the status is Repaired.
    std::vector<Change> changes;
    // Only when Unrepairable: rewrites that were recognised but refused because they would
    // change what the text says (a stated length that disagrees with its range, for one).
    std::vector<Change> refusals;

    [[nodiscard]] bool ok() const noexcept { return status != RepairStatus::Unrepairable; }
};

// Rewrites older forms into the strict syntax. When the status is Repaired, parse_hgvs accepts
// the returned text (repair checks this itself). Surrounding white space is kept as it was.
[[nodiscard]] Repair repair(std::string_view input);

}  // namespace brindle
