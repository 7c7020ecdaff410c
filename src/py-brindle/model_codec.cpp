#include "model_codec.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "brindle/invariant.hpp"
#include "brindle/model/text.hpp"

namespace brindle::py {

namespace {

template <class... Fs>
struct overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

// A tuple that takes over the given references, in order.
PyRef make_tuple(std::vector<PyRef> items) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(items.size()));
    if (tuple == nullptr) fail_to_make("could not create a tuple for a model list");
    for (std::size_t i = 0; i < items.size(); ++i) PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), items[i].release());
    return PyRef::steal(tuple);
}

// Converts every element in order and builds the tuple only once all of them succeeded; the
// first failing element ends the list and the elements made before it are released.
template <class T, class Convert>
PyResult tuple_of(const std::vector<T>& items, Convert&& convert) {
    std::vector<PyRef> converted;
    converted.reserve(items.size());
    for (const T& item : items) {
        PyResult element = convert(item);
        if (!element) return element;
        converted.push_back(std::move(element).value());
    }
    return make_tuple(std::move(converted));
}

// The converted value, or None when it is absent.
template <class T, class Convert>
PyResult optional_of(const std::optional<T>& value, Convert&& convert) {
    if (!value) return none();
    return convert(*value);
}

PyResult str_of(const std::string& text) { return make_str(text); }

PyResult tuple_of_str(const std::vector<std::string>& texts) { return tuple_of(texts, str_of); }

}  // namespace

// ---- lookups and enumerations ------------------------------------------------------------

PyResult PyModelCodec::lookup(std::string_view class_name) const { return get_attribute(models_, class_name); }

PyResult PyModelCodec::enumeration(std::string_view class_name, std::string_view text) const {
    return construct(class_name, make_str(text));
}

PyResult PyModelCodec::coordinate_system(CoordinateSystem system) const {
    return enumeration("CoordinateSystem", text_of(system));
}

PyResult PyModelCodec::outcome_certainty(OutcomeCertainty certainty) const {
    return enumeration("OutcomeCertainty", text_of(certainty));
}

PyResult PyModelCodec::allele_state_certainty(AlleleStateCertainty certainty) const {
    return enumeration("AlleleStateCertainty", text_of(certainty));
}

PyResult PyModelCodec::allele_phase(AllelePhase phase) const { return enumeration("AllelePhase", text_of(phase)); }

// ---- envelope and reference ----------------------------------------------------------------

PyResult PyModelCodec::hgvs_variant(const HgvsVariant& variant) const {
    PyResult reference = optional_of(variant.reference, [&](const ReferenceSpec& value) { return reference_spec(value); });
    if (!reference) return reference;
    PyResult system = coordinate_system(variant.coordinate_system);
    if (!system) return system;
    PyResult description = variant_description(variant.description);
    if (!description) return description;
    return construct("HgvsVariant", reference.value(), system.value(), description.value());
}

PyResult PyModelCodec::variant_description(const VariantDescription& description) const {
    const auto genomic = [&](const GenomicOutcome& outcome) { return genomic_outcome(outcome); };
    const auto coding_dna = [&](const CodingDnaOutcome& outcome) { return coding_dna_outcome(outcome); };
    const auto rna = [&](const RnaOutcome& outcome) { return rna_outcome(outcome); };
    const auto protein = [&](const ProteinOutcome& outcome) { return protein_outcome(outcome); };
    return std::visit(
        overloaded{
            [&](const VariantDescription::Genomic& single) { return genomic(single.outcome); },
            [&](const VariantDescription::Rna& single) { return rna(single.outcome); },
            [&](const VariantDescription::CodingDna& single) { return coding_dna(single.outcome); },
            [&](const VariantDescription::Protein& single) { return protein(single.outcome); },
            [&](const VariantDescription::GenomicAllele& allele) { return allele_form_with(allele.form, genomic); },
            [&](const VariantDescription::CodingDnaAllele& allele) {
                return allele_form_with(allele.form, coding_dna);
            },
            [&](const VariantDescription::RnaAllele& allele) { return allele_form_with(allele.form, rna); },
            [&](const VariantDescription::ProteinAllele& allele) { return allele_form_with(allele.form, protein); },
        },
        description.value);
}

PyResult PyModelCodec::reference_spec(const ReferenceSpec& reference) const {
    // The secondary accession is converted before the ReferenceSpec class is looked up.
    PyResult secondary = optional_of(reference.secondary, [&](const Accession& value) { return accession(value); });
    if (!secondary) return secondary;
    PyResult reference_class = lookup("ReferenceSpec");
    if (!reference_class) return reference_class;
    PyResult primary = accession(reference.primary);
    if (!primary) return primary;
    return call_positional(reference_class.value(), primary.value(), secondary.value());
}

