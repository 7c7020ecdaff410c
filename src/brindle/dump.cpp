/*
 * Renders model values, parse errors and plain text as one line of nested, parenthesised nodes,
 * which shows how a value is built rather than how HGVS would spell it. The public functions at
 * the end hand their argument to dump_any, which makes a Buffer, calls write on it and returns the
 * text. Each write only appends, and most of them pass their fields to node, which calls write
 * again for each field, so the output follows the nesting of the value. The generic forms, such as
 * lists and optional values, come from the header.
 */
#include "brindle/dump.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "dump_writer.hpp"

namespace brindle {

namespace dump_detail {

// Text is quoted so that empty strings and embedded spaces stay visible. Bytes from 0x80 up pass
// through unchanged, which keeps UTF-8 readable. The loop variable must be unsigned: as a negative
// char such a byte would pass the c < 0x20 test and then index hex out of range.
void write(Buffer& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.text += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.text += '\\';
            out.text += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            // Control bytes take exactly two hex digits, so a tab (0x09) becomes \x09 and a line
            // break cannot split the dump over two lines.
            out.text += "\\x";
            out.text += hex[c >> 4];
            out.text += hex[c & 0xf];
        } else {
            out.text += static_cast<char>(c);
        }
    }
    out.text += '"';
}

void write(Buffer& out, const std::string& text) { write(out, std::string_view(text)); }
// A raw character pointer would choose this overload, because pointer to bool is a standard
// conversion and beats the one to string_view. Pass names and literals as string_view or
// std::string.
void write(Buffer& out, bool value) { out.text += value ? "True" : "False"; }
void write(Buffer& out, std::int32_t value) { out.text += std::to_string(value); }
void write(Buffer& out, std::uint32_t value) { out.text += std::to_string(value); }
void write(Buffer& out, std::uint64_t value) { out.text += std::to_string(value); }
void write(Buffer& out, const Accession& a) { node(out, "Accession", a.raw, a.version); }
void write(Buffer& out, const ReferenceSpec& r) { node(out, "ReferenceSpec", r.primary, r.secondary); }

// Coordinates are compact tokens, not nodes: 76, *5, 76+3, 76-2 or ?. Only the CDS end anchor gets
// a mark; the other anchors print the stored number alone, with its own sign.
void write(Buffer& out, const NucleotideCoordinate& c) {
    const auto* known = std::get_if<NucleotideCoordinate::Known>(&c.value);
    if (!known) {
        out.text += '?';
        return;
    }
    if (known->anchor == NucleotideAnchor::RelativeCdsEnd) out.text += '*';
    out.text += std::to_string(known->position);
    // to_string supplies the minus of a negative offset but no plus, so the plus is added by hand.
    // A zero offset prints nothing.
    if (known->offset > 0) out.text += '+';
    if (known->offset != 0) out.text += std::to_string(known->offset);
}

void write(Buffer& out, const ProteinCoordinate& c) {
    out.text += c.residue;
    out.text += std::to_string(c.ordinal);
}

void write(Buffer& out, const KnownRepeatUnit& u) { node(out, "KnownRepeatUnit", u.sequence); }
void write(Buffer& out, const UnknownRepeatUnit&) { node(out, "UnknownRepeatUnit"); }
void write(Buffer& out, const KnownQuantity& q) { node(out, "KnownQuantity", q.count); }
// A bound that is absent prints as None, so a range open at the top gives (UncertainQuantity 10
// None).
void write(Buffer& out, const UncertainQuantity& q) { node(out, "UncertainQuantity", q.min, q.max); }
void write(Buffer& out, const UnknownQuantity&) { node(out, "UnknownQuantity"); }
void write(Buffer& out, const RepeatEdit& r) { node(out, "Repeat", r.unit, r.quantity); }
void write(Buffer& out, const LiteralSequence& s) { node(out, "LiteralSequence", s.sequence); }

// All four fields are printed even when the reference or coordinate system is absent; None keeps
// each one at its place.
void write(Buffer& out, const CopiedSequence& s) {
    node(out, "CopiedSequence", s.reference, s.coordinate_system, s.location, s.inverted);
}

