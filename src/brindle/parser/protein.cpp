#include "parser/protein.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>
#include <variant>

#include "parser/alleles.hpp"
#include "parser/lexical.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

// ---- helpers --------------------------------------------------------------------------

constexpr ResidueCode stop_code = "Ter";

bool is_stop(ResidueCode code) { return code == stop_code; }

// The residue codes by their text: the three-letter codes in a table of 32 slots, one per
// code, found by hashing the three bytes, and the one-letter codes (the stop "*" as "Ter") by
// their byte. A lookup tries the three bytes first, so that a three-letter code always beats
// the one-letter code of its first letter (Asn is never A followed by sn), and it costs about
// the same whichever code comes, where a loop over the codes of a first letter took one to six
// turns (a text that varies its codes made each turn a guess).
struct CodesByText {
    struct Slot {
        std::uint32_t key = ~std::uint32_t{0};  // the three bytes, first lowest; no text's key where empty
        std::uint8_t code = 0;
    };
    // A multiplier under which the 24 three-letter codes fall into 32 different slots, found
    // by trying: the table does not compile where two would share one.
    static constexpr std::uint32_t multiplier = 0xec41f713;
    static constexpr unsigned slot_bits = 5;
    std::array<Slot, std::size_t{1} << slot_bits> three_letter{};
    std::array<std::int8_t, 256> one_letter{};  // the one-letter code of the byte; -1 where none
    bool slots_shared = false;                  // whether two codes fell into one slot

    static constexpr std::uint32_t key_of(unsigned char first, unsigned char second, unsigned char third) noexcept {
        return std::uint32_t{first} | std::uint32_t{second} << 8 | std::uint32_t{third} << 16;
    }
    static constexpr std::size_t slot_of(std::uint32_t key) noexcept {
        return static_cast<std::uint32_t>(key * multiplier) >> (32 - slot_bits);
    }
};

constexpr CodesByText codes_by_text = [] {
    CodesByText table;
    table.one_letter.fill(-1);
    auto add = [&table](std::string_view written, std::size_t code) {
        const auto byte = [written](std::size_t i) { return static_cast<unsigned char>(written[i]); };
        if (written.size() == 1) {
            table.one_letter[byte(0)] = static_cast<std::int8_t>(code);
            return;
        }
        const std::uint32_t key = CodesByText::key_of(byte(0), byte(1), byte(2));
        auto& slot = table.three_letter[CodesByText::slot_of(key)];
        table.slots_shared = table.slots_shared || slot.key != ~std::uint32_t{0};
        slot = {key, static_cast<std::uint8_t>(code)};
    };
    for (std::size_t code = 0; code < ResidueCode::texts.size(); ++code) add(ResidueCode::texts[code], code);
    add("*", stop_code.index());
    return table;
}();
static_assert(!codes_by_text.slots_shared, "two three-letter codes share a slot: choose another multiplier");

// Whether `in` begins with `code`, compared byte by byte: a code has one or three letters (and
// the words after one at most three), too few for a call to memcmp to pay.
bool begins_with_code(std::string_view in, std::string_view code) {
    if (in.size() < code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (in[i] != code[i]) return false;
    return true;
}

// The failure of residue_code, noted for diagnose.
Result<ResidueCode> no_residue_code(std::string_view in) {
    note_failure(in, "an amino-acid code");
    return failure;
}

// The residue code `in` begins with and its length in bytes; length 0 where none is.
struct CodeAt {
    ResidueCode code = ResidueCode::at(0);
    std::size_t length = 0;
};

[[gnu::always_inline]] inline CodeAt code_at(std::string_view in) noexcept {
    const auto byte = [in](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    // Every three-letter code goes on in lower case: a one-letter code, written before
    // another code or a digit, is looked up at once.
    if (in.size() >= 3 && byte(1) >= 'a' && byte(1) <= 'z') {
        const std::uint32_t key = CodesByText::key_of(byte(0), byte(1), byte(2));
        const auto& slot = codes_by_text.three_letter[CodesByText::slot_of(key)];
        if (slot.key == key) return {ResidueCode::at(slot.code), 3};
    } else if (in.empty()) {
        return {};
    }
    const int code = codes_by_text.one_letter[byte(0)];
    if (code < 0) return {};
    return {ResidueCode::at(static_cast<std::size_t>(code)), 1};
}

// One residue code.
Result<ResidueCode> residue_code(std::string_view in) {
    const CodeAt found = code_at(in);
    if (found.length == 0) return no_residue_code(in);
    return success(found.code, in.substr(found.length));
}

// N places for codes, each holding code 0: a code has no empty value to fill an array with.
template <std::size_t N>
constexpr std::array<ResidueCode, N> codes_of_zero() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array{((void)I, ResidueCode::at(0))...};
    }(std::make_index_sequence<N>{});
}

// Residue codes gathered as they are read, a chunk at a time on the stack: a list of a few is
// then kept in the list itself with no allocation, and a longer one moves to the heap a chunk
// at a time, so that a list of up to a chunk is allocated once, at its size.
class GatheredCodes {
public:
    void add(ResidueCode code) {
        if (held_ == chunk_size) keep_chunk();
        std::construct_at(reinterpret_cast<ResidueCode*>(chunk_) + held_++, code);
    }
    std::size_t size() const { return codes_.size() + held_; }

    ResidueCodes take() {
        if (codes_.empty()) return ResidueCodes::copy_of(held());
        keep_chunk();
        return ResidueCodes(std::move(codes_));
    }

private:
    static constexpr std::size_t chunk_size = 64;

    std::span<const ResidueCode> held() const {
        return {std::launder(reinterpret_cast<const ResidueCode*>(chunk_)), held_};
    }
    void keep_chunk() {
        if (codes_.capacity() < codes_.size() + held_) codes_.reserve(std::max(2 * codes_.capacity(), codes_.size() + held_));
        const auto chunk = held();
        codes_.insert(codes_.end(), chunk.begin(), chunk.end());
        held_ = 0;
    }

    std::vector<ResidueCode> codes_;
    // Room for the codes, each made where it is added: filled in advance (one wide `rep stos`),
    // the first codes stored into it waited for that fill to finish.
    alignas(ResidueCode) unsigned char chunk_[chunk_size];
    std::size_t held_ = 0;
};

// As GatheredCodes for the few codes a list keeps in itself, with nothing to set up or free.
// Its readers stop where it is full and another code follows, and go on from there with a
// GatheredCodes that begins with these codes: a longer list is read once.
class FewCodes {
public:
    void add(ResidueCode code) { codes_[held_++] = code; }
    std::size_t size() const { return held_; }
    bool full() const { return held_ == codes_.size(); }
    ResidueCodes take() const { return ResidueCodes::kept_inline(held()); }
    std::span<const ResidueCode> held() const { return std::span(codes_).first(held_); }

private:
    std::array<ResidueCode, ResidueCodes::inline_capacity> codes_ = codes_of_zero<ResidueCodes::inline_capacity>();
    std::size_t held_ = 0;
};

// One or more residue codes in a row (GlnSerLys), read once.
Result<ResidueCodes> residue_codes(std::string_view in) {
    GatheredCodes codes;
    std::string_view rest = in;
    for (CodeAt found = code_at(rest); found.length != 0; found = code_at(rest)) {
        codes.add(found.code);
        rest.remove_prefix(found.length);
    }
    // Where the list ends, the read of one more code failed: noted as residue_code notes it.
    no_residue_code(rest);
    if (codes.size() == 0) return failure;
    return success(codes.take(), rest);
}

// A residue code other than the stop.
Result<ResidueCode> non_stop_residue_code(std::string_view in) {
    return verify(residue_code, [](ResidueCode code) { return !is_stop(code); })(in);
}

// The stop written out, "Ter" or "*", as it introduces a new stop position.
Result<std::string_view> stop_symbol(std::string_view in) { return choice(tag("Ter"), tag("*"))(in); }

ResidueChange one_residue(ResidueCode code) { return ResidueChange{ResidueChange::Residue{code}}; }

ProteinEditKind repeat_of(RepeatQuantity&& quantity) {
    // The repeated residues are those of the location, so the block has no unit.
    return ProteinRepeat{RepeatEdit{std::nullopt, std::move(quantity)}};
}

// A check for guarded: `word` follows at one of the places where a residue code, one or three
// bytes long, would end.
constexpr auto after_residue_code(std::string_view word) {
    return [word](std::string_view in) noexcept {
        auto at = [&](std::size_t offset) {
            return in.size() > offset && in[offset] == word.front() && begins_with_code(in.substr(offset), word);
        };
        return at(1) || at(3);
    };
}

// A check for guarded: a frameshift is "fs" alone, or "fs" after a new residue, which is one
// code or alternatives in parentheses.
bool may_begin_frameshift(std::string_view in) noexcept {
    return begins_with_code(in, "fs") || begins_with_code(in, "(") || after_residue_code("fs")(in);
}

using ProteinLocation = Location<ProteinCoordinate>;
using ProteinRange = Interval<ProteinCoordinate>;
using ProteinOutcomes = ListBuilder<ProteinOutcome>;
// The products of a derived allele, kept as the allele keeps them.
using ProteinProducts = std::vector<ProteinOutcome>;

// A location moved out, by the alternative it holds: std::variant moves one whose alternatives
// are not trivially copyable (see CopiedAlone) through a function called out of line.
[[gnu::always_inline]] inline ProteinLocation moved(ProteinLocation& location) noexcept {
    if (auto* uncertain = std::get_if<UncertainLocation<ProteinCoordinate>>(&location))
        return holding<ProteinLocation, UncertainLocation<ProteinCoordinate>>([&] { return std::move(*uncertain); });
    return holding<ProteinLocation, KnownLocation<ProteinCoordinate>>(
        [&] { return std::move(*std::get_if<KnownLocation<ProteinCoordinate>>(&location)); });
}

// A location followed by "=": no change there.
auto located_no_change(OutcomeCertainty certainty) {
    return map(terminated(protein_location, tag("=")), [certainty](ProteinLocation&& location) {
        return ProteinOutcome(ProteinNoChange{std::move(location), certainty});
    });
}

// "=" for the whole protein, else a location and "=".
auto no_change(OutcomeCertainty certainty) {
    return choice(map(tag("="),
                      [certainty](std::string_view) { return ProteinOutcome(ProteinNoChange{std::nullopt, certainty}); }),
                  located_no_change(certainty));
}

}  // namespace

// ---- positions ------------------------------------------------------------------------

Result<ResidueCode> protein_symbol(std::string_view in) { return residue_code(in); }

namespace {

// protein_coordinate, inlined where a location is read: the calls and the results returned
// through memory cost about as much as reading the few bytes of a coordinate.
[[gnu::always_inline]] inline Result<ProteinCoordinate> coordinate_at(std::string_view in) {
    // seq(residue_code, parse_i32), the code looked up in place.
    const CodeAt residue = code_at(in);
    if (residue.length == 0) {
        (void)no_residue_code(in);
        return failure;
    }
    auto ordinal = parse_i32(in.substr(residue.length));
    if (!ordinal) return failure;
    return success(ProteinCoordinate{residue.code, ordinal->value}, ordinal->rest);
}

// protein_interval, inlined as coordinate_at is.
[[gnu::always_inline]] inline Result<ProteinRange> interval_at(std::string_view in) {
    // Arg12_Ser14 before Arg12, read once: an "_" without a second coordinate stays unread
    // (range_or_one, with the interval made where it is returned).
    auto start = coordinate_at(in);
    if (!start) return failure;
    auto end = preceded(tag("_"), coordinate_at)(start->rest);
    if (!end) return success(ProteinRange{start->value, std::nullopt}, start->rest);
    return success(ProteinRange{start->value, end->value}, end->rest);
}

// The readers of an uncertain location write what they read straight into the location that
// keeps it, and return where what they read ends, or nullptr where they fail (noting the
// failure as the rules note it). Read through the rules, the ranges were copied four times on
// their way into the location, at about 25 instructions a copy (their numbers are copied one by
// one: see CopiedAlone). The end comes back in a register: a rest returned as an optional came
// back through memory and stalled as block copies do. Each is inlined where a location is read.

// The text after `end`, a place in `in`.
[[gnu::always_inline]] inline std::string_view rest_after(std::string_view in, const char* end) noexcept {
    return std::string_view(end, static_cast<std::size_t>(in.data() + in.size() - end));
}

// protein_coordinate into `coordinate`: seq(residue_code, parse_i32), the code looked up in place.
// Written out as coordinate_at is, not built on it: copied from its result, each uncertain
// location cost about 20 instructions more (measured).
[[gnu::always_inline]] inline const char* coordinate_into(std::string_view in, ProteinCoordinate& coordinate) {
    const CodeAt residue = code_at(in);
    if (residue.length == 0) {
        (void)no_residue_code(in);
        return nullptr;
    }
    auto ordinal = parse_i32(in.substr(residue.length));
    if (!ordinal) return nullptr;
    coordinate.residue = residue.code;
    coordinate.ordinal = ordinal->value;
    return ordinal->rest.data();
}

// range_or_one(inner) into `range`: inner read once, then "_" and inner as the end where they
// follow; an "_" without a second inner stays unread. Every part of `range` is written (what it
// held before is only room to read into).
template <class T, class Inner>
[[gnu::always_inline]] inline const char* range_into(std::string_view in, Interval<T>& range, const Inner& inner) {
    const char* const start_end = inner(in, range.start);
    if (start_end == nullptr) return nullptr;
    std::string_view rest = rest_after(in, start_end);
    if (!rest.starts_with('_')) {
        note_failure(rest, "_");
        range.end.reset();
        return start_end;
    }
    rest.remove_prefix(1);
    if (const char* const end = inner(rest, range.end.emplace(range.start))) return end;
    range.end.reset();
    return start_end;
}

// protein_uncertain_interval into `range`: delimited(tag("("), protein_interval, tag(")")).
// Forced inline with the GNU attribute: after a lambda's parameters, [[gnu::always_inline]]
// would name its type, and is ignored there.
constexpr auto uncertain_interval_into = [](std::string_view in,
                                            ProteinRange& range) __attribute__((always_inline)) -> const char* {
    if (!in.starts_with('(')) {
        note_failure(in, "(");
        return nullptr;
    }
    in.remove_prefix(1);
    const char* const end = range_into(in, range, coordinate_into);
    if (end == nullptr) return nullptr;
    if (const std::string_view rest = rest_after(in, end); !rest.starts_with(')')) {
        note_failure(rest, ")");
        return nullptr;
    }
    return end + 1;
};

// The value a coordinate is read over.
inline ProteinCoordinate unread_coordinate() noexcept { return {ResidueCode::at(0), 0}; }

}  // namespace