PyResult PyModelCodec::accession(const Accession& value) const {
    PyResult accession_class = lookup("Accession");
    if (!accession_class) return accession_class;
    const PyRef version = value.version ? make_int(static_cast<long>(*value.version)) : none();
    return call_positional(accession_class.value(), make_str(value.raw), version);
}

// ---- positions and locations -----------------------------------------------------------------

PyResult PyModelCodec::nucleotide_coordinate(const NucleotideCoordinate& coordinate) const {
    PyResult coordinate_class = lookup("NucleotideCoordinate");
    if (!coordinate_class) return coordinate_class;
    const auto* known = std::get_if<NucleotideCoordinate::Known>(&coordinate.value);
    if (known == nullptr) return call_positional(coordinate_class.value(), none(), none(), none());
    PyResult anchor = enumeration("NucleotideAnchor", text_of(known->anchor));
    if (!anchor) return anchor;
    return call_positional(coordinate_class.value(), anchor.value(), make_int(long{known->position}),
                           make_int(long{known->offset}));
}

PyResult PyModelCodec::protein_coordinate(const ProteinCoordinate& coordinate) const {
    return construct("ProteinCoordinate", make_str(coordinate.residue), make_int(long{coordinate.ordinal}));
}

template <class T, class Convert>
PyResult PyModelCodec::possible_range_with(const Interval<T>& interval, Convert convert) const {
    PyResult end = optional_of(interval.end, convert);
    if (!end) return end;
    PyResult range_class = lookup("PossibleRange");
    if (!range_class) return range_class;
    PyResult start = convert(interval.start);
    if (!start) return start;
    return call_positional(range_class.value(), start.value(), end.value());
}

template <class T, class Convert>
PyResult PyModelCodec::location_with(const Location<T>& location, Convert convert) const {
    if (const auto* known = std::get_if<KnownLocation<T>>(&location)) {
        PyResult end = optional_of(known->interval.end, convert);
        if (!end) return end;
        PyResult location_class = lookup("KnownLocation");
        if (!location_class) return location_class;
        PyResult start = convert(known->interval.start);
        if (!start) return start;
        return call_positional(location_class.value(), start.value(), end.value());
    }
    const auto& ranges = std::get<UncertainLocation<T>>(location).ranges;
    const auto range = [&](const Interval<T>& interval) { return possible_range_with(interval, convert); };
    PyResult end = optional_of(ranges.end, range);
    if (!end) return end;
    PyResult location_class = lookup("UncertainLocation");
    if (!location_class) return location_class;
    PyResult start = range(ranges.start);
    if (!start) return start;
    return call_positional(location_class.value(), start.value(), end.value());
}

PyResult PyModelCodec::nucleotide_location(const Location<NucleotideCoordinate>& location) const {
    return location_with(location, [&](const NucleotideCoordinate& value) { return nucleotide_coordinate(value); });
}

PyResult PyModelCodec::protein_location(const Location<ProteinCoordinate>& location) const {
    return location_with(location, [&](const ProteinCoordinate& value) { return protein_coordinate(value); });
}

// ---- nucleotide edits and repeats ------------------------------------------------------------

PyResult PyModelCodec::nucleotide_edit(const NucleotideEdit& edit) const {
    // The location always comes first, before anything about the kind.
    PyResult location = nucleotide_location(edit.location);
    if (!location) return location;
    const PyRef& where = location.value();

    // Edits that take nothing but their location.
    const auto located = [&](std::string_view class_name) -> PyResult {
        return construct(class_name, where);
    };
    // Edits whose second argument is a list converted before the class lookup.
    const auto with_list = [&](std::string_view class_name, PyResult list) -> PyResult {
        if (!list) return list;
        return construct(class_name, where, list.value());
    };

    return std::visit(
        overloaded{
            [&](const NucleotideNoChange&) { return located("NucleotideNoChange"); },
            [&](const NucleotideSubstitution& substitution) -> PyResult {
                return construct("NucleotideSubstitution", where, make_str(substitution.reference),
                                 make_str(substitution.alternate));
            },
            [&](const NucleotideDeletion&) { return located("NucleotideDeletion"); },
            [&](const NucleotideDuplication&) { return located("NucleotideDuplication"); },
            [&](const NucleotideRepeat& repeat) {
                return with_list("NucleotideRepeat", repeat_blocks_to_py_tuple(repeat.blocks));
            },
            [&](const NucleotideInsertion& insertion) {
                return with_list("NucleotideInsertion", nucleotide_sequence_items_to_py_tuple(insertion.items));
            },
            [&](const NucleotideInversion&) { return located("NucleotideInversion"); },
            [&](const NucleotideDeletionInsertion& deletion_insertion) {
                return with_list("NucleotideDeletionInsertion",
                                 nucleotide_sequence_items_to_py_tuple(deletion_insertion.items));
            },
        },
        edit.kind);
}

