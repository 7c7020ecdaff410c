#pragma once

// A one-line, S-expression-like rendering of any model value, naming each node after the
// Python class it becomes and listing the arguments that class receives, for example
//   (HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) c
//       (NucleotideSubstitution (KnownLocation 4375 None) "C" "T"))
// (one line in reality). Positions are written compactly as in HGVS (4375, -45+6, *67-8,
// ?, Arg12); absent values are None, lists are [a b], enumerations their text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "brindle/error.hpp"
#include "brindle/model/core.hpp"
#include "brindle/model/text.hpp"

namespace brindle {

namespace dump_detail {

// The text being built. Being a type of this namespace, it makes every write() overload
// visible to the templates below by argument-dependent lookup, whatever order they come in.
struct Buffer {
    std::string text;
};

inline void write(Buffer& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.text += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.text += '\\';
            out.text += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out.text += "\\x";
            out.text += hex[c >> 4];
            out.text += hex[c & 0xf];
        } else {
            out.text += static_cast<char>(c);
        }
    }
    out.text += '"';
}
inline void write(Buffer& out, const std::string& text) { write(out, std::string_view(text)); }
inline void write(Buffer& out, bool value) { out.text += value ? "True" : "False"; }
inline void write(Buffer& out, std::int32_t value) { out.text += std::to_string(value); }
inline void write(Buffer& out, std::uint32_t value) { out.text += std::to_string(value); }
inline void write(Buffer& out, std::uint64_t value) { out.text += std::to_string(value); }

template <class E>
    requires std::is_enum_v<E>
void write(Buffer& out, E value) {
    out.text += text_of(value);
}

template <class T>
void write(Buffer& out, const std::optional<T>& value);
template <class T>
void write(Buffer& out, const std::vector<T>& values);
template <class... Ts>
void write(Buffer& out, const std::variant<Ts...>& value);

// "(Name arg arg ...)"
template <class... Args>
void node(Buffer& out, std::string_view name, const Args&... args) {
    out.text += '(';
    out.text += name;
    ((out.text += ' ', write(out, args)), ...);
    out.text += ')';
}

inline void write(Buffer& out, const Accession& a) { node(out, "Accession", a.raw, a.version); }
inline void write(Buffer& out, const ReferenceSpec& r) { node(out, "ReferenceSpec", r.primary, r.secondary); }

inline void write(Buffer& out, const NucleotideCoordinate& c) {
    const auto* known = std::get_if<NucleotideCoordinate::Known>(&c.value);
    if (!known) {
        out.text += '?';
        return;
    }
    if (known->anchor == NucleotideAnchor::RelativeCdsEnd) out.text += '*';
    out.text += std::to_string(known->position);
    if (known->offset > 0) out.text += '+';
    if (known->offset != 0) out.text += std::to_string(known->offset);
}
inline void write(Buffer& out, const ProteinCoordinate& c) {
    out.text += c.residue;
    out.text += std::to_string(c.ordinal);
}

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
    node(out, "PossibleRange", location.ranges.start.start, location.ranges.start.end);
    out.text += ' ';
    if (location.ranges.end)
        node(out, "PossibleRange", location.ranges.end->start, location.ranges.end->end);
    else
        out.text += "None";
    out.text += ')';
}

inline void write(Buffer& out, const KnownRepeatUnit& u) { node(out, "KnownRepeatUnit", u.sequence); }
inline void write(Buffer& out, const UnknownRepeatUnit&) { node(out, "UnknownRepeatUnit"); }
inline void write(Buffer& out, const KnownQuantity& q) { node(out, "KnownQuantity", q.count); }
inline void write(Buffer& out, const UncertainQuantity& q) { node(out, "UncertainQuantity", q.min, q.max); }
inline void write(Buffer& out, const UnknownQuantity&) { node(out, "UnknownQuantity"); }
inline void write(Buffer& out, const RepeatEdit& r) { node(out, "Repeat", r.unit, r.quantity); }

inline void write(Buffer& out, const LiteralSequence& s) { node(out, "LiteralSequence", s.sequence); }
inline void write(Buffer& out, const CopiedSequence& s) {
    node(out, "CopiedSequence", s.reference, s.coordinate_system, s.location, s.inverted);
}

inline void write(Buffer& out, const NucleotideEdit& edit) {
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, NucleotideNoChange>) node(out, "NucleotideNoChange", edit.location);
            else if constexpr (std::is_same_v<K, NucleotideSubstitution>)
                node(out, "NucleotideSubstitution", edit.location, kind.reference, kind.alternate);
            else if constexpr (std::is_same_v<K, NucleotideDeletion>) node(out, "NucleotideDeletion", edit.location);
            else if constexpr (std::is_same_v<K, NucleotideDuplication>)
                node(out, "NucleotideDuplication", edit.location);
            else if constexpr (std::is_same_v<K, NucleotideRepeat>)
                node(out, "NucleotideRepeat", edit.location, kind.blocks);
            else if constexpr (std::is_same_v<K, NucleotideInsertion>)
                node(out, "NucleotideInsertion", edit.location, kind.items);
            else if constexpr (std::is_same_v<K, NucleotideInversion>)
                node(out, "NucleotideInversion", edit.location);
            else
                node(out, "NucleotideDeletionInsertion", edit.location, kind.items);
        },
        edit.kind);
}