Result<ProteinCoordinate> protein_coordinate(std::string_view in) { return coordinate_at(in); }

Result<ProteinRange> protein_interval(std::string_view in) { return interval_at(in); }

Result<ProteinRange> protein_uncertain_interval(std::string_view in) {
    Result<ProteinRange> range(std::in_place, ProteinRange{unread_coordinate(), std::nullopt}, in);
    if (const char* const end = uncertain_interval_into(in, range->value)) range->rest = rest_after(in, end);
    else range.reset();
    return range;
}

namespace {

// protein_location, inlined where an allele's outcomes are read, so that the location is built
// where it is kept rather than returned through memory and moved there. Two possible ranges
// before one: they begin with "(", a known range with a residue code (the guard is passed in
// the failure-tracking build, as guarded passes it). One result is returned from every path,
// so that it is built in the caller's place.
[[gnu::always_inline]] inline Result<ProteinLocation> location_at(std::string_view in) {
    Result<ProteinLocation> location;
    if (!takes_shortcuts || in.starts_with('(')) {
        auto& uncertain = location.emplace(built_by, [] {
            return holding<ProteinLocation, UncertainLocation<ProteinCoordinate>>([] {
                return UncertainLocation<ProteinCoordinate>{Interval<ProteinRange>{{unread_coordinate(), std::nullopt}, std::nullopt}};
            });
        }, in);
        if (const char* const end = range_into(in, *std::get_if<1>(&uncertain.value)->ranges, uncertain_interval_into)) {
            uncertain.rest = rest_after(in, end);
            return location;
        }
    }
    // A known range is read as a result, which GCC keeps in registers, and built into the
    // location once: read over a location built first, it cost 25 instructions more.
    auto range = interval_at(in);
    if (!range) location.reset();
    else location.emplace(built_by, [&] { return ProteinLocation(KnownLocation<ProteinCoordinate>{range->value}); }, range->rest);
    return location;
}

}  // namespace

Result<ProteinLocation> protein_location(std::string_view in) { return location_at(in); }

// ---- edits ----------------------------------------------------------------------------

namespace {

// Each "^" and residue code that follows at `rest`, the code added to `codes`; returns the rest
// after the last. The loop of two_or_more(residue_code, tag("^")) after its first code, with
// the same reads and the same failures noted, the codes looked up in place. FewCodes stop
// where they are full, at the "^" of the next code (see more_alternatives).
template <class Codes>
[[gnu::always_inline]] inline std::string_view gather_alternatives(Codes& codes, std::string_view rest) {
    for (;;) {
        if (!rest.starts_with('^')) {
            note_failure(rest, "^");
            return rest;
        }
        const CodeAt next = code_at(rest.substr(1));
        if (next.length == 0) {
            (void)no_residue_code(rest.substr(1));
            return rest;
        }
        if constexpr (std::is_same_v<Codes, FewCodes>) {
            if (codes.full()) return rest;
        }
        codes.add(next.code);
        rest.remove_prefix(1 + next.length);
    }
}

// Whether gather_alternatives stopped `few` full at `rest`, where one more code follows.
bool more_alternatives(const FewCodes& few, std::string_view rest) noexcept {
    return few.full() && rest.starts_with('^') && code_at(rest.substr(1)).length != 0;
}

// The codes of `few`, then each "^" and code that follows at `rest`, as gather_alternatives
// reads them: a list that went on past them.
template <class Codes>
std::string_view gather_more_alternatives(Codes& codes, const FewCodes& few, std::string_view rest) {
    for (const ResidueCode code : few.held()) codes.add(code);
    return gather_alternatives(codes, rest);
}

}  // namespace

Result<ResidueCodes> protein_alternative_residues(std::string_view in) {
    // two_or_more(residue_code, tag("^")), its codes gathered as residue_codes gathers them.
    auto first = residue_code(in);
    if (!first) return failure;
    GatheredCodes codes;
    codes.add(first->value);
    const std::string_view rest = gather_alternatives(codes, first->rest);
    if (codes.size() < 2) return failure;
    return success(codes.take(), rest);
}

namespace {

// Alternatives Cys^Ser, else one code, as `wrap(build)`: `build()` makes the residue change, so
// that it is built straight into the value that keeps it. Alternatives have a "^" right after
// their first code.
template <class Wrap>
auto residue_change_into(Wrap wrap) {
    auto alternatives = map(protein_alternative_residues, [wrap](ResidueCodes&& codes) {
        return wrap([&] { return ResidueChange{ResidueChange::Alternatives{std::move(codes)}}; });
    });
    auto one = map(residue_code, [wrap](ResidueCode code) { return wrap([code] { return one_residue(code); }); });
    return choice(guarded(after_residue_code("^"), alternatives), one);
}

}  // namespace

Result<ResidueChange> protein_residue_change(std::string_view in) {
    return residue_change_into([](const auto& build) { return build(); })(in);
}

Result<ProteinEditKind> protein_frameshift_edit(std::string_view in) {
    // Built once: the prepared kind would otherwise be made and copied into the rule on every call.
    static const auto rule = [] {
        // A frameshift never turns the first changed residue into a stop: that is a substitution.
        auto no_stop_among = [](const ResidueCodes& codes) {
            return std::none_of(codes.begin(), codes.end(), is_stop);
        };
        auto new_residue = choice(
            map(delimited(tag("("), verify(protein_alternative_residues, no_stop_among), tag(")")),
                into<ResidueChange, ResidueChange::Alternatives>),
            map(non_stop_residue_code, one_residue));

        using Stop = std::pair<ProteinFrameshiftStop, std::optional<std::uint64_t>>;
        auto new_stop = choice(
            constant(seq(stop_symbol, tag("?")), Stop{ProteinFrameshiftStop::UnknownProteinFrameshiftStop, std::nullopt}),
            map(preceded(stop_symbol, parse_quantity),
                [](std::uint64_t ordinal) { return Stop{ProteinFrameshiftStop::KnownProteinFrameshiftStop, ordinal}; }));

        auto long_form = map(seq(new_residue, tag("fs"), new_stop), [](ResidueChange&& to, std::string_view, Stop stop) {
            return ProteinEditKind(ProteinFrameshift{std::move(to), stop.first, stop.second});
        });
        auto short_form = constant(tag("fs"), ProteinEditKind(ProteinFrameshift{
                                                  std::nullopt, ProteinFrameshiftStop::OmittedProteinFrameshiftStop,
                                                  std::nullopt}));
        return choice(long_form, short_form);
    }();
    return rule(in);
}

Result<ProteinInsertionSequence> protein_insertion_sequence(std::string_view in) {
    // An incomplete count after Xaa is not an error: Xaa alone is one unknown residue.
    auto unknown = map(preceded(tag("Xaa"), opt(delimited(tag("["), parse_quantity, tag("]")))),
                       [](std::optional<std::uint64_t> count) {
                           return ProteinInsertionSequence(UnknownProteinInsertion{count.value_or(1)});
                       });
    auto terminating = map(preceded(choice(tag("*"), tag("Ter")), parse_quantity),
                           into<ProteinInsertionSequence, TerminatingProteinInsertion>);
    auto known = map(residue_codes, into<ProteinInsertionSequence, KnownProteinInsertion>);
    return choice(unknown, terminating, known)(in);
}

namespace {

// The rule of protein_edit_kind, which can also hand the kind on unbuilt (match_then). Built
// once: the prepared kinds would otherwise be made and copied into the rule on every call.
const auto& edit_kind_rule() {
    static const auto rule = [] {
        auto deletion_insertion =
            map(preceded(tag("delins"), residue_codes), into<ProteinEditKind, ProteinDeletionInsertion>);
        auto deletion = constant(tag("del"), ProteinEditKind(ProteinDeletion{}));
        auto duplication = constant(tag("dup"), ProteinEditKind(ProteinDuplication{}));
        auto known_repeat = map(known_repeat_copy, repeat_of);
        auto uncertain_repeat = map(uncertain_repeat_copy, repeat_of);

        // ext-5: a new start five residues upstream of Met1.
        auto n_terminal_extension = map(preceded(seq(tag("ext"), tag("-")), parse_i32), [](std::int32_t distance) {
            return ProteinEditKind(ProteinExtension{ProteinExtensionTerminal::N, std::nullopt, -distance});
        });
        // GlnextTer17, Glnext*?: the stop becomes Gln and a new stop follows downstream.
        auto new_stop_offset = choice(constant(seq(stop_symbol, tag("?")), std::optional<std::int32_t>()),
                                      map(preceded(stop_symbol, parse_i32), into<std::optional<std::int32_t>>));
        auto c_terminal_extension =
            map(seq(non_stop_residue_code, tag("ext"), new_stop_offset),
                [](ResidueCode to, std::string_view, std::optional<std::int32_t> offset) {
                    return ProteinEditKind(ProteinExtension{ProteinExtensionTerminal::C, to, offset});
                });

        auto insertion = map(preceded(tag("ins"), protein_insertion_sequence), into<ProteinEditKind, ProteinInsertion>);
        auto substitution =
            residue_change_into([](const auto& build) { return ProteinEditKind(ProteinSubstitution{build()}); });
        // Each kind is tried only where its first bytes can begin it (see guarded): the kinds
        // named by a word begin with that word's first letter, the repeats with "[", and the
        // kinds after a residue code have their word right after the code's one or three bytes.
        // The first six are checked at once, as most edits begin with a residue code.
        auto word_or_repeat = choice(guarded(first_is('d'), choice(deletion_insertion, deletion, duplication)),
                                     guarded(first_is('['), choice(known_repeat, uncertain_repeat)),
                                     guarded(first_is('e'), n_terminal_extension));
        auto begins_word_or_repeat = [](std::string_view text) {
            return !text.empty() && (text.front() == 'd' || text.front() == '[' || text.front() == 'e');
        };
        return choice(guarded(begins_word_or_repeat, word_or_repeat),
                      guarded(after_residue_code("ext"), c_terminal_extension),
                      guarded(may_begin_frameshift, protein_frameshift_edit), guarded(first_is('i'), insertion),
                      substitution);
    }();
    return rule;
}

}  // namespace

Result<ProteinEditKind> protein_edit_kind(std::string_view in) { return edit_kind_rule()(in); }