PyResult PyModelCodec::nucleotide_sequence_items_to_py_tuple(const std::vector<NucleotideSequenceItem>& items) const {
    return tuple_of(items, [&](const NucleotideSequenceItem& item) { return nucleotide_sequence_item(item); });
}

PyResult PyModelCodec::repeat_blocks_to_py_tuple(const std::vector<RepeatEdit>& blocks) const {
    return tuple_of(blocks, [&](const RepeatEdit& block) { return repeat_edit(block); });
}

PyResult PyModelCodec::nucleotide_sequence_item(const NucleotideSequenceItem& item) const {
    return std::visit(overloaded{
                          [&](const LiteralSequence& literal) -> PyResult {
                              return construct("LiteralSequence", make_str(literal.sequence));
                          },
                          // A repeat item is its Repeat object; there is no wrapper.
                          [&](const RepeatEdit& block) { return repeat_edit(block); },
                          [&](const CopiedSequence& copied) { return copied_sequence(copied); },
                      },
                      item);
}

PyResult PyModelCodec::copied_sequence(const CopiedSequence& copied) const {
    PyResult reference = optional_of(copied.reference, [&](const ReferenceSpec& value) { return reference_spec(value); });
    if (!reference) return reference;
    PyResult system = optional_of(copied.coordinate_system, [&](CoordinateSystem value) { return coordinate_system(value); });
    if (!system) return system;

    // The copied stretch is a plain interval, shown as a KnownLocation: start, then end,
    // then the class.
    PyResult start = nucleotide_coordinate(copied.location.start);
    if (!start) return start;
    PyResult end = optional_of(copied.location.end,
                               [&](const NucleotideCoordinate& value) { return nucleotide_coordinate(value); });
    if (!end) return end;
    PyResult location_class = lookup("KnownLocation");
    if (!location_class) return location_class;
    PyResult location = call_positional(location_class.value(), start.value(), end.value());
    if (!location) return location;

    return construct("CopiedSequence", reference.value(), system.value(), location.value(), make_bool(copied.inverted));
}

PyResult PyModelCodec::repeat_edit(const RepeatEdit& block) const {
    PyResult unit = optional_of(block.unit, [&](const RepeatUnit& value) { return repeat_unit(value); });
    if (!unit) return unit;
    PyResult quantity = repeat_quantity(block.quantity);
    if (!quantity) return quantity;
    return construct("Repeat", unit.value(), quantity.value());
}

PyResult PyModelCodec::repeat_unit(const RepeatUnit& unit) const {
    return std::visit(overloaded{
                          [&](const KnownRepeatUnit& known) -> PyResult {
                              return construct("KnownRepeatUnit", make_str(known.sequence));
                          },
                          [&](const UnknownRepeatUnit&) -> PyResult {
                              return construct("UnknownRepeatUnit");
                          },
                      },
                      unit);
}

PyResult PyModelCodec::repeat_quantity(const RepeatQuantity& quantity) const {
    return std::visit(overloaded{
                          [&](const KnownQuantity& known) -> PyResult {
                              return construct("KnownQuantity", make_int(known.count));
                          },
                          [&](const UncertainQuantity& uncertain) -> PyResult {
                              PyResult quantity_class = lookup("UncertainQuantity");
                              if (!quantity_class) return quantity_class;
                              const PyRef min = uncertain.min ? make_int(*uncertain.min) : none();
                              const PyRef max = uncertain.max ? make_int(*uncertain.max) : none();
                              return call_positional(quantity_class.value(), min, max);
                          },
                          [&](const UnknownQuantity&) -> PyResult {
                              return construct("UnknownQuantity");
                          },
                      },
                      quantity);
}

// ---- protein edits and outcomes ----------------------------------------------------------------

PyResult PyModelCodec::residue_change(const ResidueChange& change) const {
    return std::visit(overloaded{
                          [](const ResidueChange::Residue& residue) -> PyResult { return make_str(residue.code); },
                          [](const ResidueChange::Alternatives& alternatives) {
                              return tuple_of_str(alternatives.codes);
                          },
                      },
                      change.value);
}

