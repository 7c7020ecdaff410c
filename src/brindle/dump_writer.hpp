#pragma once

// The printing code behind brindle::dump: one write() per model type, and the generic
// forms (lists, optional values, alternatives, locations, alleles) over them. Tests use
// dump_any to show the value of any grammar rule the same way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "brindle/error.hpp"
#include "brindle/model/text.hpp"
#include "brindle/model/variant.hpp"

namespace brindle::dump_detail {

// The text being built. Being a type of this namespace, it makes every write() overload
// visible to the templates below by argument-dependent lookup, whatever order they come in.
struct Buffer {
    std::string text;
};

void write(Buffer& out, std::string_view text);
void write(Buffer& out, const std::string& text);
void write(Buffer& out, bool value);
void write(Buffer& out, std::int32_t value);
void write(Buffer& out, std::uint32_t value);
void write(Buffer& out, std::uint64_t value);

template <class E>
    requires std::is_enum_v<E>
void write(Buffer& out, E value) {
    out.text += text_of(value);
}

template <class T>
void write(Buffer& out, const std::optional<T>& value);

template <class T>
void write(Buffer& out, std::span<const T> values);

template <class T>
void write(Buffer& out, const std::vector<T>& values) {
    write(out, std::span<const T>(values));
}

template <class... Ts>
void write(Buffer& out, const std::variant<Ts...>& value);

// A boxed value is shown as the value.
template <class T>
void write(Buffer& out, const Box<T>& boxed) {
    write(out, *boxed);
}

template <class T>
void write(Buffer& out, const CompactVector<T>& values) {
    write(out, values.items());
}

// A list still being built, as some rules yield it.
template <class T>
void write(Buffer& out, const ListBuilder<T>& values) {
    write(out, values.items());
}

// "(Name arg arg ...)"
template <class... Args>
void node(Buffer& out, std::string_view name, const Args&... args) {
    out.text += '(';
    out.text += name;
    ((out.text += ' ', write(out, args)), ...);
    out.text += ')';
}

void write(Buffer& out, const Accession& a);
void write(Buffer& out, const ReferenceSpec& r);
void write(Buffer& out, const NucleotideCoordinate& c);
void write(Buffer& out, const ProteinCoordinate& c);

template <class T>
void write(Buffer& out, const Interval<Interval<T>>& range) {
    // An inner interval of an uncertain location is a possible range.
    node(out, "PossibleRange", range.start, range.end);
}

template <class T>
void write(Buffer& out, const Interval<T>& range) {
    // A bare interval (a copied stretch) is shown the way the Python side receives it.
    node(out, "KnownLocation", range.start, range.end);
}

template <class T>
void write(Buffer& out, const KnownLocation<T>& location) {
    node(out, "KnownLocation", location.interval.start, location.interval.end);
}

template <class T>
void write(Buffer& out, const UncertainLocation<T>& location) {
    out.text += "(UncertainLocation ";
    const auto& ranges = *location.ranges;
    node(out, "PossibleRange", ranges.start.start, ranges.start.end);
    out.text += ' ';
    if (ranges.end)
        node(out, "PossibleRange", ranges.end->start, ranges.end->end);
    else
        out.text += "None";
    out.text += ')';
}

void write(Buffer& out, const KnownRepeatUnit& u);
void write(Buffer& out, const UnknownRepeatUnit&);
void write(Buffer& out, const KnownQuantity& q);
void write(Buffer& out, const UncertainQuantity& q);
void write(Buffer& out, const UnknownQuantity&);
void write(Buffer& out, const RepeatEdit& r);
void write(Buffer& out, const LiteralSequence& s);
void write(Buffer& out, const CopiedSequence& s);
void write(Buffer& out, const NucleotideEdit& edit);
void write(Buffer& out, const ResidueChange& change);
void write(Buffer& out, const ProteinEdit& edit);
void write(Buffer& out, const GenomicOutcome& o);
void write(Buffer& out, const CodingDnaEdit& o);
void write(Buffer& out, const CodingDnaUnknown&);
void write(Buffer& out, const RnaProduced& o);
void write(Buffer& out, const RnaNoChange& o);
void write(Buffer& out, const RnaNotProduced& o);
void write(Buffer& out, const RnaUncertainSplicing&);
void write(Buffer& out, const RnaUnknown&);
void write(Buffer& out, const RnaIndeterminate&);
void write(Buffer& out, const ProteinUnknown&);
void write(Buffer& out, const ProteinNotProduced& o);
void write(Buffer& out, const ProteinNoChange& o);
void write(Buffer& out, const ProteinProduced& o);

template <class T>
void write(Buffer& out, const Allele<T>& a) {
    node(out, "Allele", a.outcomes, a.state_certainty);
}

template <class T>
void write(Buffer& out, const AlleleVariant<T>& v) {
    node(out, "AlleleVariant", v.first_allele, v.second_allele, v.phase, v.unphased_outcomes);
}

template <class T>
void write(Buffer& out, const DerivedAlleleForm<T>& f) {
    node(out, "DerivedAlleleForm", f.derived.outcomes());
}

template <class T>
void write(Buffer& out, const AlternativeAlleleForm<T>& f) {
    node(out, "AlternativeAlleleForm", f.alternatives);
}

void write(Buffer& out, const VariantDescription& d);
void write(Buffer& out, const HgvsVariant& v);
void write(Buffer& out, const ParseHgvsError& e);

template <class T>
void write(Buffer& out, const std::optional<T>& value) {
    if (value)
        write(out, *value);
    else
        out.text += "None";
}

template <class T>
void write(Buffer& out, std::span<const T> values) {
    out.text += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out.text += ' ';
        write(out, values[i]);
    }
    out.text += ']';
}

template <class... Ts>
void write(Buffer& out, const std::variant<Ts...>& value) {
    std::visit([&](const auto& alternative) { write(out, alternative); }, value);
}

// Renders any model value, or a list, optional value or alternative of them, on one line.
template <class T>
std::string dump_any(const T& value) {
    Buffer out;
    write(out, value);
    return std::move(out.text);
}

}  // namespace brindle::dump_detail