inline void write(Buffer& out, const ResidueChange& change) {
    if (const auto* one = std::get_if<ResidueChange::Residue>(&change.value))
        write(out, one->code);
    else
        write(out, std::get<ResidueChange::Alternatives>(change.value).codes);
}

inline void write(Buffer& out, const ProteinEdit& edit) {
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ProteinSubstitution>) node(out, "ProteinSubstitution", edit.location, kind.to);
            else if constexpr (std::is_same_v<K, ProteinDeletion>) node(out, "ProteinDeletion", edit.location);
            else if constexpr (std::is_same_v<K, ProteinDuplication>) node(out, "ProteinDuplication", edit.location);
            else if constexpr (std::is_same_v<K, ProteinRepeat>) node(out, "ProteinRepeat", edit.location, kind.repeat);
            else if constexpr (std::is_same_v<K, ProteinExtension>)
                node(out, "ProteinExtension", edit.location, kind.terminal, kind.to, kind.offset);
            else if constexpr (std::is_same_v<K, ProteinFrameshift>) {
                out.text += "(ProteinFrameshift ";
                write(out, edit.location);
                out.text += ' ';
                write(out, kind.to);
                out.text += ' ';
                if (kind.stop == ProteinFrameshiftStop::KnownProteinFrameshiftStop)
                    node(out, text_of(kind.stop), kind.stop_ordinal);
                else
                    node(out, text_of(kind.stop));
                out.text += ')';
            } else if constexpr (std::is_same_v<K, ProteinInsertion>) {
                std::visit(
                    [&](const auto& inserted) {
                        using I = std::decay_t<decltype(inserted)>;
                        if constexpr (std::is_same_v<I, KnownProteinInsertion>)
                            node(out, "KnownProteinInsertion", edit.location, inserted.residues);
                        else if constexpr (std::is_same_v<I, UnknownProteinInsertion>)
                            node(out, "UnknownProteinInsertion", edit.location, inserted.count);
                        else
                            node(out, "TerminatingProteinInsertion", edit.location, inserted.count);
                    },
                    kind.inserted);
            } else
                node(out, "ProteinDeletionInsertion", edit.location, kind.residues);
        },
        edit.kind);
}

inline void write(Buffer& out, const GenomicOutcome& o) { write(out, o.edit); }
inline void write(Buffer& out, const CodingDnaEdit& o) { write(out, o.edit); }
inline void write(Buffer& out, const CodingDnaUnknown&) { node(out, "CodingDnaUnknown"); }
inline void write(Buffer& out, const RnaProduced& o) { node(out, "RnaProduced", o.edit, o.certainty); }
inline void write(Buffer& out, const RnaNoChange& o) { node(out, "RnaNoChange", o.certainty); }
inline void write(Buffer& out, const RnaNotProduced& o) { node(out, "RnaNotProduced", o.certainty); }
inline void write(Buffer& out, const RnaUncertainSplicing&) { node(out, "RnaUncertainSplicing"); }
inline void write(Buffer& out, const RnaUnknown&) { node(out, "RnaUnknown"); }
inline void write(Buffer& out, const RnaIndeterminate&) { node(out, "RnaIndeterminate"); }
inline void write(Buffer& out, const ProteinUnknown&) { node(out, "ProteinUnknown"); }
inline void write(Buffer& out, const ProteinNotProduced& o) { node(out, "ProteinNotProduced", o.certainty); }
inline void write(Buffer& out, const ProteinNoChange& o) { node(out, "ProteinNoChange", o.location, o.certainty); }
inline void write(Buffer& out, const ProteinProduced& o) {
    if (const auto* single = std::get_if<ProteinEditForm::Single>(&o.edit.value))
        node(out, "ProteinProduced", single->edit, o.certainty);
    else
        node(out, "ProteinProducedAlternatives", std::get<ProteinEditForm::Alternatives>(o.edit.value).edits,
             o.certainty);
}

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

inline void write(Buffer& out, const VariantDescription& d) {
    std::visit([&](const auto& alternative) {
        if constexpr (requires { alternative.outcome; }) write(out, alternative.outcome);
        else write(out, alternative.form);
    }, d.value);
}

inline void write(Buffer& out, const HgvsVariant& v) {
    node(out, "HgvsVariant", v.reference, v.coordinate_system, v.description);
}

inline void write(Buffer& out, const ParseHgvsError& e) {
    node(out, "ParseHgvsError", e.kind, e.code, e.message, e.input, e.fragment, e.parser_version);
}

template <class T>
void write(Buffer& out, const std::optional<T>& value) {
    if (value)
        write(out, *value);
    else
        out.text += "None";
}
template <class T>
void write(Buffer& out, const std::vector<T>& values) {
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

}  // namespace dump_detail

// Renders any model value (or an error record) on one line.
template <class T>
std::string dump(const T& value) {
    dump_detail::Buffer out;
    dump_detail::write(out, value);
    return std::move(out.text);
}

}  // namespace brindle