// The location lives on the edit and the details on its kind; both are merged into one node named
// after the kind.
void write(Buffer& out, const NucleotideEdit& edit) {
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            // The tests must be if constexpr, since members such as reference or items exist only
            // on some kinds. The last else names no type, so a new kind with items would be
            // printed there under the wrong name unless it gets its own branch.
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

// No node is wrapped around the change: one residue prints as its code, alternatives as their list
// of codes.
void write(Buffer& out, const ResidueChange& change) {
    if (const auto* one = std::get_if<ResidueChange::Residue>(&change.value))
        write(out, one->code);
    else
        write(out, std::get<ResidueChange::Alternatives>(change.value).codes);
}

void write(Buffer& out, const ProteinEdit& edit) {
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
                // Written by hand because the stop is a nested node whose shape depends on its
                // value: the ordinal appears only for a known stop, and the other stops print just
                // their name in parentheses.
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
                // A second visit picks the node name from what was inserted, so the name
                // ProteinInsertion itself does not appear in the dump. The location still comes
                // from the enclosing edit.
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

// Genomic outcomes and coding DNA edits add no node of their own; the edit stands in their place.
void write(Buffer& out, const GenomicOutcome& o) { write(out, o.edit); }
void write(Buffer& out, const CodingDnaEdit& o) { write(out, o.edit); }
void write(Buffer& out, const CodingDnaUnknown&) { node(out, "CodingDnaUnknown"); }
void write(Buffer& out, const RnaProduced& o) { node(out, "RnaProduced", o.edit, o.certainty); }
void write(Buffer& out, const RnaNoChange& o) { node(out, "RnaNoChange", o.certainty); }
void write(Buffer& out, const RnaNotProduced& o) { node(out, "RnaNotProduced", o.certainty); }
void write(Buffer& out, const RnaUncertainSplicing&) { node(out, "RnaUncertainSplicing"); }
void write(Buffer& out, const RnaUnknown&) { node(out, "RnaUnknown"); }
void write(Buffer& out, const RnaIndeterminate&) { node(out, "RnaIndeterminate"); }
void write(Buffer& out, const ProteinUnknown&) { node(out, "ProteinUnknown"); }
void write(Buffer& out, const ProteinNotProduced& o) { node(out, "ProteinNotProduced", o.certainty); }
void write(Buffer& out, const ProteinNoChange& o) { node(out, "ProteinNoChange", o.location, o.certainty); }

// The two forms get different node names, so a single edit and a list of alternatives cannot be
// confused.
void write(Buffer& out, const ProteinProduced& o) {
    if (const auto* single = std::get_if<ProteinEditForm::Single>(&o.edit.value))
        node(out, "ProteinProduced", single->edit, o.certainty);
    else
        node(out, "ProteinProducedAlternatives", std::get<ProteinEditForm::Alternatives>(o.edit.value).edits,
             o.certainty);
}

// The requires test asks at compile time whether the alternative has an outcome member; those
// without one must have a form. The kind of description is not printed, but the coordinate system
// shown by HgvsVariant beside it tells.
void write(Buffer& out, const VariantDescription& d) {
    std::visit([&](const auto& alternative) {
        if constexpr (requires { alternative.outcome; }) write(out, alternative.outcome);
        else write(out, alternative.form);
    }, d.value);
}

void write(Buffer& out, const HgvsVariant& v) {
    node(out, "HgvsVariant", v.reference, v.coordinate_system, v.description);
}

// The fragment is optional and prints as None when no part of the input was singled out.
void write(Buffer& out, const ParseHgvsError& e) {
    node(out, "ParseHgvsError", e.kind, e.code, e.message, e.input, e.fragment, e.parser_version);
}

}  // namespace dump_detail

std::string dump(const HgvsVariant& variant) { return dump_detail::dump_any(variant); }
std::string dump(const VariantDescription& description) { return dump_detail::dump_any(description); }
std::string dump(const ParseHgvsError& error) { return dump_detail::dump_any(error); }
std::string dump(std::string_view text) { return dump_detail::dump_any(text); }

}  // namespace brindle