namespace {

// Whether the edit kind at `in` may be an extension, the one kind that a location can refuse
// (see edit_fits): an extension begins with "ext", or has it right after a residue code.
bool may_be_extension(std::string_view in) noexcept {
    return begins_with_code(in, "ext") || after_residue_code("ext")(in);
}

// The commonest edit kind, a substitution (Arg12Cys, R12C, Arg12Cys^Ser), found by its bytes:
// a residue code followed by neither "ext" nor "fs". There every kind that edit_kind_rule
// tries before the substitution fails (the word kinds and a lone "fs" begin with a lower-case
// letter or "[", which begins no code; an extension needs "ext" and a frameshift "fs" right
// after the code), and the substitution reads that code and any more joined to it by "^". The
// first code, of length 0 where the kind is anything else, or where no shortcuts are taken.
CodeAt substitution_at(std::string_view kind) noexcept {
    if (!takes_shortcuts) return {};
    const CodeAt to = code_at(kind);
    const std::string_view after = kind.substr(to.length);
    if (to.length == 0 || after.starts_with("ext") || after.starts_with("fs")) return {};
    return to;
}

// The next commonest, an insertion of known residues (insGlnSer, insAT), found by its bytes:
// "ins" followed by no "Xaa" (an unknown insertion) and no stop ("*", "Ter": a terminating
// one). There every kind that edit_kind_rule tries before the insertion fails (none begins
// with "i", and "i" begins no code), and the insertion reads its residue codes.
bool may_be_known_insertion(std::string_view kind) noexcept {
    if (!takes_shortcuts || !kind.starts_with("ins")) return false;
    const std::string_view inserted = kind.substr(3);
    return !inserted.starts_with("Xaa") && !inserted.starts_with('*') && !inserted.starts_with("Ter");
}

// The residue codes at the front of `text` and the rest after them, as residue_codes reads
// them (an insertion's or a deletion-insertion's), gathered as a list keeps them in itself;
// more of them go on in more_codes_in_place.
Result<ResidueCodes> more_codes_in_place(const FewCodes& first, std::string_view rest);

Result<ResidueCodes> codes_in_place(std::string_view text) {
    FewCodes codes;
    std::string_view rest = text;
    for (CodeAt found = code_at(rest); found.length != 0; found = code_at(rest)) {
        if (codes.size() == ResidueCodes::inline_capacity) return more_codes_in_place(codes, rest);
        codes.add(found.code);
        rest.remove_prefix(found.length);
    }
    if (codes.size() == 0) return failure;
    return success(codes.take(), rest);
}

// The rest of a longer list, from `rest` on, after the codes `first`: rare, so out of line.
[[gnu::noinline]] Result<ResidueCodes> more_codes_in_place(const FewCodes& first, std::string_view rest) {
    GatheredCodes codes;
    for (const ResidueCode code : first.held()) codes.add(code);
    for (CodeAt found = code_at(rest); found.length != 0; found = code_at(rest)) {
        codes.add(found.code);
        rest.remove_prefix(found.length);
    }
    return success(codes.take(), rest);
}

ProteinEditKind known_insertion(ResidueCodes&& codes) {
    return ProteinEditKind(ProteinInsertion{ProteinInsertionSequence(KnownProteinInsertion{std::move(codes)})});
}

// The stop written at the front of `text`, "Ter" or "*", and its length; 0 where none is.
std::size_t stop_symbol_length(std::string_view text) noexcept {
    if (text.starts_with('*')) return 1;
    return begins_with_code(text, "Ter") ? 3 : 0;
}

// A terminating insertion (ins*1, insTer2), found by its bytes: "ins", a stop and a count.
// There every kind that edit_kind_rule tries before the insertion fails (as for
// may_be_known_insertion), and the insertion tries the terminating form right after the
// unknown one, which needs "Xaa". Without a count the rule reads the stop as a known residue.
Result<std::uint64_t> terminating_insertion_count(std::string_view kind) {
    if (!takes_shortcuts || !begins_with_code(kind, "ins")) return failure;
    const std::string_view inserted = kind.substr(3);
    const std::size_t stop = stop_symbol_length(inserted);
    if (stop == 0) return failure;
    return parse_quantity(inserted.substr(stop));
}

ProteinEditKind terminating_insertion(std::uint64_t count) {
    return ProteinEditKind(ProteinInsertion{ProteinInsertionSequence(TerminatingProteinInsertion{count})});
}

// A frameshift to one residue with a new stop (Arg12CysfsTer5, R12Cfs*?), found by its bytes:
// a code other than the stop, "fs", a stop and "?" or a count. There the word kinds, the
// repeats and an extension fail before the frameshift (as for substitution_at), and the
// frameshift's first form, with a new residue, reads exactly this. Elsewhere `found` is false.
struct FrameshiftAt {
    bool found = false;
    ResidueCode to = ResidueCode::at(0);
    std::optional<std::uint64_t> stop_ordinal;  // none: the new stop is unknown (fs*?)
    std::string_view rest;
};

FrameshiftAt frameshift_at(std::string_view kind) {
    if (!takes_shortcuts) return {};
    const CodeAt to = code_at(kind);
    if (to.length == 0 || is_stop(to.code)) return {};
    std::string_view after = kind.substr(to.length);
    if (!begins_with_code(after, "fs")) return {};
    after.remove_prefix(2);
    const std::size_t stop = stop_symbol_length(after);
    if (stop == 0) return {};
    after.remove_prefix(stop);
    if (after.starts_with('?')) return {true, to.code, std::nullopt, after.substr(1)};
    auto ordinal = parse_quantity(after);
    if (!ordinal) return {};
    return {true, to.code, ordinal->value, ordinal->rest};
}

// The frameshift with neither a new residue nor a new stop: "fs" alone.
ProteinEditKind short_frameshift() {
    return ProteinEditKind(ProteinFrameshift{std::nullopt, ProteinFrameshiftStop::OmittedProteinFrameshiftStop, std::nullopt});
}

ProteinEditKind frameshift_of(const FrameshiftAt& shift) {
    return ProteinEditKind(ProteinFrameshift{one_residue(shift.to),
                                             shift.stop_ordinal ? ProteinFrameshiftStop::KnownProteinFrameshiftStop
                                                                : ProteinFrameshiftStop::UnknownProteinFrameshiftStop,
                                             shift.stop_ordinal});
}

// Whether `kind` may stand at `location` (see build_protein_edit_effect). Checked before the
// edit is built, so that a refused edit is never made.
bool edit_fits(const ProteinLocation& location, const ProteinEditKind& kind) {
    const auto* extension = std::get_if<ProteinExtension>(&kind);
    if (!extension) return true;

    // An extension moves one terminus, so it sits on one known residue.
    const auto* known = std::get_if<KnownLocation<ProteinCoordinate>>(&location);
    if (!known || known->interval.end) return false;
    const ProteinCoordinate& position = known->interval.start;

    return extension->terminal == ProteinExtensionTerminal::C
               ? is_stop(position.residue) && extension->to && (!extension->offset || *extension->offset >= 1)
               : position.residue == "Met" && position.ordinal == 1 && !extension->to && extension->offset &&
                     *extension->offset < 0;
}

// The edit at `location` whose kind is a substitution by alternatives (Cys^Ser), `first` its first
// code and `rest` the text after it, which begins with "^" and a code: the codes joined by "^",
// as protein_alternative_residues reads them. Out of line: rarer than a substitution by one code.
// The codes are gathered as substitution_alternatives_form gathers them; one helper returning
// the gathered list to both made a form's first edit by alternatives cost 4 to 6 % more, as
// the list was then made and moved rather than taken where the kind is built (measured).
[[gnu::noinline]] Result<ProteinEdit> alternatives_edit(ProteinLocation& location, ResidueCode first,
                                                        std::string_view rest) {
    auto edit_of = [&location](std::string_view after, auto& codes) {
        return success_built(after, [&] {
            return ProteinEdit{moved(location),
                               ProteinEditKind(ProteinSubstitution{ResidueChange{ResidueChange::Alternatives{codes.take()}}})};
        });
    };
    FewCodes few;
    few.add(first);
    const std::string_view after = gather_alternatives(few, rest);
    if (!more_alternatives(few, after)) return edit_of(after, few);
    GatheredCodes codes;
    return edit_of(gather_more_alternatives(codes, few, after), codes);
}

}  // namespace

std::optional<ProteinEdit> build_protein_edit_effect(ProteinLocation location, ProteinEditKind kind) {
    if (!edit_fits(location, kind)) return std::nullopt;
    return ProteinEdit{moved(location), std::move(kind)};
}

namespace {

// protein_edit, the edit handed to `keep` once it is read, as `keep(rest, build)`, `build()`
// making it: so that the edits after a "^" are built in the list that keeps them (moved there
// from a result, each cost about 55 instructions more). R is what `keep` returns, `failure`
// where no edit is read. An edit that the rules or alternatives_edit return as a result is
// passed on as it is where R is that result.
template <class R, class Keep>
[[gnu::always_inline]] inline R protein_edit_then(std::string_view in, const Keep& keep) {
    // As map_refusable(seq(protein_location, protein_edit_kind), build_protein_edit_effect), with
    // the edit built once where it is kept.
    auto location = protein_location(in);
    if (!location) return failure;
    auto edit_of = [&](std::string_view rest, const auto& make_kind) {
        return keep(rest, [&] { return ProteinEdit{moved(location->value), make_kind()}; });
    };
    auto pass_on = [&](Result<ProteinEdit>&& edit) -> R {
        if constexpr (std::is_same_v<R, Result<ProteinEdit>>) {
            return std::move(edit);
        } else {
            if (!edit) return failure;
            return keep(edit->rest, [&]() -> ProteinEdit&& { return std::move(edit->value); });
        }
    };
    // The commonest kinds found by their bytes. A substitution, a frameshift to a new residue and a
    // repeat begin with a code or "[", never with a lower-case letter; the kinds named by a word
    // begin with one. The edits after "^" are often all of one kind, so each such kind is found
    // here in line: kind_at, which edit_form_from calls for the first edit, reads the same, but
    // called here it made "^"-joined duplications and frameshifts cost 5 to 8 % more (measured).
    if (const std::string_view& at = location->rest; !at.empty() && (at.front() < 'a' || at.front() > 'z')) {
        if (const CodeAt to = substitution_at(at); to.length != 0) {
            const std::string_view rest = at.substr(to.length);
            if (!rest.starts_with('^') || code_at(rest.substr(1)).length == 0)
                return edit_of(rest, [&] { return ProteinEditKind(ProteinSubstitution{one_residue(to.code)}); });
            return pass_on(alternatives_edit(location->value, to.code, rest));
        } else if (const FrameshiftAt shift = frameshift_at(at); shift.found) {
            return edit_of(shift.rest, [&] { return frameshift_of(shift); });
        } else if (takes_shortcuts && at.front() == '[') {
            // Only the repeats begin with "[", known count first.
            auto count = known_repeat_copy(at);
            if (!count) count = uncertain_repeat_copy(at);
            if (!count) return failure;
            return edit_of(count->rest, [&] { return repeat_of(std::move(count->value)); });
        }
    } else if (may_be_known_insertion(at)) {
        if (auto inserted = codes_in_place(at.substr(3)))
            return edit_of(inserted->rest, [&] { return known_insertion(std::move(inserted->value)); });
    } else if (auto count = terminating_insertion_count(at)) {
        return edit_of(count->rest, [&] { return terminating_insertion(count->value); });
    } else if (takes_shortcuts && begins_with_code(at, "ins") && stop_symbol_length(at.substr(3)) != 0) {
        // A stop with no count after it is the first of the known residues, as kind_at reads them.
        if (auto inserted = codes_in_place(at.substr(3)))
            return edit_of(inserted->rest, [&] { return known_insertion(std::move(inserted->value)); });
    } else if (takes_shortcuts && begins_with_code(at, "del")) {
        // As the rule: "delins" and codes, else "del" alone, the rest left after it.
        if (begins_with_code(at.substr(3), "ins")) {
            if (auto inserted = codes_in_place(at.substr(6)))
                return edit_of(inserted->rest,
                               [&] { return ProteinEditKind(ProteinDeletionInsertion{std::move(inserted->value)}); });
        }
        return edit_of(at.substr(3), [] { return ProteinEditKind(ProteinDeletion{}); });
    } else if (takes_shortcuts && begins_with_code(at, "dup")) {
        return edit_of(at.substr(3), [] { return ProteinEditKind(ProteinDuplication{}); });
    } else if (takes_shortcuts && begins_with_code(at, "fs")) {
        // The frameshift's long form begins with a new residue, which "f" never begins.
        return edit_of(at.substr(2), [] { return short_frameshift(); });
    }
    auto kind = protein_edit_kind(location->rest);
    if (!kind || !edit_fits(location->value, kind->value)) return failure;
    return edit_of(kind->rest, [&]() -> ProteinEditKind&& { return std::move(kind->value); });
}

}  // namespace

Result<ProteinEdit> protein_edit(std::string_view in) {
    return protein_edit_then<Result<ProteinEdit>>(in, [](std::string_view rest, const auto& build) {
        return success_built(rest, build);
    });
}

namespace {

// The kind of a form's first edit where its bytes show it, read as protein_edit reads the edits
// after a "^" (where shortcuts are taken): an insertion of known residues, or a terminating one
// (ins*5), or one whose residues begin with a stop where no count follows it (ins*, the stop
// read as a residue, as the rule's insertion reads it after its terminating form), a
// deletion-insertion of known residues, "del", "dup" or the short "fs" (a "del" that "ins" and
// no codes follow is "del" alone, as the rule reads it), and the frameshift to a new residue
// with a new stop (CysfsTer5), which begins with a code. Where it is none of these, `of` is
// None and the rule reads the kind.
struct KindAt {
    enum class Of : std::uint8_t {
        None, Deletion, Duplication, Frameshift, Insertion, TerminatingInsertion, DeletionInsertion, FrameshiftTo
    };
    Of of = Of::None;
    std::string_view rest;
    ResidueCodes codes;  // what an insertion or a deletion-insertion inserts
    FrameshiftAt shift;  // a frameshift to a new residue
    std::uint64_t count = 0;  // the residues up to the stop of a terminating insertion

