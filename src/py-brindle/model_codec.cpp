/*
 * Turns the C++ model of a variant into Python objects, calling the matching brindle.models class
 * for a node once its parts are converted. The walk starts at hgvs_variant and descends through
 * the description to outcomes, edits, locations and coordinates; the allele templates take the
 * outcome conversion as an argument, so one set of code serves genomic, coding DNA, RNA and
 * protein. Each fallible step returns at once with its exception, and the references made so far
 * are released. The order of conversions and class lookups therefore decides which exception the
 * caller sees when several would fail, so reordering steps changes behaviour.
 */
#include "model_codec.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "brindle/invariant.hpp"
#include "brindle/model/text.hpp"

namespace brindle::py {

namespace {

// Joins several lambdas into one visitor by inheriting from all of them and exposing each call
// operator, so std::visit picks the lambda by the alternative's type. An alternative that no
// lambda accepts is a compile error, which is how a newly added model kind shows up here.
template <class... Fs>
struct overloaded : Fs... {
    using Fs::operator()...;
};
// Lets overloaded{...} deduce its base classes from the lambdas, whose types cannot be written
// out.
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

// A tuple that takes over the given references, in order.
PyRef make_tuple(std::vector<PyRef> items) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(items.size()));
    // PyTuple_New returns null with an exception set when it fails. The loop below writes into the
    // tuple unchecked, so it relies on fail_to_make not returning.
    if (tuple == nullptr) fail_to_make();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // PyTuple_SET_ITEM steals the reference and checks neither bounds nor an old value, which
        // suits only a new tuple that no other code has seen. The release is needed with it:
        // otherwise the vector's destructor would drop a reference the tuple now owns.
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), items[i].release());
    }
    return PyRef::steal(tuple);
}

// Converts every element in order and builds the tuple only once all of them succeeded; the
// first failing element ends the list and the elements made before it are released.
template <class Items, class Convert>
PyResult tuple_of(const Items& items, Convert&& convert) {
    std::vector<PyRef> converted;
    // One allocation up front, since the final size is known. An empty list makes no conversions
    // and ends as an empty tuple, not None.
    converted.reserve(items.size());
    for (const auto& item : items) {
        BRINDLE_PY_TRY(element, convert(item));
        converted.push_back(std::move(element));
    }
    return make_tuple(std::move(converted));
}

// The converted value, or None when it is absent.
template <class T, class Convert>
PyResult optional_of(const std::optional<T>& value, Convert&& convert) {
    // Tests presence, not value: a present zero or false still goes through convert, and only an
    // absent value becomes None.
    if (!value) return none();
    return convert(*value);
}

// A residue code as its str, made once per code and shared.
PyRef code_str(ResidueCode code) {
    PyObject* text = interned_residue_code(code);
    if (text == nullptr) fail_to_make();
    // The slot in interned_residue_code keeps its own reference for the life of the process, so
    // the caller must get an additional one through borrow. Using steal here would give away the
    // slot's reference and leave it dangling later.
    return PyRef::borrow(text);
}

PyResult tuple_of_codes(const ResidueCodes& codes) { return tuple_of(codes, code_str); }

// Each way of writing a frameshift stop has a class of its own.
ClassName stop_class_name(ProteinFrameshiftStop stop) noexcept {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when one is added. The known stop leaves by break, which gives the function a return on
    // every path.
    switch (stop) {
        case ProteinFrameshiftStop::OmittedProteinFrameshiftStop: return ClassName::OmittedProteinFrameshiftStop;
        case ProteinFrameshiftStop::UnknownProteinFrameshiftStop: return ClassName::UnknownProteinFrameshiftStop;
        case ProteinFrameshiftStop::KnownProteinFrameshiftStop: break;
    }
    return ClassName::KnownProteinFrameshiftStop;
}

}  // namespace

// ---- enumerations ------------------------------------------------------------

PyResult PyModelCodec::coordinate_system(CoordinateSystem system) const {
    // This and the three methods below only pair an enumeration type with its Python class; the
    // conversion itself is shared in enumeration.
    return enumeration(ClassName::CoordinateSystem, system);
}

