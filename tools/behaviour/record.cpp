// behaviour-record [--no-rules] < TEXTS: for each line, everything the parser says of it, on
// lines of its own: the parse result ("P" and the tree's dump, or "E" and the error record),
// check_hgvs ("C"), diagnose ("D": offset, expected texts, hint and code) and, unless
// --no-rules, a set of grammar rules tried at every suffix of a line under 160 bytes ("R":
// each rule's name, "-" where it fails, else "+" and the length of the rest). Two builds that
// print the same record for the same texts behave the same on them; scripts/behaviour-diff
// compares them.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"
#include "brindle/diagnose.hpp"
#include "brindle/dump.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/protein.hpp"
#include "parser/rna.hpp"

namespace {

using namespace brindle;

template <class Rule>
void note_rule(std::string& out, const char* name, const Rule& rule, std::string_view text) {
    const auto read = rule(text);
    out += name;
    out += read ? "+" + std::to_string(read->rest.size()) : std::string("-");
    out += ' ';
}

// The same, with the dump of the description read.
template <class Rule>
void note_description_rule(std::string& out, const char* name, const Rule& rule, std::string_view text) {
    const auto read = rule(text);
    out += name;
    out += read ? "+" + std::to_string(read->rest.size()) + dump(read->value) : std::string("-");
    out += ' ';
}

void note_rules_at(std::string& out, std::string_view text) {
    out += "\nR ";
    note_description_rule(out, "pd", parser::protein_description, text);
    note_rule(out, "pac", parser::protein_allele_component, text);
    note_rule(out, "paa", parser::protein_allele_alternative, text);
    note_rule(out, "paf", parser::protein_alternative_allele_form, text);
    note_rule(out, "pl", parser::protein_location, text);
    note_rule(out, "pef", parser::protein_edit_form, text);
    note_rule(out, "pe", parser::protein_edit, text);
    note_rule(out, "pek", parser::protein_edit_kind, text);
    note_rule(out, "ppo", parser::protein_produced_outcome, text);
    note_rule(out, "pnc", parser::protein_no_change_outcome, text);
    note_rule(out, "po", parser::one_protein_variant_on_allele, text);
    note_rule(out, "ppd", parser::one_predicted_protein_variant_on_allele, text);
    note_rule(out, "pc", parser::protein_coordinate, text);
    note_rule(out, "pi", parser::protein_interval, text);
    note_description_rule(out, "rd", parser::rna_description, text);
    note_rule(out, "rac", parser::rna_allele_component, text);
    note_rule(out, "ro", parser::rna_outcome, text);
    note_rule(out, "nl", parser::nucleotide_location, text);
    note_rule(out, "ne", parser::nucleotide_edit, text);
    note_rule(out, "nek", parser::nucleotide_edit_kind, text);
    note_rule(out, "nva", parser::nucleotide_variants_on_allele, text);
}

}  // namespace

int main(int argc, char** argv) {
    const bool rules = !(argc > 1 && std::strcmp(argv[1], "--no-rules") == 0);
    std::string line, out;
    while (std::getline(std::cin, line)) {
        out.clear();
        const auto parsed = parse_hgvs(line);
        out += parsed ? "P " + dump(parsed.value()) : "E " + dump(parsed.error());
        out += "\nC ";
        out += check_hgvs(line);
        out += "\nD ";
        if (const auto diagnosis = diagnose(line)) {
            out += std::to_string(diagnosis->offset);
            for (const std::string_view expected : diagnosis->expected) (out += '|') += expected;
            out += " H:";
            if (diagnosis->hint) (out += diagnosis->hint->code) += diagnosis->hint->message;
            (out += " EC:") += diagnosis->error_code;
        }
        if (rules && line.size() < 160)
            for (std::size_t i = 0; i <= line.size(); ++i) note_rules_at(out, std::string_view(line).substr(i));
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return 0;
}