    ProteinEditKind make() {
        switch (of) {
            case Of::Deletion: return ProteinEditKind(ProteinDeletion{});
            case Of::Duplication: return ProteinEditKind(ProteinDuplication{});
            case Of::Insertion: return known_insertion(std::move(codes));
            case Of::TerminatingInsertion: return terminating_insertion(count);
            case Of::DeletionInsertion: return ProteinEditKind(ProteinDeletionInsertion{std::move(codes)});
            case Of::FrameshiftTo: return frameshift_of(shift);
            case Of::None:
            case Of::Frameshift: break;
        }
        return short_frameshift();
    }
};

// Out of line, so that edit_form_from, inlined into every reader of an allele's outcomes, grows
// by one call: these kinds read in line there made every other outcome cost 30 to 90
// instructions more (measured).
[[gnu::noinline]] KindAt kind_at(std::string_view at) {
    using Of = KindAt::Of;
    const auto with_codes = [](Of of, Result<ResidueCodes>& codes) {
        return KindAt{of, codes->rest, std::move(codes->value), {}, 0};
    };
    if (!takes_shortcuts) return {};
    if (begins_with_code(at, "ins")) {
        // The rule's order: an unknown insertion (Xaa, left to the rule), a terminating one,
        // then known residues.
        if (begins_with_code(at.substr(3), "Xaa")) return {};
        if (auto count = terminating_insertion_count(at)) return {Of::TerminatingInsertion, count->rest, {}, {}, count->value};
        if (auto inserted = codes_in_place(at.substr(3))) return with_codes(Of::Insertion, inserted);
        return {};
    }
    if (begins_with_code(at, "del")) {
        if (begins_with_code(at.substr(3), "ins")) {
            if (auto inserted = codes_in_place(at.substr(6))) return with_codes(Of::DeletionInsertion, inserted);
        }
        return {Of::Deletion, at.substr(3), {}, {}, 0};
    }
    if (begins_with_code(at, "dup")) return {Of::Duplication, at.substr(3), {}, {}, 0};
    if (begins_with_code(at, "fs")) return {Of::Frameshift, at.substr(2), {}, {}, 0};
    if (const FrameshiftAt shift = frameshift_at(at); shift.found) return {Of::FrameshiftTo, shift.rest, {}, shift, 0};
    return {};
}

// Whether the count of more_alternatives_at_most ends at `i` of `rest`, a "^" there counted.
[[gnu::always_inline]] inline bool alternatives_end_at(std::string_view rest, std::size_t i, std::size_t& joins) noexcept {
    const char c = rest[i];
    if (c == '^') ++joins;
    return c == ';' || c == ',' || (c == ']' && rest.substr(i + 1).starts_with("^["));
}

// The same where one of ";", "," and "]" is at `i`.
[[gnu::always_inline]] inline bool alternatives_end_at_stop(std::string_view rest, std::size_t i) noexcept {
    return rest[i] != ']' || rest.substr(i + 1).starts_with("^[");
}

// more_alternatives_at_most past its first block, `joins` counted there: a form of many
// alternatives passes dozens of bytes, sixteen at a time. In a block that holds bytes that may
// end the count (a "]" may close an edit's count, [(0_?)], and end nothing), those are tried
// in their order, and the "^" before the one that ends it are counted at once. Out of line, so
// that the forms that end in their first block (two alternatives in an allele) do not pay for it.
[[gnu::noinline]] std::size_t more_alternatives_from(std::string_view scanned, std::string_view rest, std::size_t i,
                                                     std::size_t joins) noexcept {
#ifdef __SSE2__
    const __m128i carets = _mm_set1_epi8('^'), semicolons = _mm_set1_epi8(';'), commas = _mm_set1_epi8(','),
                  closes = _mm_set1_epi8(']');
    for (; i < scanned.size(); i += byte_block_size) {
        const __m128i bytes = byte_block_at(scanned, i);
        const auto mask = [&bytes](__m128i of) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        const unsigned caret_bits = mask(carets);
        for (unsigned ends = mask(semicolons) | mask(commas) | mask(closes); ends != 0; ends &= ends - 1) {
            const unsigned end = ends & (0u - ends);
            if (alternatives_end_at_stop(rest, i + static_cast<std::size_t>(__builtin_ctz(end))))
                return joins + count_bits(caret_bits & (end - 1));
        }
        joins += count_bits(caret_bits);
    }
#endif
    for (; i < scanned.size(); ++i)
        if (alternatives_end_at(rest, i, joins)) break;
    return joins;
}

// How many more edits may follow the second of an edit form's alternatives, at `rest`: the "^"
// that may join them, counted in the next bytes. The form ends before a ";" or "," (between
// outcomes or products) and before a "]^[" (between alternative alleles), none of which an
// edit holds, so a "^" after those joins no edit of it. The list of edits is then made at its
// size, where growing it would move every edit it holds (about 100 instructions each). Only
// the next 128 bytes are looked at, so that a long form still grows as any list does. Out of
// line: only the forms of three alternatives or more call it.
[[gnu::noinline]] std::size_t more_alternatives_at_most(std::string_view rest) noexcept {
    constexpr std::size_t window = 128, first_block = 16;
    const std::string_view scanned = rest.substr(0, std::min(rest.size(), window));
    std::size_t joins = 0;
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        if (alternatives_end_at(rest, i, joins)) return joins;
        if (i + 1 == first_block) return more_alternatives_from(scanned, rest, first_block, joins);
    }
    return joins;
}

// Appends to `edits` each "^" and edit that follows at `in`, each built in the list as it is
// read; the rest after the last, nullopt where none follows. As append_list (rules.hpp), a long
// list is counted before it outgrows its storage. Out of line, as the call that read an edit was.
[[gnu::noinline]] std::optional<std::string_view> append_joined_edits(ListBuilder<ProteinEdit>& edits,
                                                                       std::string_view in) {
    const std::size_t before = edits.size();
    std::string_view rest = in;
    const auto append = [&](std::string_view after, const auto& build) {
        // Room for the second edit is there; where a third follows, the list is made at the size
        // counted after the second (the first edit moved once), as growing it would move every
        // edit it holds (about 55 instructions each).
        if (edits.size() == 1 && after.starts_with('^'))
            edits.reserve(2 + more_alternatives_at_most(after));
        else if (edits.size() == edits.capacity() && edits.size() >= detail::counted_list_length)
            edits.reserve(edits.size() + 1 + detail::count_list(protein_edit, tag("^"), after));
        edits.emplace_back(built_from(build));
        return std::optional(after);
    };
    for (auto caret = tag("^")(rest); caret; caret = tag("^")(rest)) {
        const auto after = protein_edit_then<std::optional<std::string_view>>(caret->rest, append);
        if (!after) break;
        rest = *after;
    }
    if (edits.size() == before) return std::nullopt;
    return rest;
}

// The edit form whose first edit's kind has been read up to `kind_rest`, `make_kind()` making it:
// as edit_form_from. Inlined into each of its callers: where it is called out of line, the
// outcomes of an allele cost 30 to 50 instructions more each.
template <class T, class Keep, class MakeKind>
[[gnu::always_inline]] inline Result<T> edit_form_after_kind(Parsed<ProteinLocation>& location, const Keep& keep,
                                                             std::string_view kind_rest, const MakeKind& make_kind) {
    auto first_edit = [&] { return ProteinEdit{moved(location.value), make_kind()}; };
    auto single = [&](auto&& make_edit) {
        return keep(kind_rest, [&] {
            return holding<ProteinEditForm, ProteinEditForm::Single>([&] { return ProteinEditForm::Single{make_edit()}; });
        });
    };
    if (!kind_rest.starts_with('^')) {
        note_failure(kind_rest, "^");
        return single(first_edit);
    }
    // Where a "^" follows, the first edit is built in the list of alternatives at once, and the
    // next ones after it as they are read; most forms of alternatives have two.
    ListBuilder<ProteinEdit> edits;
    edits.reserve(2);
    edits.emplace_back(built_from(first_edit));
    if (const auto rest = append_joined_edits(edits, kind_rest))
        return keep(*rest, [&] { return into<ProteinEditForm, ProteinEditForm::Alternatives>(std::move(edits)); });
    // No edit after the "^": the one edit is taken back out of the list.
    return single([&]() -> ProteinEdit&& { return std::move(edits.back()); });
}

// As edit_form_from where no extension can follow the location: every other kind fits any
// location, so the kind is built straight into the edit.
template <class T, class Keep>
Result<T> edit_form_with_kind_in_place(Parsed<ProteinLocation>& location, const Keep& keep) {
    Result<T> form;
    (void)match_then(edit_kind_rule(), location.rest, [&](std::string_view kind_rest, const auto& make_kind) {
        auto rest_of_form = [&](std::string_view text) { return edit_form_after_kind<T>(location, keep, text, make_kind); };
        return detail::build_in_place(form, rest_of_form, kind_rest);
    });
    return form;
}

// The edit form whose first edit is a substitution by the alternatives in `codes`, read up to
// `after`.
template <class T, class Keep, class Codes>
[[gnu::always_inline]] inline Result<T> gathered_substitution_form(Parsed<ProteinLocation>& location, const Keep& keep,
                                                                   Codes& codes, std::string_view after) {
    return edit_form_after_kind<T>(location, keep, after, [&] {
        return ProteinEditKind(ProteinSubstitution{ResidueChange{ResidueChange::Alternatives{codes.take()}}});
    });
}

// The same for more alternatives than a list keeps in itself, gathered for the heap: rare, so
// out of line.
template <class T, class Keep>
[[gnu::noinline]] Result<T> many_alternatives_form(Parsed<ProteinLocation>& location, const Keep& keep,
                                                   const FewCodes& few, std::string_view rest) {
    GatheredCodes codes;
    const std::string_view after = gather_more_alternatives(codes, few, rest);
    return gathered_substitution_form<T>(location, keep, codes, after);
}

// The edit form whose first edit is a substitution by alternatives (Cys^Ser), `first` its first
// code and `rest` the text after it, which begins with "^": the codes joined by "^", as
// protein_alternative_residues reads them; nullopt where no code follows the "^", and the
// substitution is by `first` alone. Kept out of line: inlined into edit_form_from, it makes
// every other edit cost more.
template <class T, class Keep>
[[gnu::noinline]] std::optional<Result<T>> substitution_alternatives_form(Parsed<ProteinLocation>& location,
                                                                          const Keep& keep, ResidueCode first,
                                                                          std::string_view rest) {
    FewCodes few;
    few.add(first);
    const std::string_view after = gather_alternatives(few, rest);
    if (few.size() < 2) return std::nullopt;
    if (!more_alternatives(few, after)) return gathered_substitution_form<T>(location, keep, few, after);
    return many_alternatives_form<T>(location, keep, few, after);
}

// The edit form whose first location has been read: that edit's kind, then more edits after
// "^". Two or more edits joined by "^" are alternatives, else one edit; reading the list once
// gives exactly that without reading the first edit twice. The form is handed to `keep` as
// `keep(rest, build)`, `build()` making it, so that it is built straight into the value that
// keeps it; `keep` may still refuse the rest it is given.
template <class T, class Keep>
[[gnu::always_inline]] inline Result<T> edit_form_in_line(Parsed<ProteinLocation>&& location, const Keep& keep) {
    if (const CodeAt to = substitution_at(location.rest); to.length != 0) {
        const std::string_view rest = location.rest.substr(to.length);
        // A "(" after the "^" begins no code but the location of a second edit.
        if (rest.starts_with('^') && !rest.substr(1).starts_with('(')) {
            if (auto form = substitution_alternatives_form<T>(location, keep, to.code, rest)) return std::move(*form);
        }
        return edit_form_after_kind<T>(location, keep, rest,
                                       [&] { return ProteinEditKind(ProteinSubstitution{one_residue(to.code)}); });
    }
    if (KindAt read = kind_at(location.rest); read.of != KindAt::Of::None)
        return edit_form_after_kind<T>(location, keep, read.rest, [&] { return read.make(); });
    if (!may_be_extension(location.rest)) return edit_form_with_kind_in_place<T>(location, keep);
    auto kind = protein_edit_kind(location.rest);
    if (!kind || !edit_fits(location.value, kind->value)) return failure;
    return edit_form_after_kind<T>(location, keep, kind->rest, [&]() -> ProteinEditKind&& { return std::move(kind->value); });
}

// The same, where the compiler decides whether to inline it.
template <class T, class Keep>
Result<T> edit_form_from(Parsed<ProteinLocation>&& location, const Keep& keep) {
    return edit_form_in_line<T>(std::move(location), keep);
}

// A keep for edit_form_from: the form as a produced protein of the given certainty.
auto produced_of(OutcomeCertainty certainty) {
    return [certainty](std::string_view rest, const auto& build) {
        return success_built(rest, [&] {
            return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), certainty}; });
        });
    };
}

// "(" edit form ")", the form handed to `keep` once the ")" has been read.
template <class T, class Keep>
Result<T> parenthesized_edit_form(std::string_view in, const Keep& keep) {
    auto open = tag("(")(in);
    if (!open) return failure;
    auto location = protein_location(open->rest);
    if (!location) return failure;
    return edit_form_from<T>(std::move(*location), [&keep](std::string_view rest, const auto& build) -> Result<T> {
        auto close = tag(")")(rest);
        if (!close) return failure;
        return keep(close->rest, build);
    });
}

// The edit form, handed to `keep`.
template <class T, class Keep>
Result<T> plain_edit_form(std::string_view in, const Keep& keep) {
    auto location = protein_location(in);
    if (!location) return failure;
    return edit_form_from<T>(std::move(*location), keep);
}

// "(" edit form ")": a predicted produced protein.
Result<ProteinOutcome> predicted_produced_outcome(std::string_view in) {
    return parenthesized_edit_form<ProteinOutcome>(in, produced_of(OutcomeCertainty::Predicted));
}

// The edit form: a certain produced protein.
Result<ProteinOutcome> certain_produced_outcome(std::string_view in) {
    return plain_edit_form<ProteinOutcome>(in, produced_of(OutcomeCertainty::Certain));
}

}  // namespace

Result<ProteinEditForm> protein_edit_form(std::string_view in) {
    return plain_edit_form<ProteinEditForm>(in, [](std::string_view rest, const auto& build) { return success_built(rest, build); });
}