PyResult PyModelCodec::outcome_certainty(OutcomeCertainty certainty) const {
    return enumeration(ClassName::OutcomeCertainty, certainty);
}

PyResult PyModelCodec::allele_state_certainty(AlleleStateCertainty certainty) const {
    return enumeration(ClassName::AlleleStateCertainty, certainty);
}

PyResult PyModelCodec::allele_phase(AllelePhase phase) const { return enumeration(ClassName::AllelePhase, phase); }

// ---- envelope and reference ----------------------------------------------------------------

PyResult PyModelCodec::hgvs_variant(const HgvsVariant& variant) const {
    // Reference, system and description are converted in this order, so a failure in the reference
    // hides any failure further down. A variant without a reference passes None as the first
    // argument.
    BRINDLE_PY_TRY(reference,
                   optional_of(variant.reference, [&](const ReferenceSpec& value) { return reference_spec(value); }));
    BRINDLE_PY_TRY(system, coordinate_system(variant.coordinate_system));
    BRINDLE_PY_TRY(description, variant_description(variant.description));
    return construct(ClassName::HgvsVariant, reference, system, description);
}

PyResult PyModelCodec::variant_description(const VariantDescription& description) const {
    // These wrappers give each outcome method the shape of a plain callable, so the same one can
    // serve a single outcome directly and be handed to allele_form_with. They capture by reference
    // and must not outlive this call.
    const auto genomic = [&](const GenomicOutcome& outcome) { return genomic_outcome(outcome); };
    const auto coding_dna = [&](const CodingDnaOutcome& outcome) { return coding_dna_outcome(outcome); };
    const auto rna = [&](const RnaOutcome& outcome) { return rna_outcome(outcome); };
    const auto protein = [&](const ProteinOutcome& outcome) { return protein_outcome(outcome); };
    // A single outcome becomes the description itself, with no object around it, while an allele
    // is wrapped by allele_form_with. For example, CodingDna holding a deletion gives a
    // NucleotideDeletion, and CodingDnaAllele holding the same deletion gives an allele form with
    // that NucleotideDeletion inside its outcomes.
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
    BRINDLE_PY_TRY(secondary,
                   optional_of(reference.secondary, [&](const Accession& value) { return accession(value); }));
    // The primary accession comes after this lookup. If both ReferenceSpec and Accession were
    // missing from the module, a reference with a secondary would report Accession, and one
    // without would report ReferenceSpec.
    BRINDLE_PY_TRY(reference_class, lookup(ClassName::ReferenceSpec));
    BRINDLE_PY_TRY(primary, accession(reference.primary));
    return call_positional(reference_class, primary, secondary);
}

PyResult PyModelCodec::accession(const Accession& value) const {
    BRINDLE_PY_TRY(accession_class, lookup(ClassName::Accession));
    // A present version of 0 is passed as the int 0; None stands only for an absent version.
    const PyRef version = value.version ? make_int(static_cast<long>(*value.version)) : none();
    return call_positional(accession_class, make_str(value.raw), version);
}

// ---- positions and locations -----------------------------------------------------------------

PyResult PyModelCodec::nucleotide_coordinate(const NucleotideCoordinate& coordinate) const {
    BRINDLE_PY_TRY(coordinate_class, lookup(ClassName::NucleotideCoordinate));
    const auto* known = std::get_if<NucleotideCoordinate::Known>(&coordinate.value);
    // A coordinate that is not known uses the same Python class with None for anchor, position and
    // offset alike, so Python code tells the two apart by the fields and not by the type.
    if (known == nullptr) return call_positional(coordinate_class, Py_None, Py_None, Py_None);
    BRINDLE_PY_TRY(anchor, enumeration(ClassName::NucleotideAnchor, known->anchor));
    // The braces reject a narrowing conversion at compile time, so widening either field's type in
    // the model beyond long fails to build instead of cutting values off.
    return call_positional(coordinate_class, anchor, make_int(long{known->position}),
                           make_int(long{known->offset}));
}

