#pragma once

// PyModelCodec turns a parsed variant into a tree of instances of the classes of
// brindle.models: one class lookup and one positional call per model node, lists as tuples,
// absent values as None, enumerations as their class called with the fixed text.

#include <optional>
#include <vector>

#include "brindle/model/text.hpp"
#include "brindle/model/variant.hpp"
#include "class_names.hpp"
#include "interned.hpp"
#include "py_ref.hpp"

namespace brindle::py {

class PyModelCodec {
public:
    // `models` is the imported brindle.models module, held for one call.
    explicit PyModelCodec(PyRef models) noexcept : models_(std::move(models)) {}

    // The entry point: the HgvsVariant instance for a parsed variant.
    PyResult hgvs_variant(const HgvsVariant& variant) const;

private:
    // Envelope, reference, positions and locations.
    PyResult variant_description(const VariantDescription& description) const;
    PyResult reference_spec(const ReferenceSpec& reference) const;
    PyResult accession(const Accession& accession) const;
    PyResult coordinate_system(CoordinateSystem system) const;
    PyResult outcome_certainty(OutcomeCertainty certainty) const;
    PyResult allele_state_certainty(AlleleStateCertainty certainty) const;
    PyResult allele_phase(AllelePhase phase) const;
    PyResult nucleotide_coordinate(const NucleotideCoordinate& coordinate) const;
    PyResult protein_coordinate(const ProteinCoordinate& coordinate) const;
    template <class T, class Convert>
    PyResult possible_range_with(const Interval<T>& interval, Convert convert) const;
    template <class T, class Convert>
    PyResult location_with(const Location<T>& location, Convert convert) const;
    template <class T, class Convert>
    PyResult interval_record(ClassName record, const Interval<T>& interval, Convert convert) const;
    PyResult nucleotide_location(const Location<NucleotideCoordinate>& location) const;
    PyResult protein_location(const Location<ProteinCoordinate>& location) const;

    // Nucleotide edits and repeats.
    PyResult nucleotide_edit(const NucleotideEdit& edit) const;
    PyResult nucleotide_sequence_item(const NucleotideSequenceItem& item) const;
    PyResult copied_sequence(const CopiedSequence& copied) const;
    PyResult repeat_edit(const RepeatEdit& block) const;
    PyResult repeat_unit(const RepeatUnit& unit) const;
    PyResult repeat_quantity(const RepeatQuantity& quantity) const;
    PyResult nucleotide_sequence_items_to_py_tuple(const CompactVector<NucleotideSequenceItem>& items) const;
    PyResult repeat_blocks_to_py_tuple(const CompactVector<RepeatEdit>& blocks) const;

    // Protein edits and outcomes.
    PyResult protein_edit(const ProteinEdit& edit) const;
    PyResult residue_change(const ResidueChange& change) const;
    PyResult frameshift_stop(const ProteinFrameshift& frameshift) const;
    PyResult protein_outcome(const ProteinOutcome& outcome) const;

    // Alleles and the coding DNA and RNA outcomes.
    template <class T, class Convert>
    PyResult allele_form_with(const AlleleForm<T>& form, Convert convert) const;
    template <class T, class Convert>
    PyResult allele_variant_with(const AlleleVariant<T>& variant, Convert convert) const;
    template <class T, class Convert>
    PyResult allele_with(const Allele<T>& allele, Convert convert) const;
    PyResult genomic_outcome(const GenomicOutcome& outcome) const;
    PyResult coding_dna_outcome(const CodingDnaOutcome& outcome) const;
    PyResult rna_outcome(const RnaOutcome& outcome) const;

    // The class of that name on the models module, fetched anew for every node.
    PyResult lookup(ClassName name) const { return get_class(models_, name); }
    // The class of that name looked up, then called with the arguments already made.
    template <class... Args>
    PyResult construct(ClassName name, const Args&... args) const {
        BRINDLE_PY_TRY(class_object, lookup(name));
        return call_positional(class_object, args...);
    }
    // An edit whose class is called with its location and one value made before the lookup.
    PyResult construct_after(ClassName name, const PyRef& location, PyResult value) const {
        if (!value) return value;
        return construct(name, location, value.value());
    }
    // An enumeration member: the class looked up, then called with the alternative's text.
    template <class Enum>
    PyResult enumeration(ClassName name, Enum value) const {
        BRINDLE_PY_TRY(enumeration_class, lookup(name));
        PyObject* text = interned_text_of(value);
        if (text == nullptr) return PyError::fetch();
        return call_positional(enumeration_class, text);
    }

    PyRef models_;
};

}  // namespace brindle::py