// ---- outcomes -------------------------------------------------------------------------

Result<ProteinOutcome> protein_produced_outcome(std::string_view in) {
    return choice(predicted_produced_outcome, certain_produced_outcome)(in);
}

Result<ProteinOutcome> protein_no_change_outcome(std::string_view in) {
    return choice(delimited(tag("("), no_change(OutcomeCertainty::Predicted), tag(")")),
                  no_change(OutcomeCertainty::Certain))(in);
}

Result<ProteinOutcome> special_protein_outcome(std::string_view in) {
    // Built once: the prepared outcomes would otherwise be copied into the rule on every call.
    static const auto rule = choice(constant(tag("?"), ProteinOutcome(ProteinUnknown{})),
                                    constant(tag("0?"), ProteinOutcome(ProteinNotProduced{OutcomeCertainty::Predicted})),
                                    constant(tag("0"), ProteinOutcome(ProteinNotProduced{OutcomeCertainty::Certain})));
    return rule(in);
}

namespace {

// An unchanged location (Cys188=) and an edit form both begin with a location. The rules
// below read it once: where no "=" follows it, the edit form would read it again with the
// same result and rest.

// "=" after the location read: no change there.
Result<ProteinOutcome> no_change_after(Parsed<ProteinLocation>& location, OutcomeCertainty certainty) {
    auto equals = tag("=")(location.rest);
    if (!equals) return failure;
    return success_built(equals->rest, [&] {
        return holding<ProteinOutcome, ProteinNoChange>([&] { return ProteinNoChange{std::move(location.value), certainty}; });
    });
}

// An outcome on an allele of the given certainty: an unchanged location, else the edit form
// from that location. A certain one may also be the predicted edit form "(" form ")", which
// stands between the two; it is not read from the location, so it is tried in its place, and
// only where no location is (a known location begins with a residue code, not "(", and a
// location in parentheses has ")" where the form has its edit kind). The outcome is handed to
// `keep` as `keep(rest, build)`, `build()` making it, so that it is built where it is kept.
template <class T, class Keep>
[[gnu::always_inline]] inline Result<T> outcome_on_allele(std::string_view in, OutcomeCertainty certainty,
                                                          const Keep& keep) {
    auto produced = [&keep](OutcomeCertainty of) {
        return [&keep, of](std::string_view rest, const auto& build) {
            return keep(rest, [&] {
                return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), of}; });
            });
        };
    };
    auto location = location_at(in);
    if (location) {
        if (auto equals = tag("=")(location->rest)) {
            return keep(equals->rest, [&] {
                return holding<ProteinOutcome, ProteinNoChange>(
                    [&] { return ProteinNoChange{std::move(location->value), certainty}; });
            });
        }
    }
    if (certainty == OutcomeCertainty::Certain) {
        auto predicted = guarded([&location](std::string_view) { return !location; }, [&](std::string_view text) {
            return parenthesized_edit_form<T>(text, produced(OutcomeCertainty::Predicted));
        });
        if (auto found = predicted(in)) return found;
    }
    if (!location) return failure;
    // Inlined here: an allele's outcomes are read one after another in a list.
    return edit_form_in_line<T>(std::move(*location), produced(certainty));
}

// A keep for outcome_on_allele: the outcome as the value read.
constexpr auto outcome_as_read = [](std::string_view rest, const auto& build) { return success_built(rest, build); };

}  // namespace

Result<ProteinOutcome> one_protein_variant_on_allele(std::string_view in) {
    return outcome_on_allele<ProteinOutcome>(in, OutcomeCertainty::Certain, outcome_as_read);
}

Result<ProteinOutcome> one_predicted_protein_variant_on_allele(std::string_view in) {
    return outcome_on_allele<ProteinOutcome>(in, OutcomeCertainty::Predicted, outcome_as_read);
}

// ---- alleles --------------------------------------------------------------------------

namespace {

// How many outcomes a list of them that begins at `list` holds, for the storage reserved for
// it: one more than the `separator` (";", or "," between products) before the list's "]",
// repeat counts in brackets passed over, counted up to 64 (a longer list grows as usual;
// storage reserved for outcomes that are not there stays below 11 KB), so that the outcomes
// of a short list are not moved as it grows.
std::size_t expected_outcomes(std::string_view list, char separator = ';') {
    return expected_list_length(list, separator, '[', ']');
}

// One outcome on an allele of the given certainty, as read.
Result<ProteinOutcome> outcome_of(OutcomeCertainty certainty, std::string_view in) {
    return certainty == OutcomeCertainty::Certain ? one_protein_variant_on_allele(in)
                                                  : one_predicted_protein_variant_on_allele(in);
}

// Appends each ";" and outcome of the given certainty that follows at `in` to `outcomes`, each
// built straight into the list; returns the rest after the last. As append_list (rules.hpp),
// a long list is counted before it outgrows its storage, to be stored once at its size.
std::string_view append_outcomes(ProteinOutcomes& outcomes, OutcomeCertainty certainty, std::string_view in) {
    struct Appended {};
    auto append = [&outcomes](std::string_view rest, const auto& build) {
        outcomes.emplace_back(detail::BuiltBy<decltype(build)>{build});
        return success(Appended{}, rest);
    };
    auto outcome = [certainty](std::string_view text) { return outcome_of(certainty, text); };
    for (;;) {
        if (outcomes.size() == outcomes.capacity()) {
            // A list reserved for two that goes on is counted from here, as outcomes_from counts.
            if (outcomes.size() == 2 && in.starts_with(';')) outcomes.reserve(1 + expected_outcomes(in));
            else if (outcomes.size() >= detail::counted_list_length)
                outcomes.reserve(outcomes.size() + detail::count_list(outcome, tag(";"), in));
        }
        auto separator = tag(";")(in);
        if (!separator) return in;
        auto next = outcome_on_allele<Appended>(separator->rest, certainty, append);
        if (!next) return in;
        in = next->rest;
    }
}

// The list of outcomes of the given certainty that begins at `list` with `first`, read there,
// and goes on with ";" and more; its storage is reserved as expected_outcomes says.
Result<ProteinOutcomes> outcomes_from(Parsed<ProteinOutcome>&& first, std::string_view list, OutcomeCertainty certainty) {
    ProteinOutcomes outcomes;
    outcomes.reserve(expected_outcomes(list));
    outcomes.push_back(std::move(first.value));
    const std::string_view rest = append_outcomes(outcomes, certainty, first.rest);
    return success(std::move(outcomes), rest);
}

// A list of outcomes of the given certainty joined by ";".
auto outcome_list(OutcomeCertainty certainty) {
    return [certainty](std::string_view in) -> Result<ProteinOutcomes> {
        auto first = outcome_of(certainty, in);
        if (!first) return failure;
        return outcomes_from(std::move(*first), in, certainty);
    };
}

// The same, its first outcome read by `first`, which leaves it in a result to move from, for
// an allele that reads `close` right after the list. A list whose first outcome ";" does not
// follow ends there, so it fails at once where `close` does not follow either: the allele
// would fail there, the list built only to be freed.
template <class FirstRule>
auto outcome_list_from(FirstRule first, OutcomeCertainty certainty, char close) {
    return [first, certainty, close](std::string_view list) -> Result<ProteinOutcomes> {
        Result<ProteinOutcome>& read = first(list);
        if (!read) return failure;
        if (takes_shortcuts && !read->rest.starts_with(';') && !read->rest.starts_with(close)) return failure;
        return outcomes_from(std::move(*read), list, certainty);
    };
}

// [?], [0], [(A;B)], [A;B], where `predicted_list` reads the list A;B after the "[(" and
// `listed` the list A;B after the "[".
template <class PredictedListRule, class ListedRule>
auto protein_allele_with(PredictedListRule predicted_list, ListedRule listed) {
    auto unknown = map(tag("?"), [](std::string_view) { return ProteinOutcomes{ProteinUnknown{}}; });
    auto not_produced = map(tag("0"), [](std::string_view) {
        return ProteinOutcomes{ProteinNotProduced{OutcomeCertainty::Certain}};
    });
    // Once a "(" list has reached its ")" the allele is committed to it: [(A);B] is not read as [A;B].
    auto predicted = delimited(tag("("), predicted_list, tag(")"));
    // The first three begin with "?", "0" or "(", checked at once.
    auto begins_special = [](std::string_view text) {
        return !text.empty() && (text.front() == '?' || text.front() == '0' || text.front() == '(');
    };
    return bracketed_allele(choice(guarded(begins_special, choice(unknown, not_produced, predicted)), listed));
}

// The first outcome of an allele, read once after its "[" for every form that begins with it:
// the produced outcome A of [A;B], [A(;)B] and [A,B], and the outcome A of a predicted list
// [(A;B)]. A predicted produced outcome "(" form ")" is read as both: the predicted list's A is
// that form up to its ")" (its location is followed by an edit kind, which never begins with
// "=", so no unchanged location is there). A form takes the outcome it needs where it is still
// held; one that needs it after it was taken reads it again, which gives the same result and
// rest (and notes no new failure for diagnose).
class AlleleStart {
public:
    // protein_produced_outcome, its predicted form read up to the ")" and kept; each result
    // built where it is kept.
    explicit AlleleStart(std::string_view after_open)
        : after_open_(after_open),
          form_tried_(tag("(")(after_open).has_value()),
          form_location_(form_tried_ ? protein_location(after_open.substr(1)) : Result<ProteinLocation>()),
          // edit_form_from takes the location only where it reads a form.
          form_(form_location_ ? edit_form_from<ProteinOutcome>(std::move(*form_location_),
                                                                produced_of(OutcomeCertainty::Predicted))
                               : Result<ProteinOutcome>()),
          produced_is_form_(form_ && tag(")")(form_->rest)),
          // certain_produced_outcome(after_open), its location kept for the unchanged location.
          listed_location_(produced_is_form_ ? Result<ProteinLocation>() : protein_location(after_open)),
          produced_(listed_location_ ? edit_form_from<ProteinOutcome>(std::move(*listed_location_),
                                                                      produced_of(OutcomeCertainty::Certain))
                                     : Result<ProteinOutcome>()) {
        if (produced_is_form_) form_->rest.remove_prefix(1);
        may_be_derived_ = has_produced() && produced_rest().starts_with(',');
    }

    AlleleStart(const AlleleStart&) = delete;
    AlleleStart& operator=(const AlleleStart&) = delete;

    // Whether the produced outcome A was read and no form has taken it yet; the text after it.
    bool has_produced() const { return !produced_taken_ && produced().has_value(); }
    std::string_view produced_rest() const { return produced()->rest; }

    // A derived allele [A,B] has a "," after A.
    bool may_be_derived() const { return may_be_derived_; }

    // Whether A is the predicted form "(" form ")".
    bool produced_is_form() const { return produced_is_form_; }

    // protein_produced_outcome(in).
    Result<ProteinOutcome> take_produced(std::string_view in) {
        if (!is_after_open(in) || produced_taken_) return protein_produced_outcome(in);
        produced_taken_ = true;
        return std::move(produced());
    }

    // one_protein_variant_on_allele(in), the first outcome of the list A;B after the "[": the
    // produced outcome A where it was read, else the unchanged location (where A was read, no
    // unchanged location is there: a location read by A is followed by an edit kind; and where
    // A is "(" form ")", no location can be read at its "(", since a location in parentheses
    // would need ")" where the form has its edit kind).
    Result<ProteinOutcome>& take_on_allele(std::string_view in) {
        if (!is_after_open(in) || produced_taken_ || no_change_taken_) return reread(one_protein_variant_on_allele(in));
        if (produced().has_value()) {
            produced_taken_ = true;
            return produced();
        }
        (void)no_change_first();
        no_change_taken_ = true;
        return no_change_;
    }

    // Where no produced outcome A was read: the unchanged location A= after the "[" (as
    // take_on_allele reads it), read once and left in place for take_on_allele to hand over.
    const Result<ProteinOutcome>& no_change_first() {
        if (!no_change_read_) {
            no_change_read_ = true;
            if (listed_location_) no_change_ = no_change_after(*listed_location_, OutcomeCertainty::Certain);
        }
        return no_change_;
    }

    // one_predicted_protein_variant_on_allele(in), the first outcome of the list A;B after "[(".
    Result<ProteinOutcome>& take_predicted_first(std::string_view in) {
        const bool after_paren = form_tried_ && in.data() == after_open_.data() + 1 && in.size() + 1 == after_open_.size();
        if (!after_paren || form_taken_ || (produced_is_form_ && produced_taken_))
            return reread(one_predicted_protein_variant_on_allele(in));
        form_taken_ = true;
        if (produced_is_form_) {
            produced_taken_ = true;
            form_->rest = std::string_view(form_->rest.data() - 1, form_->rest.size() + 1);  // before the ")"
            return form_;
        }
        if (form_ || !form_location_) return form_;
        return reread(no_change_after(*form_location_, OutcomeCertainty::Predicted));
    }

private:
    Result<ProteinOutcome>& produced() { return produced_is_form_ ? form_ : produced_; }
    const Result<ProteinOutcome>& produced() const { return produced_is_form_ ? form_ : produced_; }

    bool is_after_open(std::string_view in) const {
        return in.data() == after_open_.data() && in.size() == after_open_.size();
    }