PyResult PyModelCodec::protein_coordinate(const ProteinCoordinate& coordinate) const {
    // Both arguments are made before construct is entered, so they exist before the class is
    // looked up.
    return construct(ClassName::ProteinCoordinate, code_str(coordinate.residue), make_int(long{coordinate.ordinal}));
}

// A possible range, a known location and an uncertain location are each made from an interval
// the same way: the end (or None) first, then the class looked up, then the start; the class
// is called with (start, end).
template <class T, class Convert>
PyResult PyModelCodec::interval_record(ClassName record, const Interval<T>& interval, Convert convert) const {
    // An interval without an end gives (start, None) and is not collapsed to a bare start. The
    // same convert is called here and again for the start, so it must be reusable and must not be
    // moved from.
    BRINDLE_PY_TRY(end, optional_of(interval.end, convert));
    BRINDLE_PY_TRY(record_class, lookup(record));
    BRINDLE_PY_TRY(start, convert(interval.start));
    return call_positional(record_class, start, end);
}

template <class T, class Convert>
PyResult PyModelCodec::possible_range_with(const Interval<T>& interval, Convert convert) const {
    return interval_record(ClassName::PossibleRange, interval, convert);
}

template <class T, class Convert>
PyResult PyModelCodec::location_with(const Location<T>& location, Convert convert) const {
    // In a known location the interval's ends are plain coordinates, so convert applies to them
    // directly.
    if (const auto* known = std::get_if<KnownLocation<T>>(&location)) {
        return interval_record(ClassName::KnownLocation, known->interval, convert);
    }
    // In an uncertain location each end is itself an interval, so the element conversion is a
    // whole PossibleRange. That lets interval_record serve both levels.
    const auto range = [&](const Interval<T>& interval) { return possible_range_with(interval, convert); };
    // With ranges (a, b) to (c, d), the outer call converts the end first, so the coordinates are
    // made in the order d, c, b, a. The UncertainLocation class is looked up between c and b, and
    // the result is UncertainLocation(PossibleRange(a, b), PossibleRange(c, d)).
    return interval_record(ClassName::UncertainLocation, *std::get<UncertainLocation<T>>(location).ranges, range);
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
    BRINDLE_PY_TRY(where, nucleotide_location(edit.location));

    // Every alternative passes the location as the first argument of its class, so the object made
    // above is used whichever lambda runs. All lambdas must also return the same type, as
    // std::visit requires.
    return std::visit(
        overloaded{
            [&](const NucleotideNoChange&) { return construct(ClassName::NucleotideNoChange, where); },
            [&](const NucleotideSubstitution& substitution) -> PyResult {
                return construct(ClassName::NucleotideSubstitution, where, make_str(substitution.reference),
                                 make_str(substitution.alternate));
            },
            [&](const NucleotideDeletion&) { return construct(ClassName::NucleotideDeletion, where); },
            [&](const NucleotideDuplication&) { return construct(ClassName::NucleotideDuplication, where); },
            [&](const NucleotideRepeat& repeat) {
                // The tuple is passed as a PyResult that may hold an exception, which is why
                // construct_after is used and not construct. The argument is evaluated before the
                // call, so the blocks are converted before construct_after begins.
                return construct_after(ClassName::NucleotideRepeat, where, repeat_blocks_to_py_tuple(repeat.blocks));
            },
            [&](const NucleotideInsertion& insertion) {
                return construct_after(ClassName::NucleotideInsertion, where,
                                       nucleotide_sequence_items_to_py_tuple(insertion.items));
            },
            [&](const NucleotideInversion&) { return construct(ClassName::NucleotideInversion, where); },
            [&](const NucleotideDeletionInsertion& deletion_insertion) {
                return construct_after(ClassName::NucleotideDeletionInsertion, where,
                                 nucleotide_sequence_items_to_py_tuple(deletion_insertion.items));
            },
        },
        edit.kind);
}

// The resulting tuple may mix LiteralSequence, Repeat and CopiedSequence objects, in the order of
// the items. Insertions and deletion-insertions share this conversion.
PyResult PyModelCodec::nucleotide_sequence_items_to_py_tuple(const CompactVector<NucleotideSequenceItem>& items) const {
    return tuple_of(items, [&](const NucleotideSequenceItem& item) { return nucleotide_sequence_item(item); });
}