PyResult PyModelCodec::protein_edit(const ProteinEdit& edit) const {
    PyResult location = protein_location(edit.location);
    if (!location) return location;
    const PyRef& where = location.value();

    // Edits whose class is called with the location and one value made before the lookup.
    const auto with_value = [&](std::string_view class_name, PyResult value) -> PyResult {
        if (!value) return value;
        return construct(class_name, where, value.value());
    };
    const auto located = [&](std::string_view class_name) -> PyResult {
        return construct(class_name, where);
    };
    const auto with_count = [&](std::string_view class_name, std::uint64_t count) -> PyResult {
        return construct(class_name, where, make_int(count));
    };

    return std::visit(
        overloaded{
            [&](const ProteinSubstitution& substitution) {
                return with_value("ProteinSubstitution", residue_change(substitution.to));
            },
            [&](const ProteinDeletion&) { return located("ProteinDeletion"); },
            [&](const ProteinDuplication&) { return located("ProteinDuplication"); },
            [&](const ProteinRepeat& repeat) { return with_value("ProteinRepeat", repeat_edit(repeat.repeat)); },
            [&](const ProteinExtension& extension) -> PyResult {
                PyResult terminal = enumeration("ProteinExtensionTerminal", text_of(extension.terminal));
                if (!terminal) return terminal;
                PyResult extension_class = lookup("ProteinExtension");
                if (!extension_class) return extension_class;
                const PyRef to = extension.to ? make_str(*extension.to) : none();
                const PyRef offset = extension.offset ? make_int(long{*extension.offset}) : none();
                return call_positional(extension_class.value(), where, terminal.value(), to, offset);
            },
            [&](const ProteinFrameshift& frameshift) -> PyResult {
                PyResult to = optional_of(frameshift.to, [&](const ResidueChange& change) { return residue_change(change); });
                if (!to) return to;
                PyResult stop = frameshift_stop(frameshift);
                if (!stop) return stop;
                return construct("ProteinFrameshift", where, to.value(), stop.value());
            },
            [&](const ProteinInsertion& insertion) {
                return std::visit(
                    overloaded{
                        [&](const KnownProteinInsertion& known) {
                            return with_value("KnownProteinInsertion", tuple_of_str(known.residues));
                        },
                        [&](const UnknownProteinInsertion& unknown) {
                            return with_count("UnknownProteinInsertion", unknown.count);
                        },
                        [&](const TerminatingProteinInsertion& terminating) {
                            return with_count("TerminatingProteinInsertion", terminating.count);
                        },
                    },
                    insertion.inserted);
            },
            [&](const ProteinDeletionInsertion& deletion_insertion) {
                return with_value("ProteinDeletionInsertion", tuple_of_str(deletion_insertion.residues));
            },
        },
        edit.kind);
}

PyResult PyModelCodec::frameshift_stop(const ProteinFrameshift& frameshift) const {
    PyResult stop_class = lookup(text_of(frameshift.stop));
    if (!stop_class) return stop_class;
    if (frameshift.stop != ProteinFrameshiftStop::KnownProteinFrameshiftStop) return call_positional(stop_class.value());
    require_invariant(frameshift.stop_ordinal.has_value(), "known frameshift stop requires ordinal");
    return call_positional(stop_class.value(), make_int(*frameshift.stop_ordinal));
}

PyResult PyModelCodec::protein_outcome(const ProteinOutcome& outcome) const {
    return std::visit(
        overloaded{
            [&](const ProteinUnknown&) -> PyResult {
                return construct("ProteinUnknown");
            },
            [&](const ProteinNotProduced& not_produced) -> PyResult {
                PyResult certainty = outcome_certainty(not_produced.certainty);
                if (!certainty) return certainty;
                return construct("ProteinNotProduced", certainty.value());
            },
            [&](const ProteinNoChange& no_change) -> PyResult {
                PyResult location = optional_of(no_change.location, [&](const Location<ProteinCoordinate>& value) {
                    return protein_location(value);
                });
                if (!location) return location;
                PyResult certainty = outcome_certainty(no_change.certainty);
                if (!certainty) return certainty;
                return construct("ProteinNoChange", location.value(), certainty.value());
            },
            [&](const ProteinProduced& produced) -> PyResult {
                // Certainty first, so a missing certainty class surfaces before any edit class.
                PyResult certainty = outcome_certainty(produced.certainty);
                if (!certainty) return certainty;
                if (const auto* single = std::get_if<ProteinEditForm::Single>(&produced.edit.value)) {
                    PyResult edit = protein_edit(single->edit);
                    if (!edit) return edit;
                    return construct("ProteinProduced", edit.value(), certainty.value());
                }
                const auto& alternatives = std::get<ProteinEditForm::Alternatives>(produced.edit.value);
                PyResult edits = tuple_of(alternatives.edits, [&](const ProteinEdit& edit) { return protein_edit(edit); });
                if (!edits) return edits;
                return construct("ProteinProducedAlternatives", edits.value(), certainty.value());
            },
        },
        outcome);
}