    Result<ProteinOutcome>& reread(Result<ProteinOutcome>&& read) {
        reread_ = std::move(read);
        return reread_;
    }

    std::string_view after_open_;
    bool form_tried_;                        // whether a "(" follows the "["
    Result<ProteinLocation> form_location_;  // the location after that "("
    Result<ProteinOutcome> form_;            // "(" form up to its ")"; past it where it is the produced outcome
    bool produced_is_form_;
    Result<ProteinLocation> listed_location_;  // the location after the "[", where A is not the form
    Result<ProteinOutcome> produced_;        // the produced outcome where it is not the form
    Result<ProteinOutcome> reread_;          // an outcome read again
    Result<ProteinOutcome> no_change_;       // the unchanged location A=, where A is no produced outcome
    bool form_taken_ = false;
    bool produced_taken_ = false;
    bool no_change_read_ = false;
    bool no_change_taken_ = false;
    bool may_be_derived_ = false;
};

// One alternative of an alternative allele form as read: the uncertain pair [A(;)B], else the
// allele component (read only where the pair failed).
struct AlleleAlternativeRead {
    Result<AlleleVariant<ProteinOutcome>> uncertain_pair;
    Result<Allele<ProteinOutcome>> component;
};

// The allele [?] or [0] after its "[", as special_component finds it. Its one outcome is a
// constant the allele refers to, so that a long chain of them allocates nothing per allele for
// its outcome.
[[gnu::noinline]] std::optional<Allele<ProteinOutcome>> special_component_of(std::string_view after_open) {
    using Constant = CompactVector<ProteinOutcome>::Constant;
    auto refer_to = [](const Constant& outcome) {
        return Allele<ProteinOutcome>{CompactVector<ProteinOutcome>::of_constant(outcome), AlleleStateCertainty::Certain};
    };
    // Never destroyed, so that they outlive every allele that refers to them.
    if (after_open[0] == '?') {
        static const Constant* const unknown = new Constant{ProteinOutcome(ProteinUnknown{})};
        return refer_to(*unknown);
    }
    static const Constant* const not_produced = new Constant{ProteinOutcome(ProteinNotProduced{OutcomeCertainty::Certain})};
    return refer_to(*not_produced);
}

// The allele component [?] or [0] after its "[" (nothing beyond its three bytes decides it),
// else nothing. The bytes are compared in line: for every other allele, a call and its result
// returned through memory cost more than the compares.
[[gnu::always_inline]] inline std::optional<Allele<ProteinOutcome>> special_component(std::string_view after_open) {
    if (after_open.size() < 2 || after_open[1] != ']' || (after_open[0] != '?' && after_open[0] != '0'))
        return std::nullopt;
    return special_component_of(after_open);
}

// The allele component [?], [0], [A] or [X=], A being the produced outcome `start` read and X=
// the unchanged location it read where there is no A, read straight: each is one outcome with
// "]" right after it, so no uncertain pair, derived allele or longer list is there, and the
// component's rule would read the same outcome and rest. For A and X= that is the listed first
// outcome (see AlleleStart::take_on_allele), or, where A is the predicted form "(" form ")",
// the predicted list [(A)], whose one outcome is that same form. An A that begins with "(" but
// is no such form is left to the component's rule.
Result<Allele<ProteinOutcome>> one_outcome_component(std::string_view after_open, AlleleStart& start) {
    auto allele_of = [](std::string_view rest, const auto& outcome) {
        return success_built(rest, [&] { return single_outcome_allele_built(outcome, AlleleStateCertainty::Certain); });
    };
    if (auto special = special_component(after_open)) return success(std::move(*special), after_open.substr(2));
    if (start.has_produced()) {
        if (!start.produced_rest().starts_with(']') || (after_open.starts_with('(') && !start.produced_is_form()))
            return failure;
    } else {
        // [Cys188=]: where no special or predicted form can begin, the listed first outcome is
        // the unchanged location.
        if (after_open.empty() || after_open.front() == '?' || after_open.front() == '0' || after_open.front() == '(')
            return failure;
        const Result<ProteinOutcome>& no_change = start.no_change_first();
        if (!no_change || !no_change->rest.starts_with(']')) return failure;
    }
    Result<ProteinOutcome>& first = start.take_on_allele(after_open);
    return allele_of(first->rest.substr(1), [&first]() -> ProteinOutcome&& { return std::move(first->value); });
}

// How the first outcome of an allele is followed, as the bytes after the "[" show it, where
// they begin with neither "?" nor "0" and pass no "[" or "," before: by "]" or ";" before any
// "(" (a plain outcome: the allele can only be the component [A;B;...], or fail, as [?], [0],
// [0?], the predicted list [(A;B)], the uncertain pair [A(;)B] and the derived allele [A,B]
// each begin otherwise), or by "(;)" before any other of these bytes (the uncertain pair
// [A(;)B] of a plain outcome A, or nothing: no component, whose outcomes end at a ";" or "]",
// and no derived allele). The same holds for an outcome that begins with a location in
// parentheses, "(" and bytes other than "(", "[", ",", ";" and "]" up to a ")" that neither
// "]" nor ";" follows, (A8)A or (A8_C10)del, where "]" or ";" ends it: the predicted list
// [(A;B)] cannot be there, as its first outcome would need an edit kind or "=" where the ")"
// is, nor the predicted form [(A)], nor a pair or derived allele that begins with that form,
// which needs "(;)" or "," after it. A "(" right after a "^" is passed over as well, the
// location in parentheses of an alternative edit, (A8)A^(C9)A: a first outcome never ends with
// "^" (a "^" with no alternative after it is left unread), so neither "(;)" nor "," can follow
// it there. PredictedPair where they begin with "(" and a ")" that "(;)" follows. NoForm where
// no form of the allele is there: they begin with a "(" that no ")" closes before the "]" (see
// after_parenthesis), or the first outcome holds a ")" that closes no "(" in it (only the
// location of an alternative edit, "^(" up to its ")", can be in parentheses there), or a "["
// that begins no count. Other wherever no shortcuts are taken.
//
// A "[" in a first outcome begins a count, of a repeat (A9[5], A9[(10_?)]) or of unknown
// residues inserted (insXaa[5]), and the scans pass over it as over other bytes: "[" and
// bytes other than "(", "[", ",", ")", ";" and "]" up to a "]", or the same between "[(" and
// ")]". Any other "[" there fails every form of the allele, as no outcome holds it and none is
// followed by it.
enum class FirstOutcomeEnd { Other, Plain, UncertainPair, PredictedList, PredictedPair, NoForm };

// The bytes that end the scans of an allele's first bytes (after_parenthesis, first_outcome_end),
// one table lookup per byte (a switch per byte costs twice as much): 0 reads on, 1 is a "]" or
// ";", 2 any other byte that ends a scan.
constexpr std::array<std::uint8_t, 256> outcome_stop = [] {
    std::array<std::uint8_t, 256> table{};
    table[']'] = table[';'] = 1;
    for (const unsigned char c : std::string_view("([,)")) table[c] = 2;
    return table;
}();

// Where the bytes after the "[" begin with "(": the place after a location in parentheses as
// first_outcome_end describes it; predicted_list where they show a predicted list [(A;B;...)]
// or [(A)], its first outcome A followed by ";", or by ")" and "]", before any "(", "[", ","
// or "]" (the uncertain pair [(A)(;)B] and the derived allele [(A),B] need "(;)" or "," after
// the ")", and a component's first outcome that begins with "(" is that of a predicted list
// unless its location is in parentheses, which needs a ")" before any ";"); predicted_pair
// where that ")" is followed by "(;)" (see predicted_uncertain_pair); no_form where a "]",
// or the end of the text, comes before any of the others (every form that begins with "("
// closes it before its "]") or a "[" begins no count; else 0. A
// "(" right after a "^" is passed over up to its ")", the location of an alternative edit:
// a location holds no "^", so where one is passed the first "(" is no location, and its ")"
// ends a predicted list only with "]" after it (else 0). Out of line: inlined, it makes every
// plain allele's scan cost more.
constexpr std::size_t predicted_list = static_cast<std::size_t>(-1), predicted_pair = static_cast<std::size_t>(-2),
                      no_form = static_cast<std::size_t>(-3);

// The first byte from `i` on that ends a scan (see outcome_stop), or the size of the text.
[[gnu::always_inline]] inline std::size_t stop_from(std::string_view after_open, std::size_t i) noexcept {
    while (i < after_open.size() && outcome_stop[static_cast<unsigned char>(after_open[i])] == 0) ++i;
    return i;
}

// Where the count "[" ... "]" or "[(" ... ")]" that begins at the "[" at `i` ends, as the scans
// pass over it (see FirstOutcomeEnd), else 0.
[[gnu::always_inline]] inline std::size_t after_count(std::string_view after_open, std::size_t i) noexcept {
    const bool uncertain = after_open.substr(i + 1).starts_with('(');
    std::size_t close = stop_from(after_open, i + 1 + uncertain);
    if (uncertain) {
        if (close >= after_open.size() || after_open[close] != ')') return 0;
        ++close;
    }
    return close < after_open.size() && after_open[close] == ']' ? close + 1 : 0;
}

// after_parenthesis from the "(" of an alternative's location at `i` on: rare, so out of line.
[[gnu::noinline]] std::size_t after_alternative_locations(std::string_view after_open, std::size_t i) noexcept {
    do {
        const std::size_t close = stop_from(after_open, i + 1);
        if (close >= after_open.size()) return no_form;
        if (after_open[close] != ')') return 0;
        i = stop_from(after_open, close + 1);
    } while (i < after_open.size() && after_open[i] == '(' && after_open[i - 1] == '^');
    if (i >= after_open.size() || after_open[i] == ']') return no_form;
    if (after_open[i] == ';') return predicted_list;
    return after_open[i] == ')' && after_open.substr(i + 1).starts_with(']') ? predicted_list : 0;
}

std::size_t after_count_in_parenthesis(std::string_view after_open, std::size_t i) noexcept;

// after_parenthesis from the first byte at `i` that ends its scan.
[[gnu::always_inline]] inline std::size_t parenthesis_stop(std::string_view after_open, std::size_t i) noexcept {
    if (i >= after_open.size()) return no_form;
    const char stop = after_open[i];
    if (stop == ')') {
        const std::string_view after = after_open.substr(i + 1);
        if (after.starts_with(']')) return predicted_list;
        if (after.starts_with("(;)")) return predicted_pair;
        return after.empty() || after.front() == ';' ? 0 : i + 1;
    }
    if (stop == ';') return predicted_list;
    if (stop == ']') return no_form;
    if (stop == '[') return after_count_in_parenthesis(after_open, i);
    return stop == '(' && after_open[i - 1] == '^' ? after_alternative_locations(after_open, i) : 0;
}

// after_parenthesis from a "[" at `i`, past the count it begins: rare, so out of line.
[[gnu::noinline]] std::size_t after_count_in_parenthesis(std::string_view after_open, std::size_t i) noexcept {
    const std::size_t after = after_count(after_open, i);
    return after == 0 ? no_form : parenthesis_stop(after_open, stop_from(after_open, after));
}

[[gnu::noinline]] std::size_t after_parenthesis(std::string_view after_open) noexcept {
    return parenthesis_stop(after_open, stop_from(after_open, 1));
}

// first_outcome_end from a "(", "[", "," or ")" at `at` on, the scan having begun at `from`.
// Out of line, so that the scan inlined into each caller stays small: grown by these checks,
// it made alleles such as [R1=] cost about 25 instructions more each (measured).
[[gnu::noinline]] FirstOutcomeEnd outcome_end_from_stop(std::string_view after_open, std::size_t at,
                                                        std::size_t from) noexcept {
    for (std::size_t i = at; i < after_open.size(); ++i) {
        if (const std::uint8_t kind = outcome_stop[static_cast<unsigned char>(after_open[i])]) {
            if (kind == 1) return FirstOutcomeEnd::Plain;
            // No "(" is first here (an allele that begins with one has its scan begin after it).
            if (after_open[i] == '(' && after_open[i - 1] == '^') {
                // An alternative's location, passed up to its ")"; any other byte that ends the
                // scan is read as before.
                i = stop_from(after_open, i + 1);
                if (i >= after_open.size() || after_open[i] != ')') --i;
                continue;
            }
            if (after_open[i] == ')') return FirstOutcomeEnd::NoForm;  // it closes no "(" of the outcome
            if (after_open[i] == '[') {
                const std::size_t after = after_count(after_open, i);
                if (after == 0) return FirstOutcomeEnd::NoForm;
                i = after - 1;
                continue;
            }
            // After a parenthesis the first outcome may be the predicted form "(" form ")".
            const bool pair = from == 0 && i > 0 && after_open.substr(i).starts_with("(;)");
            return pair ? FirstOutcomeEnd::UncertainPair : FirstOutcomeEnd::Other;
        }
    }
    return FirstOutcomeEnd::Other;
}

[[gnu::always_inline]] inline FirstOutcomeEnd first_outcome_end(std::string_view after_open) noexcept {
    if (!takes_shortcuts || after_open.starts_with('?') || after_open.starts_with('0')) return FirstOutcomeEnd::Other;
    std::size_t from = 0;
    if (after_open.starts_with('(')) {
        from = after_parenthesis(after_open);
        if (from == 0) return FirstOutcomeEnd::Other;
        if (from == predicted_list) return FirstOutcomeEnd::PredictedList;
        if (from == predicted_pair) return FirstOutcomeEnd::PredictedPair;
        if (from == no_form) return FirstOutcomeEnd::NoForm;
    }
    for (std::size_t i = from; i < after_open.size(); ++i) {
        if (const std::uint8_t kind = outcome_stop[static_cast<unsigned char>(after_open[i])])
            return kind == 1 ? FirstOutcomeEnd::Plain : outcome_end_from_stop(after_open, i, from);
    }
    return FirstOutcomeEnd::Other;
}

// The room to reserve for the outcomes of a component whose first outcome ";" follows at
// `rest`: two where a "]" comes before the next ";", the most common, else the list counted, as
// a third outcome would move the first two. Only the next sixteen bytes are looked at, at once,
// and only where the text goes on past them: a short rest, as where a text ends with the
// allele, is taken to hold two. Out of line, so that plain_allele_component stays small.
[[gnu::noinline]] std::size_t component_room(std::string_view rest) noexcept {
#ifdef __SSE2__
    if (rest.size() > byte_block_size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest.data() + 1));
        const auto bits = [&bytes](char of) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(of))));
        };
        const unsigned semicolons = bits(';'), ends = semicolons | bits(']');
        if ((semicolons & ends & (0u - ends)) != 0) return expected_outcomes(rest);
    }