PyResult PyModelCodec::repeat_blocks_to_py_tuple(const CompactVector<RepeatEdit>& blocks) const {
    return tuple_of(blocks, [&](const RepeatEdit& block) { return repeat_edit(block); });
}

PyResult PyModelCodec::nucleotide_sequence_item(const NucleotideSequenceItem& item) const {
    return std::visit(overloaded{
                          [&](const LiteralSequence& literal) -> PyResult {
                              return construct(ClassName::LiteralSequence, make_str(literal.sequence));
                          },
                          // A repeat item is its Repeat object; there is no wrapper.
                          [&](const Box<RepeatEdit>& block) { return repeat_edit(*block); },
                          [&](const CopiedSequence& copied) { return copied_sequence(copied); },
                      },
                      item);
}

PyResult PyModelCodec::copied_sequence(const CopiedSequence& copied) const {
    // An absent reference or coordinate system stays None in the Python object; nothing is filled
    // in from the enclosing variant.
    BRINDLE_PY_TRY(reference, optional_of(copied.reference,
                                          [&](const Box<ReferenceSpec>& value) { return reference_spec(*value); }));
    BRINDLE_PY_TRY(system, optional_of(copied.coordinate_system,
                                       [&](CoordinateSystem value) { return coordinate_system(value); }));

    // The copied stretch is a plain interval, shown as a KnownLocation: start, then end,
    // then the class.
    BRINDLE_PY_TRY(start, nucleotide_coordinate(copied.location.start));
    // interval_record converts the end before the start, the reverse of the order here. Calling it
    // instead would build the same object but could change which exception surfaces when more than
    // one step fails.
    BRINDLE_PY_TRY(end, optional_of(copied.location.end,
                               [&](const NucleotideCoordinate& value) { return nucleotide_coordinate(value); }));
    BRINDLE_PY_TRY(location_class, lookup(ClassName::KnownLocation));
    BRINDLE_PY_TRY(location, call_positional(location_class, start, end));

    // The class is looked up last, after the nested KnownLocation has been made, so a failing
    // coordinate is reported ahead of a missing CopiedSequence.
    return construct(ClassName::CopiedSequence, reference, system, location, py_bool(copied.inverted));
}

PyResult PyModelCodec::repeat_edit(const RepeatEdit& block) const {
    // An absent unit becomes None, which is distinct from an UnknownRepeatUnit object. A unit of
    // CAG with a known count of 23 gives Repeat(KnownRepeatUnit("CAG"), KnownQuantity(23)).
    // Nucleotide repeats, inserted repeat items and protein repeats all come through here.
    BRINDLE_PY_TRY(unit, optional_of(block.unit, [&](const RepeatUnit& value) { return repeat_unit(value); }));
    BRINDLE_PY_TRY(quantity, repeat_quantity(block.quantity));
    return construct(ClassName::Repeat, unit, quantity);
}

PyResult PyModelCodec::repeat_unit(const RepeatUnit& unit) const {
    return std::visit(overloaded{
                          [&](const KnownRepeatUnit& known) -> PyResult {
                              return construct(ClassName::KnownRepeatUnit, make_str(known.sequence));
                          },
                          [&](const UnknownRepeatUnit&) -> PyResult {
                              return construct(ClassName::UnknownRepeatUnit);
                          },
                      },
                      unit);
}

PyResult PyModelCodec::repeat_quantity(const RepeatQuantity& quantity) const {
    return std::visit(overloaded{
                          [&](const KnownQuantity& known) -> PyResult {
                              return construct(ClassName::KnownQuantity, make_int(known.count));
                          },
                          [&](const UncertainQuantity& uncertain) -> PyResult {
                              BRINDLE_PY_TRY(quantity_class, lookup(ClassName::UncertainQuantity));
                              // Each bound is optional by itself: a minimum of 10 with no maximum
                              // gives UncertainQuantity(10, None), and a bound of 0 stays 0.
                              const PyRef min = uncertain.min ? make_int(*uncertain.min) : none();
                              const PyRef max = uncertain.max ? make_int(*uncertain.max) : none();
                              return call_positional(quantity_class, min, max);
                          },
                          [&](const UnknownQuantity&) -> PyResult {
                              return construct(ClassName::UnknownQuantity);
                          },
                      },
                      quantity);
}