// ---- alleles and outcomes ------------------------------------------------------------------------

template <class T, class Convert>
PyResult PyModelCodec::allele_form_with(const AlleleForm<T>& form, Convert convert) const {
    return std::visit(overloaded{
                          [&](const AlleleVariant<T>& variant) { return allele_variant_with(variant, convert); },
                          [&](const DerivedAlleleForm<T>& derived) -> PyResult {
                              PyResult outcomes = tuple_of(derived.derived.outcomes(), convert);
                              if (!outcomes) return outcomes;
                              return construct("DerivedAlleleForm", outcomes.value());
                          },
                          [&](const AlternativeAlleleForm<T>& alternative) -> PyResult {
                              PyResult variants = tuple_of(alternative.alternatives, [&](const AlleleVariant<T>& variant) {
                                  return allele_variant_with(variant, convert);
                              });
                              if (!variants) return variants;
                              return construct("AlternativeAlleleForm", variants.value());
                          },
                      },
                      form);
}

template <class T, class Convert>
PyResult PyModelCodec::allele_variant_with(const AlleleVariant<T>& variant, Convert convert) const {
    const auto allele = [&](const Allele<T>& value) { return allele_with(value, convert); };
    PyResult first = allele(variant.first_allele);
    if (!first) return first;
    PyResult second = optional_of(variant.second_allele, allele);
    if (!second) return second;
    PyResult phase = optional_of(variant.phase, [&](AllelePhase value) { return allele_phase(value); });
    if (!phase) return phase;
    PyResult unphased = tuple_of(variant.unphased_outcomes, convert);
    if (!unphased) return unphased;
    return construct("AlleleVariant", first.value(), second.value(), phase.value(), unphased.value());
}

template <class T, class Convert>
PyResult PyModelCodec::allele_with(const Allele<T>& allele, Convert convert) const {
    PyResult outcomes = tuple_of(allele.outcomes, convert);
    if (!outcomes) return outcomes;
    PyResult state = allele_state_certainty(allele.state_certainty);
    if (!state) return state;
    return construct("Allele", outcomes.value(), state.value());
}

// A genomic outcome is its edit; it makes no object of its own.
PyResult PyModelCodec::genomic_outcome(const GenomicOutcome& outcome) const { return nucleotide_edit(outcome.edit); }

PyResult PyModelCodec::coding_dna_outcome(const CodingDnaOutcome& outcome) const {
    return std::visit(overloaded{
                          [&](const CodingDnaEdit& edit) { return nucleotide_edit(edit.edit); },
                          [&](const CodingDnaUnknown&) -> PyResult {
                              return construct("CodingDnaUnknown");
                          },
                      },
                      outcome);
}

PyResult PyModelCodec::rna_outcome(const RnaOutcome& outcome) const {
    const auto no_arguments = [&](std::string_view class_name) -> PyResult {
        return construct(class_name);
    };
    const auto with_certainty = [&](std::string_view class_name, OutcomeCertainty value) -> PyResult {
        PyResult certainty = outcome_certainty(value);
        if (!certainty) return certainty;
        return construct(class_name, certainty.value());
    };
    return std::visit(overloaded{
                          [&](const RnaProduced& produced) -> PyResult {
                              // An RNA edit is always wrapped, since it carries a certainty.
                              PyResult edit = nucleotide_edit(produced.edit);
                              if (!edit) return edit;
                              PyResult certainty = outcome_certainty(produced.certainty);
                              if (!certainty) return certainty;
                              return construct("RnaProduced", edit.value(), certainty.value());
                          },
                          [&](const RnaNoChange& no_change) { return with_certainty("RnaNoChange", no_change.certainty); },
                          [&](const RnaNotProduced& not_produced) {
                              return with_certainty("RnaNotProduced", not_produced.certainty);
                          },
                          [&](const RnaUncertainSplicing&) { return no_arguments("RnaUncertainSplicing"); },
                          [&](const RnaUnknown&) { return no_arguments("RnaUnknown"); },
                          [&](const RnaIndeterminate&) { return no_arguments("RnaIndeterminate"); },
                      },
                      outcome);
}

}  // namespace brindle::py