#endif
    return 2;
}

// The allele component [A;B;...] after its "[", read straight where first_outcome_end finds a
// plain outcome (elsewhere the caller reads the alternative in full). There AlleleStart
// reads no predicted form, and one_outcome_component, else the component's rule, reads the
// first outcome: the produced outcome A, else the unchanged location X= (an edit kind never
// begins with "=", so the two exclude each other); then more after ";", up to the "]". A lone
// outcome is kept alone, as one_outcome_component keeps it. Where this fails, so does the
// alternative read in full: no other form of it is there. The allele is handed to `keep` as
// keep(rest, build).
template <class T, class Keep>
Result<T> plain_allele_component(std::string_view after_open, const Keep& keep) {
    // The allele, once its first outcome has been read up to `rest` (`first()` making it).
    auto after_first = [&](std::string_view rest, const auto& first) -> Result<T> {
        if (rest.starts_with(']'))
            return keep(rest.substr(1), [&] { return single_outcome_allele_built(first, AlleleStateCertainty::Certain); });
        if (!rest.starts_with(';')) return failure;
        ProteinOutcomes outcomes;
        outcomes.reserve(component_room(rest));
        outcomes.emplace_back(built_from(first));
        rest = append_outcomes(outcomes, OutcomeCertainty::Certain, rest);
        if (!rest.starts_with(']')) return failure;
        return keep(rest.substr(1),
                    [&] { return Allele<ProteinOutcome>{std::move(outcomes), AlleleStateCertainty::Certain}; });
    };
    auto location = protein_location(after_open);
    if (!location) return failure;
    if (location->rest.starts_with('=')) {
        return after_first(location->rest.substr(1), [&] {
            return holding<ProteinOutcome, ProteinNoChange>(
                [&] { return ProteinNoChange{std::move(location->value), OutcomeCertainty::Certain}; });
        });
    }
    return edit_form_from<T>(std::move(*location), [&](std::string_view rest, const auto& build) {
        return after_first(rest, [&] {
            return holding<ProteinOutcome, ProteinProduced>(
                [&] { return ProteinProduced{build(), OutcomeCertainty::Certain}; });
        });
    });
}

// The predicted list [(A;B;...)] after its "[", read straight where first_outcome_end finds
// one: the component's predicted list, then ")]". A lone outcome is kept alone, as
// one_outcome_component keeps [(A)]. The allele is handed to `keep` as keep(rest, build).
template <class T, class Keep>
Result<T> predicted_allele_list(std::string_view after_open, const Keep& keep) {
    const std::string_view list = after_open.substr(1);
    auto first = one_predicted_protein_variant_on_allele(list);
    if (!first) return failure;
    if (first->rest.starts_with(")]")) {
        return keep(first->rest.substr(2), [&] {
            return single_outcome_allele_built([&]() -> ProteinOutcome&& { return std::move(first->value); },
                                               AlleleStateCertainty::Certain);
        });
    }
    auto outcomes = outcomes_from(std::move(*first), list, OutcomeCertainty::Predicted);
    if (!outcomes->rest.starts_with(")]")) return failure;
    return keep(outcomes->rest.substr(2),
                [&] { return Allele<ProteinOutcome>{std::move(outcomes->value), AlleleStateCertainty::Certain}; });
}

// What follows the first outcome A of the uncertain pair [A(;)B]: "(;)", the produced outcome
// B as a certain allele of its own, and "]". B is protein_produced_outcome's ordered choice,
// predicted else certain, built right where the allele keeps it: as there, the first form read
// whole is B, whether or not "]" follows it.
Result<Allele<ProteinOutcome>> uncertain_pair_after_first(std::string_view in) {
    using Pair = Allele<ProteinOutcome>;
    auto pair_mark = tag("(;)")(in);
    if (!pair_mark) return failure;
    bool read = false;
    auto closed_allele = [&read](OutcomeCertainty certainty) {
        return [&read, certainty](std::string_view rest, const auto& build) -> Result<Pair> {
            if (read) return failure;  // a later reading, once the first was refused
            read = true;
            auto close = tag("]")(rest);
            if (!close) return failure;
            auto outcome = [&] {
                return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), certainty}; });
            };
            return success_built(close->rest, [&] { return single_outcome_allele_built(outcome, AlleleStateCertainty::Certain); });
        };
    };
    auto predicted = parenthesized_edit_form<Pair>(pair_mark->rest, closed_allele(OutcomeCertainty::Predicted));
    if (predicted || read) return predicted;
    return plain_edit_form<Pair>(pair_mark->rest, closed_allele(OutcomeCertainty::Certain));
}

// A keep for edit_form_from where the form is the first outcome A, of `certainty`, of the
// uncertain pair [A(;)B]: the rest of the pair after A, the pair handed to `keep` as
// keep(rest, build).
template <class T, class Keep>
auto rest_of_uncertain_pair(const Keep& keep, OutcomeCertainty certainty) {
    return [&keep, certainty](std::string_view rest, const auto& build) -> Result<T> {
        auto second = uncertain_pair_after_first(rest);
        if (!second) return failure;
        return keep(second->rest, [&] {
            auto first = [&] {
                return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), certainty}; });
            };
            return alleles_of_uncertain_phase(single_outcome_allele_built(first, AlleleStateCertainty::Certain),
                                              std::move(second->value));
        });
    };
}

// The uncertain pair [A(;)B] after its "[", read straight where first_outcome_end finds one.
// There AlleleStart reads no predicted form, and the pair is A, the produced outcome it reads,
// then the rest of the pair; where that fails, so does the alternative read in full. The pair
// is handed to `keep` as keep(rest, build). Kept out of line: inlined beside
// plain_allele_component, it keeps that one from being inlined, and every plain allele costs
// more.
template <class T, class Keep>
[[gnu::noinline]] Result<T> plain_uncertain_pair(std::string_view after_open, const Keep& keep) {
    auto location = location_at(after_open);
    if (!location) return failure;
    return edit_form_from<T>(std::move(*location), rest_of_uncertain_pair<T>(keep, OutcomeCertainty::Certain));
}

// The uncertain pair [(A)(;)B] after its "[", read straight where first_outcome_end finds one:
// a ")" that "(;)" follows, with none of "(", "[", ",", ";" and "]" before it. No location in
// parentheses can be A's there (an edit kind, or "=", would follow its ")"), so AlleleStart
// reads A as the predicted form "(" form ")" or fails, and the alternative is that pair or
// nothing (the component's lists need ";" or "]" after A). The form as AlleleStart reads it is
// the first reading alone, ")" or not after it. The pair is handed to `keep` as
// keep(rest, build). Out of line, as plain_uncertain_pair.
template <class T, class Keep>
[[gnu::noinline]] Result<T> predicted_uncertain_pair(std::string_view after_open, const Keep& keep) {
    auto location = protein_location(after_open.substr(1));
    if (!location) return failure;
    const auto rest_of_pair = rest_of_uncertain_pair<T>(keep, OutcomeCertainty::Predicted);
    bool read = false;
    return edit_form_from<T>(std::move(*location), [&](std::string_view rest, const auto& build) -> Result<T> {
        if (read) return failure;  // a later reading, once the first was refused
        read = true;
        if (!rest.starts_with(')')) return failure;
        return rest_of_pair(rest.substr(1), build);
    });
}

// [A(;)B] and the allele component [A;B] both begin with "[" and the produced outcome A,
// unless the component's first outcome is an unchanged location (Cys188=) or it is a predicted
// list [(A;B)]: the outcomes they begin with are read once, by `start` after the "[".
AlleleAlternativeRead read_allele_alternative(std::string_view in, AlleleStart& start) {
    if (auto component = one_outcome_component(in.substr(1), start)) return {failure, std::move(component)};
    if (start.has_produced()) {
        if (auto second = uncertain_pair_after_first(start.produced_rest())) {
            return {success_built(second->rest, [&] {
                        return alleles_of_uncertain_phase(
                            single_outcome_allele(std::move(start.take_produced(in.substr(1))->value),
                                                  AlleleStateCertainty::Certain),
                            std::move(second->value));
                    }),
                    failure};
        }
    }
    auto predicted_first = [&start](std::string_view list) -> Result<ProteinOutcome>& {
        return start.take_predicted_first(list);
    };
    auto listed_first = [&start](std::string_view list) -> Result<ProteinOutcome>& { return start.take_on_allele(list); };
    // Where a "," follows A, the component fails: its list, predicted or not, ends at A, and
    // the "]" it needs is not there.
    auto component = guarded([&start](std::string_view) { return !start.may_be_derived(); },
                             protein_allele_with(outcome_list_from(predicted_first, OutcomeCertainty::Predicted, ')'),
                                                 outcome_list_from(listed_first, OutcomeCertainty::Certain, ']')));
    return {failure, component(in)};
}

// protein_allele_alternative, the alternative handed to `keep` as keep(rest, build), `build()`
// making it, so that it is built where it is kept.
template <class T, class Keep>
Result<T> allele_alternative_then(std::string_view in, const Keep& keep) {
    auto open = tag("[")(in);
    if (!open) return failure;
    // As read_allele_alternative reads them, without the outcome it would try first.
    if (auto special = special_component(open->rest))
        return keep(open->rest.substr(2), [&special] { return lone_allele(std::move(*special)); });
    auto keep_lone = [&keep](std::string_view rest, const auto& allele) {
        return keep(rest, [&] { return lone_allele(allele()); });
    };
    switch (first_outcome_end(open->rest)) {
        case FirstOutcomeEnd::Plain: return plain_allele_component<T>(open->rest, keep_lone);
        case FirstOutcomeEnd::UncertainPair: return plain_uncertain_pair<T>(open->rest, keep);
        case FirstOutcomeEnd::PredictedPair: return predicted_uncertain_pair<T>(open->rest, keep);
        case FirstOutcomeEnd::PredictedList: return predicted_allele_list<T>(open->rest, keep_lone);
        case FirstOutcomeEnd::NoForm: return failure;
        case FirstOutcomeEnd::Other: break;
    }
    // Every form ends with "]". (Diagnose reads on, to note how far each form gets.)
    if (takes_shortcuts && open->rest.find(']') == std::string_view::npos) return failure;
    AlleleStart start(open->rest);
    auto read = read_allele_alternative(in, start);
    if (read.uncertain_pair) {
        return keep(read.uncertain_pair->rest,
                    [&]() -> AlleleVariant<ProteinOutcome>&& { return std::move(read.uncertain_pair->value); });
    }
    if (!read.component) return failure;
    return keep(read.component->rest, [&] { return lone_allele(std::move(read.component->value)); });
}

// The first outcome of a component's certain list where the text begins with "(": the
// component reads that list only once its predicted list [(A;B)] has failed, and then only an
// outcome whose location is in parentheses can be there. The predicted form "(" form ")",
// which one_protein_variant_on_allele tries where no location is read, reads the location and
// edit form that the predicted list's first outcome read, and needs the ")" after them whose
// absence made that list fail.
Result<ProteinOutcome> first_outcome_after_predicted_list(std::string_view in) {
    if (!takes_shortcuts) return one_protein_variant_on_allele(in);
    auto location = protein_location(in);
    if (!location) return failure;
    if (auto unchanged = no_change_after(*location, OutcomeCertainty::Certain)) return unchanged;
    return edit_form_from<ProteinOutcome>(std::move(*location), produced_of(OutcomeCertainty::Certain));
}

}  // namespace

Result<Allele<ProteinOutcome>> protein_allele_component(std::string_view in) {
    auto listed = [](std::string_view list) -> Result<ProteinOutcomes> {
        auto first = list.starts_with('(') ? first_outcome_after_predicted_list(list) : one_protein_variant_on_allele(list);
        if (!first) return failure;
        return outcomes_from(std::move(*first), list, OutcomeCertainty::Certain);
    };
    return protein_allele_with(outcome_list(OutcomeCertainty::Predicted), listed)(in);
}

Result<AlleleVariant<ProteinOutcome>> protein_allele_alternative(std::string_view in) {
    return allele_alternative_then<AlleleVariant<ProteinOutcome>>(
        in, [](std::string_view rest, const auto& build) { return success_built(rest, build); });
}