// ---- protein edits and outcomes ----------------------------------------------------------------

PyResult PyModelCodec::residue_change(const ResidueChange& change) const {
    // A single residue becomes a bare str and alternatives become a tuple of str, even when there
    // is just one code, so the Python type tells which form was written. The explicit PyResult on
    // the first lambda is needed because code_str returns a PyRef and both lambdas must agree on a
    // return type.
    return std::visit(overloaded{
                          [](const ResidueChange::Residue& residue) -> PyResult { return code_str(residue.code); },
                          [](const ResidueChange::Alternatives& alternatives) {
                              return tuple_of_codes(alternatives.codes);
                          },
                      },
                      change.value);
}

PyResult PyModelCodec::protein_edit(const ProteinEdit& edit) const {
    BRINDLE_PY_TRY(where, protein_location(edit.location));

    // As with nucleotide edits, the location is converted before the kind is examined and is the
    // first argument of every class below.
    return std::visit(
        overloaded{
            [&](const ProteinSubstitution& substitution) {
                return construct_after(ClassName::ProteinSubstitution, where, residue_change(substitution.to));
            },
            [&](const ProteinDeletion&) { return construct(ClassName::ProteinDeletion, where); },
            [&](const ProteinDuplication&) { return construct(ClassName::ProteinDuplication, where); },
            [&](const ProteinRepeat& repeat) {
                return construct_after(ClassName::ProteinRepeat, where, repeat_edit(*repeat.repeat));
            },
            [&](const ProteinExtension& extension) -> PyResult {
                // The terminal is converted before the ProteinExtension class is looked up, and
                // the optional residue and offset come last. Either of those two is None when
                // absent, while an offset of 0 is kept as 0.
                BRINDLE_PY_TRY(terminal, enumeration(ClassName::ProteinExtensionTerminal, extension.terminal));
                BRINDLE_PY_TRY(extension_class, lookup(ClassName::ProteinExtension));
                const PyRef to = extension.to ? code_str(*extension.to) : none();
                const PyRef offset = extension.offset ? make_int(long{*extension.offset}) : none();
                return call_positional(extension_class, where, terminal, to, offset);
            },
            [&](const ProteinFrameshift& frameshift) -> PyResult {
                // The replacement residue may be absent, a single code or several alternatives, so
                // this argument reaches Python as None, a str or a tuple.
                BRINDLE_PY_TRY(to, optional_of(frameshift.to,
                                               [&](const ResidueChange& change) { return residue_change(change); }));
                BRINDLE_PY_TRY(stop, frameshift_stop(frameshift));
                return construct(ClassName::ProteinFrameshift, where, to, stop);
            },
            [&](const ProteinInsertion& insertion) {
                // The kind of insertion picks the class directly and no generic insertion object
                // surrounds it, so the location goes to whichever of the three classes is chosen.
                return std::visit(
                    overloaded{
                        [&](const KnownProteinInsertion& known) {
                            return construct_after(ClassName::KnownProteinInsertion, where,
                                                   tuple_of_codes(known.residues));
                        },
                        [&](const UnknownProteinInsertion& unknown) {
                            // The braces allow only a widening that cannot lose part of the count,
                            // and they fix which integer type make_int receives.
                            return construct(ClassName::UnknownProteinInsertion, where, make_int(std::uint64_t{unknown.count}));
                        },
                        [&](const TerminatingProteinInsertion& terminating) {
                            return construct(ClassName::TerminatingProteinInsertion, where,
                                             make_int(std::uint64_t{terminating.count}));
                        },
                    },
                    insertion.inserted);
            },
            [&](const ProteinDeletionInsertion& deletion_insertion) {
                return construct_after(ClassName::ProteinDeletionInsertion, where,
                                       tuple_of_codes(deletion_insertion.residues));
            },
        },
        edit.kind);
}

