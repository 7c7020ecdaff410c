/*
 * Scans a g., c. or r. description from left to right and queues rewrites that remove sequences
 * and lengths the strict notation has no place for. At an edit keyword or "=", it picks out the
 * stated part, reads backwards for the location that touches it, works out how many nucleotides
 * that location covers and compares the two. Agreement and an uncheckable range both lead to a
 * replacement, under different codes, while disagreement leads to a refusal. Offsets passed
 * between the helpers all index the one text view taken before the scan.
 */
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "parser/lexical.hpp"
#include "parser/location.hpp"
#include "repair/forms.hpp"

namespace brindle::repair_detail {

namespace {

constexpr auto is_letter = parser::is_ascii_letter;
constexpr auto is_digit = parser::is_ascii_digit;
// Both cases count, but N is the only ambiguity code: in delAR the run stops at R, and ends_edit
// then keeps the edit from being touched.
bool is_nucleotide(char c) noexcept {
    switch (c) {
    case 'A': case 'C': case 'G': case 'T': case 'U': case 'N':
    case 'a': case 'c': case 'g': case 't': case 'u': case 'n':
        return true;
    default:
        return false;
    }
}
// A coarse filter for walking backwards; whether the characters really form a location is left to
// the parser in location_ending_at.
bool is_location_char(char c) noexcept {
    return is_digit(c) || c == '_' || c == '+' || c == '-' || c == '*' || c == '?' || c == '(' || c == ')';
}
// What may follow a complete edit: the end, or the punctuation of alleles and predictions.
bool ends_edit(std::string_view text, std::size_t at) noexcept {
    if (at == text.size()) return true;
    const char c = text[at];
    return c == ';' || c == ']' || c == ')' || c == '(' || c == ',';
}

// The location that ends exactly at text[end], starting no earlier than `floor`: the longest
// one the location rule reads.
std::optional<Location<NucleotideCoordinate>> location_ending_at(std::string_view text, std::size_t floor,
                                                                 std::size_t end) {
    std::size_t low = end;
    while (low > floor && is_location_char(text[low - 1])) --low;
    // Trying the leftmost start first makes the first success the longest. Each failure moves one
    // character right, so an opening parenthesis that belongs to a prediction, as in (76del), can
    // be stepped over. The rest must be empty, because a location that stops short of `end` does
    // not belong to this edit.
    for (std::size_t start = low; start < end; ++start) {
        auto parsed = parser::nucleotide_location(text.substr(start, end - start));
        if (parsed && parsed->rest.empty()) return std::move(parsed->value);
    }
    return std::nullopt;
}

// How many nucleotides a location covers, when its positions say so without a transcript:
// a single position, or two positions of one anchor that differ only in position (exonic) or
// only in offset (within one intron). c.-1_1 skips the absent position 0.
std::optional<std::uint64_t> covered_length(const Location<NucleotideCoordinate>& location) {
    // An empty result means "unknown", not zero: check_stated turns it into Unchecked, so
    // uncertain locations and positions never count as a disagreement.
    const auto* known = std::get_if<KnownLocation<NucleotideCoordinate>>(&location);
    if (!known) return std::nullopt;
    const auto* start = std::get_if<NucleotideCoordinate::Known>(&known->interval.start.value);
    if (!start) return std::nullopt;
    if (!known->interval.end) return 1;
    const auto* end = std::get_if<NucleotideCoordinate::Known>(&known->interval.end->value);
    if (!end) return std::nullopt;
    std::int64_t span = 0;
    // 88+1_88+3 gives 3 - 1 = 2, 76_78 gives 78 - 76 = 2 and c.-1_1 gives 1 - (-1) - 1 = 1, so
    // they cover 3, 3 and 2 nucleotides. Ends that mix exonic and intronic positions, or other
    // pairs of anchors, would need the transcript and stay unknown.
    if (start->anchor == end->anchor && start->position == end->position)
        span = std::int64_t{end->offset} - start->offset;
    else if (start->offset != 0 || end->offset != 0)
        return std::nullopt;
    else if (start->anchor == end->anchor)
        span = std::int64_t{end->position} - start->position;
    else if (start->anchor == NucleotideAnchor::RelativeCdsStart && end->anchor == NucleotideAnchor::Absolute)
        span = std::int64_t{end->position} - start->position - 1;
    else
        return std::nullopt;
    if (span < 0) return std::nullopt;  // a range written backwards is for lint to point out
    // Both ends belong to the range, hence the extra one; a known result is therefore at least 1,
    // and a stated length of 0 disagrees with it.
    return static_cast<std::uint64_t>(span) + 1;
}

// A sequence or a length written where the strict form has none.
struct Stated {
    // Half-open offsets into the scanned text; `text` is a view of the same bytes, so it must not
    // outlive them.
    std::size_t begin;
    std::size_t end;
    std::string_view text;
    bool is_length;
};

// The first character decides between a length and a sequence, and the two are not mixed: from
// "3A" only the 3 is taken.
std::optional<Stated> stated_at(std::string_view text, std::size_t at) {
    std::size_t end = at;
    bool is_length = false;
    if (at < text.size() && is_digit(text[at])) {
        while (end < text.size() && is_digit(text[end])) ++end;
        is_length = true;
    } else {
        while (end < text.size() && is_nucleotide(text[end])) ++end;
    }
    if (end == at) return std::nullopt;
    return Stated{at, end, text.substr(at, end - at), is_length};
}

// Unchecked still allows the rewrite, but under a code of its own, so that a reader can tell it
// from a confirmed one.
enum class Agreement { Agrees, Unchecked, Disagrees };

struct Check {
    Agreement agreement;
    std::string detail;  // what the message says about the stated part and the range
};

// A sequence is compared by its number of letters, a length by its value: for 100_102 both TTA and
// 3 agree, while TT disagrees.
Check check_stated(const Stated& stated, std::optional<std::uint64_t> covered) {
    std::uint64_t count = stated.text.size();
    if (stated.is_length) {
        auto [ptr, error] = std::from_chars(stated.text.data(), stated.text.data() + stated.text.size(), count);
        // A length that overflows 64 bits counts as a disagreement even when the range is unknown,
        // so it is refused rather than dropped.
        if (error != std::errc{}) return {Agreement::Disagrees, "the stated length " + std::string(stated.text) + " is too large"};
    }
    const std::string what = stated.is_length ? "length " + std::string(stated.text)
                                              : "sequence " + std::string(stated.text) + " (" +
                                                    std::to_string(count) + " nt)";
    if (!covered)
        return {Agreement::Unchecked, "the stated " + what + " cannot be checked against the range"};
    if (*covered == count) return {Agreement::Agrees, "the stated " + what + " agrees with the range"};
    return {Agreement::Disagrees,
            "the stated " + what + " disagrees with the range, which covers " + std::to_string(*covered) + " nt"};
}

// The last return stands for "inv", so a new keyword in the scan needs a case here as well.
std::string_view edit_name(std::string_view keyword) {
    if (keyword == "del") return "deletion";
    if (keyword == "dup") return "duplication";
    return "inversion";
}

// A refusal shared by every form: a stated part that disagrees with the range is never dropped.
void refuse_disagreement(Rewriter& rewriter, const Stated& stated, const Check& check) {
    rewriter.refuse(stated.begin, stated.end, "", stated.is_length ? "stated_length.disagrees" : "stated_sequence.disagrees",
                    check.detail + "; repair will not choose between them");
}

// del/dup/inv at `at`, after a location: drop a stated sequence or length, or join delXinsY.
void repair_keyword(Rewriter& rewriter, std::string_view text, std::size_t floor, std::size_t at,
                    std::string_view keyword) {
    const std::size_t after = at + keyword.size();
    auto stated = stated_at(text, after);
    if (!stated) return;
    auto location = location_ending_at(text, floor, at);
    if (!location) return;
    const Check check = check_stated(*stated, covered_length(*location));
    // Tested before ends_edit, which would reject the "i" that follows the stated part.
    if (keyword == "del" && text.substr(stated->end).starts_with("ins")) {
        if (check.agreement == Agreement::Disagrees) return refuse_disagreement(rewriter, *stated, check);
        const bool checked = check.agreement == Agreement::Agrees;
        // The replaced span runs from "del" through "ins", three characters past the stated part:
        // 100_102delTTAinsG becomes 100_102delinsG.
        rewriter.replace(at, stated->end + 3, "delins", checked ? "delins.joined" : "delins.joined_unchecked",
                         "HGVS writes a deletion-insertion as delins and the inserted sequence; " + check.detail +
                             " and is dropped");
        return;
    }
    // Without this, a run that ends in the middle of something longer would be cut out and its
    // remainder left attached to the keyword.
    if (!ends_edit(text, stated->end)) return;
    if (check.agreement == Agreement::Disagrees) return refuse_disagreement(rewriter, *stated, check);
    const bool checked = check.agreement == Agreement::Agrees;
    std::string_view code = stated->is_length ? (checked ? "stated_length.dropped" : "stated_length.unchecked")
                                              : (checked ? "stated_sequence.dropped" : "stated_sequence.unchecked");
    rewriter.replace(stated->begin, stated->end, "", code,
                     "HGVS describes a " + std::string(edit_name(keyword)) + " by its range alone; " + check.detail +
                         " and is dropped");
}

// A reference sequence written before "=" at `at` (123A=, 100_102TTA=).
void repair_no_change(Rewriter& rewriter, std::string_view text, std::size_t floor, std::size_t at) {
    std::size_t begin = at;
    while (begin > floor && is_nucleotide(text[begin - 1])) --begin;
    // A letter just before the run means it is the tail of a longer word. In "76delA=" the A
    // follows an "l", so it is not taken for a reference sequence.
    if (begin == at || (begin > floor && is_letter(text[begin - 1]))) return;
    auto location = location_ending_at(text, floor, begin);
    if (!location) return;
    const Stated stated{begin, at, text.substr(begin, at - begin), false};
    const Check check = check_stated(stated, covered_length(*location));
    if (check.agreement == Agreement::Disagrees) return refuse_disagreement(rewriter, stated, check);
    // Only the sequence is replaced and the "=" stays: 100_102TTA= becomes 100_102=.
    rewriter.replace(begin, at, "",
                     check.agreement == Agreement::Agrees ? "no_change.reference_dropped"
                                                          : "no_change.reference_unchecked",
                     "HGVS writes an unchanged position or range as the location and \"=\"; " + check.detail +
                         " and is dropped");
}

}  // namespace

std::optional<std::size_t> description_start(std::string_view text, char kind) {
    const std::size_t colon = text.find(':');
    const std::size_t start = colon == std::string_view::npos ? 0 : colon + 1;
    // The size test comes first so that both prefix characters can be indexed. In
    // "NM_004006.2:c.4375C>T" the colon is at 11, the prefix at 12 and the result is 14.
    if (text.size() < start + 2 || text[start] != kind || text[start + 1] != '.') return std::nullopt;
    return start + 2;
}

void repair_nucleotide_edits(Rewriter& rewriter) {
    // Rewrites are only queued during the loop, so the indices stay valid while the scan goes on.
    const std::string_view text = rewriter.text();
    std::optional<std::size_t> start;
    for (char kind : {'g', 'c', 'r'})
        if (!start) start = description_start(text, kind);
    if (!start) return;
    for (std::size_t i = *start; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("delins")) {
            // Already the strict form, so it is passed over whole: 5 here and 1 from the loop make
            // the six letters.
            i += 5;
        } else if (rest.starts_with("del") || rest.starts_with("dup") || rest.starts_with("inv")) {
            repair_keyword(rewriter, text, *start, i, rest.substr(0, 3));
            // Skips the keyword alone; the stated part is scanned again, harmlessly, since no
            // digit or nucleotide letter begins a keyword or is "=".
            i += 2;
        } else if (rest.front() == '=') {
            repair_no_change(rewriter, text, *start, i);
        }
    }
}

}  // namespace brindle::repair_detail