Result<AlternativeAlleleForm<ProteinOutcome>> protein_alternative_allele_form(std::string_view in) {
    return map(two_or_more(protein_allele_alternative, tag("^")), into<AlternativeAlleleForm<ProteinOutcome>>)(in);
}

namespace {

// How many allele alternatives a chain holds whose first is followed by `rest`, for the
// storage reserved for it: one more than the "^[" in `rest`, at least two, counted up to 64 (a
// longer chain grows as usual), so that the alternatives of a short chain are not moved as it
// grows.
std::size_t expected_alternatives(std::string_view rest) {
    constexpr std::size_t most_counted = 64;
    std::size_t count = 1;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen places at a time: the "^" bytes of a block beside the "[" bytes one further on.
    constexpr std::size_t block = 16;
    const __m128i carets = _mm_set1_epi8('^'), opens = _mm_set1_epi8('[');
    for (; i + 1 + block <= rest.size() && count < most_counted; i += block) {
        const auto at = [&rest](std::size_t offset, __m128i of) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest.data() + offset));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        count += count_bits(at(i, carets) & at(i + 1, opens));
    }
    // The last places as one more block, read from a copy padded with zeros (which are neither
    // byte): byte by byte they would cost more than the blocks before them.
    if (i + 1 < rest.size() && count < most_counted) {
        char tail[block + 1] = {};
        std::memcpy(tail, rest.data() + i, rest.size() - i);
        const auto at = [&tail](std::size_t offset, __m128i of) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail + offset));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        count += count_bits(at(0, carets) & at(1, opens));
        i = rest.size();
    }
#endif
    // One pass over the bytes: in a chain a "^" comes every few bytes, where a search call per
    // "^" would cost more than the bytes it passes over.
    for (; i + 1 < rest.size() && count < most_counted; ++i)
        count += static_cast<std::size_t>(rest[i] == '^' && rest[i + 1] == '[');
    return std::clamp<std::size_t>(count, 2, most_counted);
}

// Appends each "," and produced outcome (protein_produced_outcome: predicted, else certain)
// that follows at `in` to `products`, each built straight into the list; returns the rest
// after the last. As append_outcomes, a long list is counted before it outgrows its storage.
std::string_view append_products(ProteinProducts& products, std::string_view in) {
    struct Appended {};
    auto append = [&products](OutcomeCertainty certainty) {
        return [&products, certainty](std::string_view rest, const auto& build) {
            auto outcome = [&] {
                return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), certainty}; });
            };
            products.emplace_back(built_from(outcome));
            return success(Appended{}, rest);
        };
    };
    for (;;) {
        if (products.size() == products.capacity() && products.size() >= detail::counted_list_length)
            products.reserve(products.size() + detail::count_list(protein_produced_outcome, tag(","), in));
        auto separator = tag(",")(in);
        if (!separator) return in;
        // The ordered choice of protein_produced_outcome; each keep is called only once its
        // form has been read whole, so a form that fails appends nothing.
        auto next = parenthesized_edit_form<Appended>(separator->rest, append(OutcomeCertainty::Predicted));
        if (!next) next = plain_edit_form<Appended>(separator->rest, append(OutcomeCertainty::Certain));
        if (!next) return in;
        in = next->rest;
    }
}

// [A,B,...], its first product A taken from `start`: derived_allele(protein_produced_outcome)
// with the products built straight into their list. The same texts are read in the same
// order: "[", A, then "," and a product as long as both follow (the list fails without a
// second), then "]".
Result<VariantDescription> derived_allele_from(std::string_view in, AlleleStart& start) {
    auto open = tag("[")(in);
    if (!open) return failure;
    auto first = start.take_produced(open->rest);
    if (!first) return failure;
    ProteinProducts products;
    products.reserve(expected_outcomes(first->rest, ','));
    products.push_back(std::move(first->value));
    const std::string_view rest = append_products(products, first->rest);
    if (products.size() < 2) return failure;
    auto close = tag("]")(rest);
    if (!close) return failure;
    return success_built(close->rest, [&] {
        return allele_description<ProteinOutcome>(
            DerivedAlleleForm<ProteinOutcome>{DerivedAllele<ProteinOutcome>::from_outcomes(std::move(products))});
    });
}

// `text` up to and with its last "]", none of it where it holds none. Most chains end the text.
// Out of line, so that the loop of append_allele_alternatives does not grow by it.
[[gnu::noinline]] std::string_view through_last_close(std::string_view text) noexcept {
    if (text.ends_with(']')) return text;
    const std::size_t last = text.rfind(']');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Appends each "^" and allele alternative that follows at `in` to `alternatives`, each built
// straight into the list; returns the rest after the last. As append_list (rules.hpp), a long
// list is counted before it outgrows its storage.
std::string_view append_allele_alternatives(std::vector<AlleleVariant<ProteinOutcome>>& alternatives,
                                            std::string_view in) {
    struct Appended {};
    auto append = [&alternatives](std::string_view rest, const auto& build) {
        alternatives.emplace_back(detail::BuiltBy<decltype(build)>{build});
        return success(Appended{}, rest);
    };
    // Every alternative ends with "]", so the alternatives are read from the text up to its
    // last "]" alone: one that begins after it fails at once, not where the text ends, and
    // none reads past its own "]" to decide what it is.
    const std::string_view text = in;
    if (takes_shortcuts) in = through_last_close(in);
    const auto rest_of_text = [&text](std::string_view rest) {
        return text.substr(static_cast<std::size_t>(rest.data() - text.data()));
    };
    for (;;) {
        if (alternatives.size() == alternatives.capacity() && alternatives.size() >= detail::counted_list_length)
            alternatives.reserve(alternatives.size() + detail::count_list(protein_allele_alternative, tag("^"), in));
        auto separator = tag("^")(in);
        if (!separator) return rest_of_text(in);
        auto next = allele_alternative_then<Appended>(separator->rest, append);
        if (!next) return rest_of_text(in);
        in = next->rest;
    }
}

// The allele forms of a protein description, in their order: allele alternatives joined by
// "^", a derived allele, an allele pair or one allele. The alternatives and the pair begin
// with the same allele component unless the first alternative is an uncertain pair
// [A(;)B]: the component is read once and kept while the derived allele is tried, since
// reading it again would give the same result and rest; so is the derived allele's first
// outcome.
Result<VariantDescription> protein_allele_forms(std::string_view in) {
    // The first alternative, then "^" and more: the list is collected in text order.
    auto alternatives = [](std::string_view rest, auto make_first) -> Result<VariantDescription> {
        auto second = preceded(tag("^"), protein_allele_alternative)(rest);
        if (!second) return failure;
        std::vector<AlleleVariant<ProteinOutcome>> all;
        all.reserve(expected_alternatives(rest));
        all.push_back(make_first());
        all.push_back(std::move(second->value));
        rest = append_allele_alternatives(all, second->rest);
        return success_built(rest, [&] {
            return allele_description<ProteinOutcome>(AlternativeAlleleForm<ProteinOutcome>{std::move(all)});
        });
    };

    // A lone allele [A] or a pair [A];[B...], once the alternatives have failed.
    auto one_allele_or_pair = [](Parsed<Allele<ProteinOutcome>>& component) {
        // The second allele, like every allele, ends with "]".
        auto second = opt(preceded(tag(";"), guarded(encloses('[', ']'), protein_allele_component)))(component.rest);
        return success_built(second->rest, [&] {
            if (!second->value) return allele_description<ProteinOutcome>(lone_allele(std::move(component.value)));
            return allele_description<ProteinOutcome>(
                alleles_in_trans(std::move(component.value), std::move(*second->value)));
        });
    };

    // The alternatives that begin with the allele component read, else that component alone
    // or the pair that begins with it: where the component is all that can begin there.
    auto alternatives_or_one_allele = [&](Parsed<Allele<ProteinOutcome>>& component) {
        if (auto found = alternatives(component.rest, [&] { return lone_allele(std::move(component.value)); }))
            return found;
        return one_allele_or_pair(component);
    };

    auto open = tag("[")(in);
    if (!open) return failure;
    auto as_read = [](std::string_view rest, const auto& build) { return success_built(rest, build); };
    switch (first_outcome_end(open->rest)) {
        case FirstOutcomeEnd::Plain: {
            // [A;B;...] read straight: no uncertain pair or derived allele can begin there.
            auto one = plain_allele_component<Allele<ProteinOutcome>>(open->rest, as_read);
            if (!one) return failure;
            return alternatives_or_one_allele(*one);
        }
        case FirstOutcomeEnd::UncertainPair: {
            // [A(;)B] read straight: only alternatives can begin with it.
            auto pair = plain_uncertain_pair<AlleleVariant<ProteinOutcome>>(open->rest, as_read);
            if (!pair) return failure;
            return alternatives(pair->rest, [&]() -> AlleleVariant<ProteinOutcome>&& { return std::move(pair->value); });
        }
        case FirstOutcomeEnd::PredictedPair: {
            // [(A)(;)B] read straight, as [A(;)B] is.
            auto pair = predicted_uncertain_pair<AlleleVariant<ProteinOutcome>>(open->rest, as_read);
            if (!pair) return failure;
            return alternatives(pair->rest, [&]() -> AlleleVariant<ProteinOutcome>&& { return std::move(pair->value); });
        }
        case FirstOutcomeEnd::PredictedList: {
            // [(A;B;...)] read straight, as [A;B;...] is.
            auto one = predicted_allele_list<Allele<ProteinOutcome>>(open->rest, as_read);
            if (!one) return failure;
            return alternatives_or_one_allele(*one);
        }
        case FirstOutcomeEnd::NoForm: return failure;
        case FirstOutcomeEnd::Other: break;
    }
    AlleleStart start(open->rest);
    AlleleAlternativeRead first = read_allele_alternative(in, start);
    Result<AlleleVariant<ProteinOutcome>>& uncertain_pair = first.uncertain_pair;
    Result<Allele<ProteinOutcome>>& component = first.component;
    if (uncertain_pair) {
        if (auto found = alternatives(uncertain_pair->rest, [&] { return std::move(uncertain_pair->value); })) return found;
    } else if (component) {
        if (auto found = alternatives(component->rest, [&] { return lone_allele(std::move(component->value)); }))
            return found;
    }
    // A derived allele [A,B] has a "," after its first produced outcome.
    auto derived = guarded([&start](std::string_view) { return start.may_be_derived(); },
                           [&start](std::string_view text) { return derived_allele_from(text, start); });
    if (auto found = derived(in)) return found;
    // Where the uncertain pair was read, the component fails: its list ends at the pair's
    // first outcome, which "(;)" follows instead of ";" or "]".
    if (uncertain_pair)
        component = guarded([](std::string_view) { return false; }, protein_allele_component)(in);
    if (!component) return failure;
    return one_allele_or_pair(*component);
}

// A keep for edit_form_from: the form as a produced protein of the given certainty, as the
// whole description X, else the first of two outcomes of unknown phase X(;)Y. (As
// uncertain_phase_or_one_outcome, with X built straight into the description.)
auto produced_description_of(OutcomeCertainty certainty) {
    return [certainty](std::string_view rest, const auto& build) -> Result<VariantDescription> {
        auto outcome = [&] {
            return holding<ProteinOutcome, ProteinProduced>([&] { return ProteinProduced{build(), certainty}; });
        };
        auto second = map(protein_produced_outcome, as_allele<ProteinOutcome>(AlleleStateCertainty::Certain));
        auto phase_unknown = preceded(tag("(;)"), second)(rest);
        if (!phase_unknown)
            return success_built(rest, [&] {
                return holding<VariantDescription, VariantDescription::Protein>(
                    [&] { return VariantDescription::Protein{outcome()}; });
            });
        return success_built(phase_unknown->rest, [&] {
            return allele_description<ProteinOutcome>(alleles_of_uncertain_phase(
                single_outcome_allele_built(outcome, AlleleStateCertainty::Certain), std::move(phase_unknown->value)));
        });
    };
}

// A produced outcome X (predicted, else certain), else X(;)Y, as the description.
Result<VariantDescription> produced_outcome_description(std::string_view in) {
    auto predicted = [](std::string_view text) {
        return parenthesized_edit_form<VariantDescription>(text, produced_description_of(OutcomeCertainty::Predicted));
    };
    auto certain = [](std::string_view text) {
        return plain_edit_form<VariantDescription>(text, produced_description_of(OutcomeCertainty::Certain));
    };
    return choice(predicted, certain)(in);
}

}  // namespace

Result<VariantDescription> protein_description(std::string_view in) {
    constexpr auto as_description = into<VariantDescription, VariantDescription::Protein>;
    // Between the allele pair and the lone allele stands only the uncertain phase, which
    // begins with a produced outcome and so never with "[": it fails wherever an allele can be
    // read. Where a produced outcome can be read, the forms tried between the uncertain phase
    // and the lone produced outcome fail: an allele begins with "[", the special outcomes with
    // "?" or "0", and an unchanged location has "=" where an edit kind must be.
    // Every allele form begins with "[" and ends with "]".
    return choice(guarded(encloses('[', ']'), protein_allele_forms), produced_outcome_description,
                  map(special_protein_outcome, as_description), map(protein_no_change_outcome, as_description))(in);
}

}  // namespace brindle::parser