PyResult PyModelCodec::frameshift_stop(const ProteinFrameshift& frameshift) const {
    BRINDLE_PY_TRY(stop_class, lookup(stop_class_name(frameshift.stop)));
    // Omitted and unknown stops are told apart by class alone and take no arguments. An ordinal
    // present alongside either of them is ignored.
    if (frameshift.stop != ProteinFrameshiftStop::KnownProteinFrameshiftStop) return call_positional(stop_class);
    // The ordinal is optional in the model, and dereferencing an empty optional is undefined
    // behaviour, so the check must stay ahead of the line below. A known stop with ordinal 5 gives
    // KnownProteinFrameshiftStop(5).
    require_invariant(frameshift.stop_ordinal.has_value(), "known frameshift stop requires ordinal");
    return call_positional(stop_class, make_int(std::uint64_t{*frameshift.stop_ordinal}));
}

PyResult PyModelCodec::protein_outcome(const ProteinOutcome& outcome) const {
    return std::visit(
        overloaded{
            [&](const ProteinUnknown&) -> PyResult {
                return construct(ClassName::ProteinUnknown);
            },
            [&](const ProteinNotProduced& not_produced) -> PyResult {
                BRINDLE_PY_TRY(certainty, outcome_certainty(not_produced.certainty));
                return construct(ClassName::ProteinNotProduced, certainty);
            },
            [&](const ProteinNoChange& no_change) -> PyResult {
                // No change can be stated without a location; the first argument is then None and
                // the certainty is still passed second.
                BRINDLE_PY_TRY(location, optional_of(no_change.location, [&](const Location<ProteinCoordinate>& value) {
                    return protein_location(value);
                }));
                BRINDLE_PY_TRY(certainty, outcome_certainty(no_change.certainty));
                return construct(ClassName::ProteinNoChange, location, certainty);
            },
            [&](const ProteinProduced& produced) -> PyResult {
                // Certainty first, so a missing certainty class surfaces before any edit class.
                BRINDLE_PY_TRY(certainty, outcome_certainty(produced.certainty));
                // One edit and a set of alternatives use different Python classes. A single edit
                // is passed bare to ProteinProduced, while alternatives go as a tuple to
                // ProteinProducedAlternatives, even if the tuple has one element. The certainty
                // was converted first but is the last argument in both.
                if (const auto* single = std::get_if<ProteinEditForm::Single>(&produced.edit.value)) {
                    BRINDLE_PY_TRY(edit, protein_edit(single->edit));
                    return construct(ClassName::ProteinProduced, edit, certainty);
                }
                const auto& alternatives = std::get<ProteinEditForm::Alternatives>(produced.edit.value);
                BRINDLE_PY_TRY(edits, tuple_of(alternatives.edits,
                                               [&](const ProteinEdit& edit) { return protein_edit(edit); }));
                return construct(ClassName::ProteinProducedAlternatives, edits, certainty);
            },
        },
        outcome);
}

// ---- alleles and outcomes ------------------------------------------------------------------------

template <class T, class Convert>
PyResult PyModelCodec::allele_form_with(const AlleleForm<T>& form, Convert convert) const {
    // The convert argument turns one outcome of type T into its Python object and is passed down
    // unchanged through allele_variant_with and allele_with. A plain allele variant is returned as
    // it is, without a form object around it.
    return std::visit(overloaded{
                          [&](const AlleleVariant<T>& variant) { return allele_variant_with(variant, convert); },
                          [&](const DerivedAlleleForm<T>& derived) -> PyResult {
                              BRINDLE_PY_TRY(outcomes, tuple_of(derived.derived.outcomes(), convert));
                              return construct(ClassName::DerivedAlleleForm, outcomes);
                          },
                          [&](const AlternativeAlleleForm<T>& alternative) -> PyResult {
                              // Each alternative is a complete allele variant, so the tuple's
                              // elements are AlleleVariant objects and not outcomes.
                              const auto variant = [&](const AlleleVariant<T>& value) {
                                  return allele_variant_with(value, convert);
                              };
                              BRINDLE_PY_TRY(variants, tuple_of(alternative.alternatives, variant));
                              return construct(ClassName::AlternativeAlleleForm, variants);
                          },
                      },
                      form);
}

template <class T, class Convert>
PyResult PyModelCodec::allele_variant_with(const AlleleVariant<T>& variant, Convert convert) const {
    // Named once so that the required first allele and the optional second are converted in the
    // same way.
    const auto allele = [&](const Allele<T>& value) { return allele_with(value, convert); };
    BRINDLE_PY_TRY(first, allele(variant.first_allele));
    BRINDLE_PY_TRY(second, optional_of(variant.second_allele, allele));
    BRINDLE_PY_TRY(phase, optional_of(variant.phase, [&](AllelePhase value) { return allele_phase(value); }));
    // With no unphased outcomes this is an empty tuple, unlike the second allele and the phase,
    // which become None. Two alleles a and b with neither phase nor unphased outcomes give
    // AlleleVariant(a, b, None, ()).
    BRINDLE_PY_TRY(unphased, tuple_of(variant.unphased_outcomes, convert));
    return construct(ClassName::AlleleVariant, first, second, phase, unphased);
}

template <class T, class Convert>
PyResult PyModelCodec::allele_with(const Allele<T>& allele, Convert convert) const {
    // The outcomes are converted before the state certainty, so a failing edit is reported ahead
    // of a missing AlleleStateCertainty class.
    BRINDLE_PY_TRY(outcomes, tuple_of(allele.outcomes, convert));
    BRINDLE_PY_TRY(state, allele_state_certainty(allele.state_certainty));
    return construct(ClassName::Allele, outcomes, state);
}

// A genomic outcome is its edit; it makes no object of its own.
PyResult PyModelCodec::genomic_outcome(const GenomicOutcome& outcome) const { return nucleotide_edit(outcome.edit); }

PyResult PyModelCodec::coding_dna_outcome(const CodingDnaOutcome& outcome) const {
    // A coding DNA edit reaches Python as the bare nucleotide edit, like a genomic one, since it
    // has no certainty to carry; only the unknown outcome has a class of its own.
    return std::visit(overloaded{
                          [&](const CodingDnaEdit& edit) { return nucleotide_edit(edit.edit); },
                          [&](const CodingDnaUnknown&) -> PyResult {
                              return construct(ClassName::CodingDnaUnknown);
                          },
                      },
                      outcome);
}

PyResult PyModelCodec::rna_outcome(const RnaOutcome& outcome) const {
    // These two helpers cover the RNA outcomes that hold no edit: some take no arguments, the
    // others only a certainty.
    const auto no_arguments = [&](ClassName class_name) -> PyResult {
        return construct(class_name);
    };
    const auto with_certainty = [&](ClassName class_name, OutcomeCertainty value) -> PyResult {
        BRINDLE_PY_TRY(certainty, outcome_certainty(value));
        return construct(class_name, certainty);
    };
    return std::visit(overloaded{
                          [&](const RnaProduced& produced) -> PyResult {
                              // An RNA edit is always wrapped, since it carries a certainty.
                              BRINDLE_PY_TRY(edit, nucleotide_edit(produced.edit));
                              // Here the certainty follows the edit, whereas protein_outcome
                              // converts it first. If both would fail, RNA reports the edit and
                              // protein reports the certainty.
                              BRINDLE_PY_TRY(certainty, outcome_certainty(produced.certainty));
                              return construct(ClassName::RnaProduced, edit, certainty);
                          },
                          [&](const RnaNoChange& no_change) {
                              return with_certainty(ClassName::RnaNoChange, no_change.certainty);
                          },
                          [&](const RnaNotProduced& not_produced) {
                              return with_certainty(ClassName::RnaNotProduced, not_produced.certainty);
                          },
                          [&](const RnaUncertainSplicing&) { return no_arguments(ClassName::RnaUncertainSplicing); },
                          [&](const RnaUnknown&) { return no_arguments(ClassName::RnaUnknown); },
                          [&](const RnaIndeterminate&) { return no_arguments(ClassName::RnaIndeterminate); },
                      },
                      outcome);
}

}  // namespace brindle::py
