/*
 * Checks protein reading from the bottom up: residue codes, locations and residue changes, then
 * single edits, then whole descriptions with their alleles. Tables that call one rule use
 * run_rule, where a partial read succeeds and shows its unread rest; whole texts go through
 * parse_to_dump or parse_hgvs, where the same rest makes the text an error. Other tests hand
 * build_protein_edit_effect values made by hand, or walk the parsed values of generated lists with
 * 2000 items. The whole-description tests share constant dumps and string helpers, and nothing
 * that changes.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parser/protein.hpp"
#include "test_support.hpp"

namespace brindle::parser {
namespace {

using test_support::Case;
using test_support::parse_to_dump;
using test_support::run_rule;

// What parse_to_dump gives for a text that cannot be read to its end. The same words may still
// give a value to a single rule: protein_edit reads "Arg12Profs" as a substitution and leaves
// "fs", while "p.Arg12Profs" gives this string.
constexpr std::string_view invalid = "ERROR invalid.syntax";

// ---- residue codes and locations --------------------------------------------------------

TEST(ProteinSymbol, EveryCodeIsReadAsItself) {
    // The codes come from the model's own table, so a code added there is tested here without a
    // new row. The loop also leans on two properties of that table: changing the last letter of a
    // three-letter code to "z" gives no other code, and the first letter of such a code is itself
    // a one-letter code, X apart. A new code that breaks either needs a change below.
    for (const std::string_view text : ResidueCode::texts) {
        // The expected string has no bar, so the rule must take the whole code; stopping after the
        // "A" of "Ala" would show as a value with a rest.
        EXPECT_EQ(run_rule(protein_symbol, text), "\"" + std::string(text) + "\"") << text;
        // A three-letter code with its last letter changed is the one-letter code of its first.
        if (text.size() == 3) {
            // Swapping in "z", or "y" where the letter is already "z", makes sure that the text
            // really differs from the code it came from.
            const std::string changed = std::string(text.substr(0, 2)) + (text[2] == 'z' ? 'y' : 'z');
            // For "Arg" the changed text is "Arz": the three-letter code no longer matches, so the
            // rule falls back to "A" and leaves "rz", which is what substr(1) gives. For "Xaa" it
            // is "Xaz", and since X is no code by itself, there is nothing to fall back to.
            const std::string expected = text.front() == 'X' ? "FAIL" : "\"" + std::string(1, text.front()) + "\" | " + changed.substr(1);
            EXPECT_EQ(run_rule(protein_symbol, changed), expected) << changed;
        }
    }
}

TEST(ProteinSymbol, FirstCodeOfTheTableWins) {
    // A three-letter code is matched exactly, and only where that fails is its first letter tried
    // alone. The rest matters to the rules above this one: "Asx" gives "A" with "sx" left, so a
    // location in "Asx12" finds "sx12" where it needs a number and fails, as the location table
    // shows. Reading the one-letter codes first would break every three-letter code in the same
    // way.
    const Case cases[] = {
        {"Asn", R"("Asn")"},           // never A followed by sn
        {"Asx", R"("A" | sx)"},        // no such three-letter code: the one-letter A
        {"TER", R"("T" | ER)"},        // case-sensitive: Thr's letter
        {"*", R"("Ter")"},             // the stop symbol is stored as Ter
        {"Ter", R"("Ter")"},
        {"Xaa", R"("Xaa")"},
        {"Sec", R"("Sec")"},
        {"Pyl", R"("Pyl")"},
        {"M", R"("M")"},               // one-letter codes stay one letter
        {"Va", R"("V" | a)"},          // a code longer than the text cannot match
        {"AL", R"("A" | L)"},          // no three-letter code goes on in upper case
        {"A*", R"("A" | *)"},
        {"Xa", "FAIL"},                // X begins only Xaa
        {"XAA", "FAIL"},
        {"arg", "FAIL"},
        {"B", "FAIL"},
        {"", "FAIL"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
    // it was, since the loop gives them all the same line.
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_symbol, c.input), c.expected) << c.input;
}

// A location is one coordinate, two joined by "_", or possible ranges in parentheses. The two
// families treat a broken second half differently. "Arg12_" keeps Arg12 and leaves "_", because a
// single coordinate is already complete; "(Arg12_)" fails, because the parenthesis must close
// right after what was read.
TEST(ProteinLocation, KnownAndUncertainForms) {
    // In "(Arg12)_(Gly20_Lys)" the first range is complete, and the second reads Gly20 and "_" and
    // then finds Lys without a number. The second range is dropped together with the "_" before
    // it, so the value has no end and the rest begins at "_". The end needs the same form as the
    // start: "_14" lacks a code and "_Gly20" after a parenthesised range lacks its parentheses, so
    // both stay unread. Positions are 32-bit signed: 2147483647 is read, 2147483648 fails, and
    // "012" is 12.
    const Case cases[] = {
        {"Arg12", "(KnownLocation Arg12 None)"},
        {"R12", "(KnownLocation R12 None)"},
        {"*110", "(KnownLocation Ter110 None)"},
        {"Arg012", "(KnownLocation Arg12 None)"},
        {"Arg2147483647", "(KnownLocation Arg2147483647 None)"},
        {"Arg12_Ser14", "(KnownLocation Arg12 Ser14)"},
        {"Arg12_", "(KnownLocation Arg12 None) | _"},
        {"Arg12_14", "(KnownLocation Arg12 None) | _14"},
        {"(Arg12)", "(UncertainLocation (PossibleRange Arg12 None) None)"},
        {"(Arg12_Ser14)", "(UncertainLocation (PossibleRange Arg12 Ser14) None)"},
        {"(Arg12_Ser14)_(Gly20_Lys22)",
         "(UncertainLocation (PossibleRange Arg12 Ser14) (PossibleRange Gly20 Lys22))"},
        {"(Arg12)_(Gly20)", "(UncertainLocation (PossibleRange Arg12 None) (PossibleRange Gly20 None))"},
        {"(Arg12_Ser14)_Gly20", "(UncertainLocation (PossibleRange Arg12 Ser14) None) | _Gly20"},
        // a second range read over the first keeps none of it; one that fails part way leaves
        // no end behind
        {"(Arg12_Ser14)_(Gly20)", "(UncertainLocation (PossibleRange Arg12 Ser14) (PossibleRange Gly20 None))"},
        {"(Arg12)_(Gly20_Lys)", "(UncertainLocation (PossibleRange Arg12 None) None) | _(Gly20_Lys)"},
        {"(Arg12)_(Gly20", "(UncertainLocation (PossibleRange Arg12 None) None) | _(Gly20"},
        {"(Arg12_)", "FAIL"},
        {"Asx12", "FAIL"},
        {"TER12", "FAIL"},
        {"arg12", "FAIL"},
        {"Arg", "FAIL"},
        {"Arg-1", "FAIL"},
        {"Arg2147483648", "FAIL"},
        {"(Arg12", "FAIL"},
        {"(Arg12_Ser14", "FAIL"},
        {"Arg 12", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_location, c.input), c.expected) << c.input;
}

TEST(ProteinResidueChange, OneCodeOrAlternatives) {
    // One code is kept bare and two or more become a list, which the dumps show with and without
    // brackets. A "^" belongs to the change only when a code follows it: in "Cys^Ser^12" the
    // second "^" is followed by "1", so it is handed back with the rest. That lets an enclosing
    // rule try the same "^" as the start of an alternative edit. The stop may stand among the
    // alternatives and is kept as Ter.
    const Case cases[] = {
        {"Cys", R"("Cys")"},
        {"*", R"("Ter")"},
        {"Cys^Ser", R"(["Cys" "Ser"])"},
        {"Cys^*^W", R"(["Cys" "Ter" "W"])"},
        {"Cys^", R"("Cys" | ^)"},
        {"Cys^Ser^12", R"(["Cys" "Ser"] | ^12)"},
        {"^Cys", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_residue_change, c.input), c.expected) << c.input;
}

// ---- edits ------------------------------------------------------------------------------

TEST(ProteinEdit, EditKinds) {
    // An insertion is chosen by its first code. "Xaa" makes it one of unknown residues, with a
    // count in brackets or 1 where that count is absent, unclosed or past 64 bits; "insXaaArg"
    // therefore stops before Arg. A stop followed by a count makes it a terminating insertion.
    // Otherwise the codes form a list, in which Xaa and Ter may stand like other codes:
    // "insArgXaa" keeps both, and "insA*5" keeps A and Ter and leaves the 5, because the stop is
    // no longer first.
    const Case cases[] = {
        {"Arg12Cys", R"((ProteinSubstitution (KnownLocation Arg12 None) "Cys"))"},
        {"Arg12*", R"((ProteinSubstitution (KnownLocation Arg12 None) "Ter"))"},
        {"Arg12Cys^Ser", R"((ProteinSubstitution (KnownLocation Arg12 None) ["Cys" "Ser"]))"},
        {"Arg12_Ser14del", "(ProteinDeletion (KnownLocation Arg12 Ser14))"},
        {"Arg12dup", "(ProteinDuplication (KnownLocation Arg12 None))"},
        {"Arg12_Ser14delinsTrpVal", R"((ProteinDeletionInsertion (KnownLocation Arg12 Ser14) ["Trp" "Val"]))"},
        {"Arg12delins*", R"((ProteinDeletionInsertion (KnownLocation Arg12 None) ["Ter"]))"},
        // "delins" without a code falls back to "del"; the rest is left for the caller.
        {"Arg12delins", "(ProteinDeletion (KnownLocation Arg12 None)) | ins"},
        {"Arg12delins12", "(ProteinDeletion (KnownLocation Arg12 None)) | ins12"},
        {"Arg12_Ser14delinsGlnSerLysAlaAspGlnSerK",
         R"((ProteinDeletionInsertion (KnownLocation Arg12 Ser14) ["Gln" "Ser" "Lys" "Ala" "Asp" "Gln" "Ser" "K"]))"},
        {"Arg12delinsAla12", R"((ProteinDeletionInsertion (KnownLocation Arg12 None) ["Ala"]) | 12)"},
        {"Arg12deldup", "(ProteinDeletion (KnownLocation Arg12 None)) | dup"},
        {"Arg12dupdel", "(ProteinDuplication (KnownLocation Arg12 None)) | del"},
        {"Arg12de", "FAIL"},
        {"Gln18[23]", "(ProteinRepeat (KnownLocation Gln18 None) (Repeat None (KnownQuantity 23)))"},
        {"Gln18_Pro19[(10_?)]",
         "(ProteinRepeat (KnownLocation Gln18 Pro19) (Repeat None (UncertainQuantity 10 None)))"},
        {"Gln18[?]", "FAIL"},
        {"Gln18[(?_?)]", "FAIL"},
        {"Gln18[23]^Arg", "(ProteinRepeat (KnownLocation Gln18 None) (Repeat None (KnownQuantity 23))) | ^Arg"},
        {"Arg12_Ser13insGlnSerLys", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Gln" "Ser" "Lys"]))"},
        {"Arg12_Ser13insXaa", "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 1)"},
        {"Arg12_Ser13insXaa[23]", "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 23)"},
        {"Arg12_Ser13insXaa[]", "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 1) | []"},
        {"Arg12_Ser13insXaa[23", "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 1) | [23"},
        {"Arg12_Ser13insXaa[18446744073709551616]",
         "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 1) | [18446744073709551616]"},
        {"Arg12_Ser13insXaaArg", "(UnknownProteinInsertion (KnownLocation Arg12 Ser13) 1) | Arg"},
        {"Arg12_Ser13insTer5", "(TerminatingProteinInsertion (KnownLocation Arg12 Ser13) 5)"},
        {"Arg12_Ser13ins*5", "(TerminatingProteinInsertion (KnownLocation Arg12 Ser13) 5)"},
        {"Arg12_Ser13insTerArg", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Ter" "Arg"]))"},
        {"Arg12_Ser13insTer5Arg", "(TerminatingProteinInsertion (KnownLocation Arg12 Ser13) 5) | Arg"},
        // Without a count that fits, the stop is an inserted residue.
        {"Arg12_Ser13ins*", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Ter"]))"},
        {"Arg12_Ser13ins*18446744073709551616",
         R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Ter"]) | 18446744073709551616)"},
        {"Arg12_Ser13ins", "FAIL"},
        {"Arg12_Ser13insX", "FAIL"},
        {"Arg12_Ser13insArgXaa", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Arg" "Xaa"]))"},
        {"Arg12_Ser13insA*5", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["A" "Ter"]) | 5)"},
        // Seven codes are kept in the list itself, an eighth moves it to the heap.
        {"Arg12_Ser13insGlnSerLysAlaAspGlnSer",
         R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Gln" "Ser" "Lys" "Ala" "Asp" "Gln" "Ser"]))"},
        {"Arg12_Ser13insGlnSerLysAlaAspGlnSerK",
         R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["Gln" "Ser" "Lys" "Ala" "Asp" "Gln" "Ser" "K"]))"},
        {"Arg12_Ser13insAT^S2*", R"((KnownProteinInsertion (KnownLocation Arg12 Ser13) ["A" "T"]) | ^S2*)"},
    };
    // This rule reads a single edit, so a "^" that is not part of its residues stays in the rest,
    // as in "Gln18[23]^Arg" or "insAT^S2*". Joining edits by "^" belongs to protein_description.
    // Changing this rule to take more would shift the point from which that one goes on.
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_edit, c.input), c.expected) << c.input;
}

// A frameshift has a short form, "fs" right after the location, and a long form with a new residue
// and a stop. The long form has to be tried before the substitution, since both begin with a
// residue: read the other way round, "Arg12ProfsTer23" would end after Pro and leave "fsTer23".
TEST(ProteinEdit, Frameshifts) {
    // The stop's count is an unsigned 64-bit number: 18446744073709551615 is the largest read, and
    // one more makes the long form fail, which leaves a substitution and "fs*" with its digits.
    // "?" is a whole stop by itself, so a digit after it is left over. Several new residues need
    // parentheses here, and a substitution does not begin with one; so "Arg12(Pro^Ser)fs" has no
    // shorter reading and fails, where "Arg12Profs" still gives one.
    const Case cases[] = {
        {"Arg12fs", "(ProteinFrameshift (KnownLocation Arg12 None) None (OmittedProteinFrameshiftStop))"},
        {"Arg12ProfsTer23",
         R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (KnownProteinFrameshiftStop 23)))"},
        {"Arg12Profs*23", R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (KnownProteinFrameshiftStop 23)))"},
        {"Arg12Profs*?", R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (UnknownProteinFrameshiftStop)))"},
        {"Arg12ProfsTer?", R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (UnknownProteinFrameshiftStop)))"},
        {"Arg12(Pro^Ser)fs*5",
         R"((ProteinFrameshift (KnownLocation Arg12 None) ["Pro" "Ser"] (KnownProteinFrameshiftStop 5)))"},
        {"Arg12ProfsTer18446744073709551615",
         R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (KnownProteinFrameshiftStop 18446744073709551615)))"},
        // Only "fs" of the short form is read.
        {"Arg12fsTer23", "(ProteinFrameshift (KnownLocation Arg12 None) None (OmittedProteinFrameshiftStop)) | Ter23"},
        // A residue without a stop is no frameshift: the substitution takes the residue.
        {"Arg12Profs", R"((ProteinSubstitution (KnownLocation Arg12 None) "Pro") | fs)"},
        // A stop as the new residue is a substitution, never a frameshift.
        {"Arg12TerfsTer23", R"((ProteinSubstitution (KnownLocation Arg12 None) "Ter") | fsTer23)"},
        {"Arg12*fs*23", R"((ProteinSubstitution (KnownLocation Arg12 None) "Ter") | fs*23)"},
        // The long form needs its whole stop; short of it, the substitution takes the residue.
        {"Arg12ProfsTer", R"((ProteinSubstitution (KnownLocation Arg12 None) "Pro") | fsTer)"},
        {"Arg12Profs*18446744073709551616",
         R"((ProteinSubstitution (KnownLocation Arg12 None) "Pro") | fs*18446744073709551616)"},
        {"Arg12ProfsTer?5", R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (UnknownProteinFrameshiftStop)) | 5)"},
        {"Arg12Profs*23Cys", R"((ProteinFrameshift (KnownLocation Arg12 None) "Pro" (KnownProteinFrameshiftStop 23)) | Cys)"},
        {"Arg12(Pro^Ter)fsTer5", "FAIL"},
        {"Arg12(Pro^Ser)fs", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_edit, c.input), c.expected) << c.input;
}

// The kinds that follow a new residue are told apart by the word after its code, which is
// one or three bytes long: the same kinds with one-letter codes, and words out of place.
TEST(ProteinEdit, WordsAfterOneLetterCodes) {
    // With one-letter codes the word after the residue begins two bytes earlier, so a fixed
    // distance from the location would miss it. The word must also be complete: "R12Ce" and
    // "R12Cext" are substitutions with "e" and "ext" left. "R12^S" fails because a "^" joins
    // residues and cannot come first. The expected dumps keep each code as it was written, "Q" or
    // "Gln", and only "*" changes, to Ter.
    const Case cases[] = {
        {"R12C", R"((ProteinSubstitution (KnownLocation R12 None) "C"))"},
        {"R12*", R"((ProteinSubstitution (KnownLocation R12 None) "Ter"))"},
        {"R12C^Ser^*", R"((ProteinSubstitution (KnownLocation R12 None) ["C" "Ser" "Ter"]))"},
        {"R12^S", "FAIL"},
        {"R12C^", R"((ProteinSubstitution (KnownLocation R12 None) "C") | ^)"},
        {"R12C^(S13)C", R"((ProteinSubstitution (KnownLocation R12 None) "C") | ^(S13)C)"},
        {"R12PfsTer23", R"((ProteinFrameshift (KnownLocation R12 None) "P" (KnownProteinFrameshiftStop 23)))"},
        {"R12Pfs*?", R"((ProteinFrameshift (KnownLocation R12 None) "P" (UnknownProteinFrameshiftStop)))"},
        {"R12(P^S)fs*5", R"((ProteinFrameshift (KnownLocation R12 None) ["P" "S"] (KnownProteinFrameshiftStop 5)))"},
        {"R12fs", "(ProteinFrameshift (KnownLocation R12 None) None (OmittedProteinFrameshiftStop))"},
        {"R12Pfs", R"((ProteinSubstitution (KnownLocation R12 None) "P") | fs)"},
        {"R12*fs*23", R"((ProteinSubstitution (KnownLocation R12 None) "Ter") | fs*23)"},
        {"*110QextTer17", R"((ProteinExtension (KnownLocation Ter110 None) C "Q" 17))"},
        {"Ter110Qext*?", R"((ProteinExtension (KnownLocation Ter110 None) C "Q" None))"},
        {"*110Glnext*?", R"((ProteinExtension (KnownLocation Ter110 None) C "Gln" None))"},
        {"*110*ext*5", R"((ProteinSubstitution (KnownLocation Ter110 None) "Ter") | ext*5)"},
        {"R12Cext", R"((ProteinSubstitution (KnownLocation R12 None) "C") | ext)"},
        {"R12Ce", R"((ProteinSubstitution (KnownLocation R12 None) "C") | e)"},
        {"R12_S13insQSK", R"((KnownProteinInsertion (KnownLocation R12 S13) ["Q" "S" "K"]))"},
        {"R12delinsW", R"((ProteinDeletionInsertion (KnownLocation R12 None) ["W"]))"},
        {"M1ext-5", "FAIL"},  // the start must be written Met1
    };
    // "M1ext-5" has no shorter reading to fall back to: without a residue after the location there
    // is no substitution, so it gives FAIL and not a rest.
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_edit, c.input), c.expected) << c.input;
}

// An extension is read in two steps: first its text, then a check that its location can carry it.
// A text that fails in the first step may still be read as a substitution. One that passes it and
// fails the check is refused outright, with no second reading; the rows marked "Refused" and those
// marked "Read as a substitution" lie on either side of that line.
TEST(ProteinEdit, ExtensionsAreCheckedAgainstTheirLocation) {
    // "Arg110GlnextTer17" has the full form of an extension, but Arg is no stop, so it gives FAIL
    // and not "Gln" with "extTer17" left. "Ter110Glnext17" lacks the stop before its count and
    // never was an extension, so the substitution remains. The start is compared by value:
    // "Met001" is position 1 and passes, while the code must be "Met", since "M1" is refused. The
    // offset is read as a 32-bit number before its sign is applied, so -2147483648 fails.
    const Case cases[] = {
        {"Met1ext-5", "(ProteinExtension (KnownLocation Met1 None) N None -5)"},
        {"Met001ext-5", "(ProteinExtension (KnownLocation Met1 None) N None -5)"},
        {"Ter110GlnextTer17", R"((ProteinExtension (KnownLocation Ter110 None) C "Gln" 17))"},
        {"*110Glnext*17", R"((ProteinExtension (KnownLocation Ter110 None) C "Gln" 17))"},
        {"Ter110Glnext*?", R"((ProteinExtension (KnownLocation Ter110 None) C "Gln" None))"},
        {"Ter110QextTer1", R"((ProteinExtension (KnownLocation Ter110 None) C "Q" 1))"},
        // Refused: the N-terminal extension needs exactly Met1 and a negative offset.
        {"Met2ext-5", "FAIL"},
        {"M1ext-5", "FAIL"},
        {"Met1ext-0", "FAIL"},
        {"(Met1)ext-5", "FAIL"},
        {"Met1_Ala2ext-5", "FAIL"},
        // Refused: the C-terminal extension needs a stop position and an offset of at least 1.
        {"Ter110GlnextTer0", "FAIL"},
        {"Arg110GlnextTer17", "FAIL"},
        {"Ter110_Ter111GlnextTer17", "FAIL"},
        // Read as a substitution with the extension left over.
        {"Met1Valext-12", R"((ProteinSubstitution (KnownLocation Met1 None) "Val") | ext-12)"},
        {"Ter110TerextTer17", R"((ProteinSubstitution (KnownLocation Ter110 None) "Ter") | extTer17)"},
        {"Ter110Glnext17", R"((ProteinSubstitution (KnownLocation Ter110 None) "Gln") | ext17)"},
        {"Met1ext-2147483648", "FAIL"},
    };
    // A refusal that turned into a fallback would show here as a substitution with a rest. For a
    // whole text both end in an error, so this rule-level table is where the difference can be
    // seen.
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_edit, c.input), c.expected) << c.input;
}

// Calls the check directly, with values built by hand, so that it is tested apart from the text
// rules. It takes a location and an edit kind and gives the joined edit, or nothing where an
// extension and its location do not fit. This reaches combinations that the grammar rules out
// beforehand, and the check must hold for them too.
TEST(BuildProteinEditEffect, PassesNonExtensionsThrough) {
    // Any location carries a non-extension edit unchanged.
    const Location<ProteinCoordinate> uncertain =
        UncertainLocation<ProteinCoordinate>{Interval<Interval<ProteinCoordinate>>{
            Interval<ProteinCoordinate>{{"Arg", 12}, ProteinCoordinate{"Ser", 14}}, {}}};
    // The location is uncertain and ranges over Arg12 to Ser14, so it is neither the start nor a
    // stop; a deletion must be joined to it all the same, because the check concerns extensions
    // alone.
    auto edit = build_protein_edit_effect(uncertain, ProteinDeletion{});
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->location, uncertain);
    EXPECT_TRUE(std::holds_alternative<ProteinDeletion>(edit->kind));

    // Shapes no text produces are refused all the same.
    const Location<ProteinCoordinate> stop = KnownLocation<ProteinCoordinate>{{{"Ter", 110}, {}}};
    // At a stop the extension must name the residue that replaces it. Here the location and the
    // offset of 17 are both acceptable, so the missing residue alone causes the refusal.
    EXPECT_FALSE(build_protein_edit_effect(stop, ProteinExtension{ProteinExtensionTerminal::C, std::nullopt, 17}));
    // A missing offset is allowed at this end: it is the value read from "ext*?", where the new
    // stop's position is unknown.
    EXPECT_TRUE(build_protein_edit_effect(stop, ProteinExtension{ProteinExtensionTerminal::C, ResidueCode("Gln"), std::nullopt}));
    const Location<ProteinCoordinate> start = KnownLocation<ProteinCoordinate>{{{"Met", 1}, {}}};
    // At the start the rule is reversed: Met1 and -5 fit, but a new residue may not be given.
    EXPECT_FALSE(build_protein_edit_effect(start, ProteinExtension{ProteinExtensionTerminal::N, ResidueCode("Val"), -5}));
    // The start also needs its offset, since this end has no form for an unknown one; compare the
    // stop above, which is accepted without it.
    EXPECT_FALSE(build_protein_edit_effect(start, ProteinExtension{ProteinExtensionTerminal::N, std::nullopt, std::nullopt}));
}

// ---- whole protein descriptions -----------------------------------------------------------

constexpr std::string_view arg12cys = R"((ProteinSubstitution (KnownLocation Arg12 None) "Cys"))";
// Like the constant above, this is the dump of a bare edit, without outcome or certainty, so that
// the same edit can be used as certain in one row and predicted in another.
constexpr std::string_view ser13pro = R"((ProteinSubstitution (KnownLocation Ser13 None) "Pro"))";

// Wraps an edit's dump as the outcome that holds it. The certainty goes in as the word the dump
// prints, "certain" or "predicted", and nothing checks it, so a misspelt word shows up only as a
// failing row.
std::string produced(std::string_view edit, std::string_view certainty) {
    // The views are turned into strings first because, before C++26, the standard library has no
    // operator+ for a string and a string_view.
    return "(ProteinProduced " + std::string(edit) + " " + std::string(certainty) + ")";
}
// Adds the outermost layer for a text without a reference, which the dump shows as None. A row
// with a reference, such as the one for NP_003997.1, has to spell out its whole dump.
std::string variant(std::string_view description) { return "(HgvsVariant None p " + std::string(description) + ")"; }
// Several outcomes are passed as one string with a single space between them. The "certain" here
// belongs to the allele and is fixed, because prediction is recorded on the outcomes: in
// "p.[(Arg12Cys;Ser13Pro)]" both outcomes are predicted and the allele around them is still
// certain.
std::string allele(std::string_view outcomes) { return "(Allele [" + std::string(outcomes) + "] certain)"; }

// Covers descriptions with one outcome and no allele brackets. Parentheses have two meanings here:
// around a whole edit they mark it as predicted, and around a position they make the location
// uncertain. Which one applies depends on what follows the ")". "p.(Arg12Cys)" ends there and is
// predicted; "p.(Arg12_Ser14)del" goes on with an edit word, so the parentheses belong to the
// location; and "p.((Arg12_Ser14)del)" has both.
TEST(ProteinDescription, SingleOutcomes) {
    // The rows hold std::string because the helpers build them at run time, and a view of such a
    // temporary would dangle. A "^" is given to the innermost rule that can use it. An insertion's
    // codes are not joined by "^", so in "p.Cys1insAT^S2*" it begins a second edit. After a
    // substitution it first means another residue, and only a "^(" as in "p.(D88)V^(D2)V" opens a
    // new edit.
    const std::string cases[][2] = {
        {"NP_003997.1:p.Trp24Cys",
         R"((HgvsVariant (ReferenceSpec (Accession "NP_003997.1" 1) None) p (ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") certain)))"},
        {"p.Trp24Cys", variant(produced(R"((ProteinSubstitution (KnownLocation Trp24 None) "Cys"))", "certain"))},
        {"p.?", variant("(ProteinUnknown)")},
        {"p.0", variant("(ProteinNotProduced certain)")},
        {"p.0?", variant("(ProteinNotProduced predicted)")},
        {"p.=", variant("(ProteinNoChange None certain)")},
        {"p.(=)", variant("(ProteinNoChange None predicted)")},
        {"p.Cys188=", variant("(ProteinNoChange (KnownLocation Cys188 None) certain)")},
        {"p.(Cys188=)", variant("(ProteinNoChange (KnownLocation Cys188 None) predicted)")},
        {"p.Arg12Cys", variant(produced(arg12cys, "certain"))},
        {"p.(Arg12Cys)", variant(produced(arg12cys, "predicted"))},
        // The predicted form needs ")" right after the edit, so the parentheses become the location.
        {"p.(Arg12_Ser14)del",
         variant(produced("(ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None))", "certain"))},
        {"p.((Arg12_Ser14)del)",
         variant(produced("(ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None))", "predicted"))},
        {"p.Arg12del^Ser13del",
         variant("(ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) "
                 "(ProteinDeletion (KnownLocation Ser13 None))] certain)")},
        {"p.(Arg12del^Ser13del)",
         variant("(ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) "
                 "(ProteinDeletion (KnownLocation Ser13 None))] predicted)")},
        {"p.Met1ext-5", variant(produced("(ProteinExtension (KnownLocation Met1 None) N None -5)", "certain"))},
        {"p.Arg12del^", std::string(invalid)},
        // Edits joined by "^" after insertions and substitutions.
        {"p.Cys1insAT^S2*",
         variant(R"((ProteinProducedAlternatives [(KnownProteinInsertion (KnownLocation Cys1 None) ["A" "T"]) )"
                 R"((ProteinSubstitution (KnownLocation S2 None) "Ter")] certain))")},
        {"p.(D88)V^(D2)V^(A2)insGlnSerLysAlaAspGlnSerLys",
         variant(R"((ProteinProducedAlternatives [(ProteinSubstitution (UncertainLocation (PossibleRange D88 None) None) "V") )"
                 R"((ProteinSubstitution (UncertainLocation (PossibleRange D2 None) None) "V") )"
                 R"((KnownProteinInsertion (UncertainLocation (PossibleRange A2 None) None) ["Gln" "Ser" "Lys" "Ala" "Asp" "Gln" "Ser" "Lys"])] certain))")},
        {"p.Arg12insXaa[2]^Arg13ins*5^Arg14insTer^Arg15del",
         variant("(ProteinProducedAlternatives [(UnknownProteinInsertion (KnownLocation Arg12 None) 2) "
                 "(TerminatingProteinInsertion (KnownLocation Arg13 None) 5) "
                 R"((KnownProteinInsertion (KnownLocation Arg14 None) ["Ter"]) )"
                 "(ProteinDeletion (KnownLocation Arg15 None))] certain)")},
        {"p.Cys1ins^S2*", std::string(invalid)},
        {"p.Arg12insALAAAAAACys^Arg13insAL",
         variant(R"((ProteinProducedAlternatives [(KnownProteinInsertion (KnownLocation Arg12 None) )"
                 R"(["A" "L" "A" "A" "A" "A" "A" "A" "Cys"]) (KnownProteinInsertion (KnownLocation Arg13 None) ["A" "L"])] certain))")},
    };
    // The whole text must be used up here: "p.Arg12del^" has a readable deletion in front, but the
    // "^" left over turns the result into the error string.
    for (const auto& c : cases) EXPECT_EQ(parse_to_dump(c[0]), c[1]) << c[0];
}

// Covers the ways in which outcomes combine. ";" inside brackets puts them on one allele, "];["
// gives two alleles in trans, "(;)" two whose relation is uncertain, "," the products derived from
// one allele, and "]^[" alternative alleles. The first three share one dump shape: a first allele,
// then a second allele and the relation, both None where there is one allele.
TEST(ProteinDescription, Alleles) {
    const std::string predicted_arg12cys = produced(arg12cys, "predicted");
    // Parentheses around a list are spread over its outcomes: "p.[(Arg12Cys;Cys188=)]" marks both
    // the substitution and the unchanged position as predicted. Around a single later outcome they
    // mark that one alone, as in "p.[Arg12Cys;(Ser13Pro)]". An uncertain pair is written without
    // brackets when it stands alone, "p.Arg12Cys(;)Ser13Pro", and inside brackets when it is one
    // link of a "^" chain. Its dump is the same in both places, apart from the list of
    // alternatives around it.
    const std::string cases[][2] = {
        {"p.[Arg12Cys;Ser13Pro]",
         variant("(AlleleVariant " +
                 allele(produced(arg12cys, "certain") + " " + produced(ser13pro, "certain")) + " None None [])")},
        {"p.[Arg12Cys;(Ser13Pro)]",
         variant("(AlleleVariant " +
                 allele(produced(arg12cys, "certain") + " " + produced(ser13pro, "predicted")) + " None None [])")},
        {"p.[(Arg12Cys;Ser13Pro)]",
         variant("(AlleleVariant " + allele(predicted_arg12cys + " " + produced(ser13pro, "predicted")) +
                 " None None [])")},
        {"p.[(Arg12Cys;Cys188=)]",
         variant("(AlleleVariant " + allele(predicted_arg12cys + " (ProteinNoChange (KnownLocation Cys188 None) predicted)") +
                 " None None [])")},
        // A "[(" that does not reach its ")" falls back to the plain list.
        {"p.[(Arg12_Ser14)del]",
         variant("(AlleleVariant " +
                 allele(produced("(ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None))", "certain")) +
                 " None None [])")},
        {"p.[Cys188=]",
         variant("(AlleleVariant " + allele("(ProteinNoChange (KnownLocation Cys188 None) certain)") + " None None [])")},
        {"p.[?]", variant("(AlleleVariant " + allele("(ProteinUnknown)") + " None None [])")},
        {"p.[0]", variant("(AlleleVariant " + allele("(ProteinNotProduced certain)") + " None None [])")},
        {"p.[Arg12Cys];[Ser13Pro]",
         variant("(AlleleVariant " + allele(produced(arg12cys, "certain")) + " " +
                 allele(produced(ser13pro, "certain")) + " trans [])")},
        {"p.Arg12Cys(;)Ser13Pro",
         variant("(AlleleVariant " + allele(produced(arg12cys, "certain")) + " " +
                 allele(produced(ser13pro, "certain")) + " uncertain [])")},
        {"p.(Arg12Cys)(;)Ser13Pro",
         variant("(AlleleVariant " + allele(predicted_arg12cys) + " " + allele(produced(ser13pro, "certain")) +
                 " uncertain [])")},
        {"p.[Arg12Cys,Ser13Pro]",
         variant("(DerivedAlleleForm [" + produced(arg12cys, "certain") + " " + produced(ser13pro, "certain") + "])")},
        {"p.[Arg12Cys,(Ser13Pro),Gly14Val]",
         variant("(DerivedAlleleForm [" + produced(arg12cys, "certain") + " " + produced(ser13pro, "predicted") + " " +
                 produced(R"((ProteinSubstitution (KnownLocation Gly14 None) "Val"))", "certain") + "])")},
        // A product that is not "(" form ")" is read again as a plain form.
        {"p.[Arg12Cys,(Arg12_Ser14)del]",
         variant("(DerivedAlleleForm [" + produced(arg12cys, "certain") + " " +
                 produced("(ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None))", "certain") + "])")},
        {"p.[Arg12Cys]^[Ser13Pro]",
         variant("(AlternativeAlleleForm [(AlleleVariant " + allele(produced(arg12cys, "certain")) +
                 " None None []) (AlleleVariant " + allele(produced(ser13pro, "certain")) + " None None [])])")},
        {"p.[Arg12Cys(;)Ser13Pro]^[Ser13Pro]",
         variant("(AlternativeAlleleForm [(AlleleVariant " + allele(produced(arg12cys, "certain")) + " " +
                 allele(produced(ser13pro, "certain")) + " uncertain []) (AlleleVariant " +
                 allele(produced(ser13pro, "certain")) + " None None [])])")},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_to_dump(c[0]), c[1]) << c[0];
}

// The alternatives differ in shape so that a swap would be noticed: the third has two outcomes and
// the fourth is "?". The first two hold one substitution each and are covered by the count.
TEST(ProteinDescription, AlternativeAllelesKeepTextOrder) {
    auto parsed = parse_hgvs("p.[Arg12Cys]^[Arg12Ser]^[Arg12Gly;Ser13Pro]^[?]");
    ASSERT_TRUE(parsed);
    // std::get throws when the variant holds another form, so a text read as a different kind of
    // description fails the test here instead of giving a wrong list further down.
    const auto& description = std::get<VariantDescription::ProteinAllele>(parsed.value().description.value);
    const auto& alternatives = std::get<AlternativeAlleleForm<ProteinOutcome>>(description.form).alternatives;
    // ASSERT and not EXPECT: the lines below index positions 2 and 3, which a shorter list would
    // not have.
    ASSERT_EQ(alternatives.size(), 4u);
    EXPECT_EQ(alternatives[2].first_allele.outcomes.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<ProteinUnknown>(alternatives[3].first_allele.outcomes[0]));
}

// Texts are refused for two different reasons that look the same from outside: no rule can read
// them, or a rule reads the front and something remains. Neither may yield a partial description,
// even where the front is a complete edit or allele.
TEST(ProteinDescription, RefusedWholeInputs) {
    // In "p.Arg12Cys^Ser13del" the code after "^" is taken as a second residue choice, so "13del"
    // is left and the text fails; the second edit is never seen.
    // "p.[Arg12Cys];[Ser13Pro];[Gly14Val]" fails because a trans pair holds two alleles and the
    // third is left over. Some forms are valid alone but not inside others: "p.0?" and "p.=" are
    // read, while "[0?]" and "[=]" are not, and "Cys188=" may stand in a ";" list but not among
    // the products of a "," list.
    const std::string_view cases[] = {
        // Refused extensions.
        "p.Met2ext-5", "p.M1ext-5", "p.Met1ext-0", "p.Ter110GlnextTer0", "p.Arg110GlnextTer17",
        // A prefix of the text parses, the rest is left over.
        "p.Met1Valext-12", "p.Ter110TerextTer17", "p.Arg12TerfsTer23", "p.Arg12fsTer23", "p.Arg12Profs",
        "p.Arg12Cys^Ser13del", "p.Arg12_Ser14delins", "p.Arg12_Ser13insXaa[]",
        "p.[Arg12Cys];[Ser13Pro];[Gly14Val]", "p.[Arg12Cys](;)[Ser13Pro]",
        // After "[(" the list runs to its ")", and "]" must follow at once.
        "p.[(Arg12Cys);Ser13Pro]",
        // Not protein codes or not edits.
        "p.Asx12Ala", "p.TER12Ala", "p.arg12cys", "p.(0)", "p.(?)", "p.Met1?", "p.[0?]", "p.[=]",
        "p.[Arg12Cys,]", "p.[Arg12Cys;]", "p.[Arg12Cys]^", "p.[Arg12Cys,Cys188=]", "p.", "p.Arg12",
        "p.Arg12 Cys", "P.Arg12Cys", "NP_003997.1:p.", "NP_003997.1 :p.Trp24Cys",
        // A list that breaks off after some of its items were kept.
        "p.[Arg12Cys,Ser13Pro,(Gly14Val]", "p.[Arg12Cys,Ser13Pro", "p.[Arg12Cys]^[Ser13Pro]^[(Gly14Val]",
    };
    // Each text must give the very same error, so the message does not tell how far the reading
    // got.
    for (auto text : cases) EXPECT_EQ(parse_to_dump(text), invalid) << text;
}

// An extension is refused where its location cannot carry it wherever an edit stands: alone,
// predicted, first of alternative edits, and as any outcome of an allele or a derived allele.
TEST(ProteinDescription, ExtensionsAreCheckedInEveryForm) {
    // The rows come in pairs that differ in little but the extension's location, so a refusal can
    // be traced to it. One bad extension refuses the whole text, however many good outcomes stand
    // beside it. "[R12*ext*5]" is refused by another route: with a stop as its new residue it is a
    // substitution, and "ext*5" then stands where "]" is needed. "[*12Rext*5]" has the two
    // residues the right way round and is read.
    const struct {
        std::string_view text;
        bool parses;
    } cases[] = {
        {"p.(Met1ext-5)", true},
        {"p.(Met2ext-5)", false},
        {"p.Ter110GlnextTer17^Arg12Cys", true},
        {"p.Arg110GlnextTer17^Arg12Cys", false},
        {"p.Arg12Cys^Arg110GlnextTer17", false},
        {"p.[Arg12Cys;Ter110GlnextTer17]", true},
        {"p.[Arg12Cys;Arg110GlnextTer17]", false},
        {"p.[Met2ext-5]", false},
        {"p.[(Met1ext-5;Arg12Cys)]", true},
        {"p.[(Arg12Cys;Met2ext-5)]", false},
        {"p.[(Met2ext-5)]", false},
        {"p.[Met1ext-5,Arg12Cys]", true},
        {"p.[Arg12Cys,(Met2ext-5)]", false},
        {"p.[Arg12Cys]^[R12*ext*5]", false},
        {"p.[Arg12Cys]^[*12Rext*5]", true},
    };
    // Whether the text parses is the question here; the values of accepted extensions are compared
    // in the tables above.
    for (const auto& c : cases) EXPECT_EQ(parse_hgvs(c.text).has_value(), c.parses) << c.text;
}

// A substitution by one residue and an allele whose first outcome is plain are read straight
// where their bytes show that no other form can be there; next to them stand the texts that
// only the full rules read: a code followed by "^", "fs" or "ext", a trailing "=" or "]", later
// outcomes with parentheses or brackets, lists that are not closed, "?" and "0" first.
TEST(ProteinDescription, FormsReadStraightEndWhereTheFullRulesEnd) {
    // Two rules decide many rows. After a substitution, "^" and a code add a residue choice even
    // if digits follow: "R1C^R2S" gives C or R and leaves "2S", so "[R1C^R2del]" finds "2del"
    // where "]" is due and fails. An uncertain pair in brackets, "[R1C(;)R2C]", is read only as a
    // link of a "^" chain: it fails alone and is read with "^[R3=]" after it. Its two sides must
    // be produced edits, since "R1=" or "R2=" on either side fails.
    const Case cases[] = {
        {"[R1=]^[R2C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinNoChange (KnownLocation R1 None) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None [])]))"},
        {"[R1=x]^[R2C]",
         "FAIL"},
        {"[R1=]]",
         R"((AlleleVariant (Allele [(ProteinNoChange (KnownLocation R1 None) certain)] certain) None None []) | ])"},
        {"[R1C]]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ])"},
        {"[R1C^S]^[R2=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S"]) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R2 None) certain)] certain) None None [])]))"},
        {"[R1C^R2del]^[R3=]",
         "FAIL"},
        {"[*1Rext*5]^[R1Cfs]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinExtension (KnownLocation Ter1 None) C "R" 5) certain)] certain) None None []) | ^[R1Cfs])"},
        {"[R1C]^[R2C;R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain) (ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[R1C]^[R2C",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ^[R2C)"},
        {"[R1_S3del]^[R4Ter]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinDeletion (KnownLocation R1 S3)) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R4 None) "Ter") certain)] certain) None None [])]))"},
        {"[R1=;R2C]^[R3C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinNoChange (KnownLocation R1 None) certain) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R3 None) "C") certain)] certain) None None [])]))"},
        {"[R1C;(R2_S3)del;R4[3]]^[R5=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) (ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange R2 S3) None)) certain) (ProteinProduced (ProteinRepeat (KnownLocation R4 None) (Repeat None (KnownQuantity 3))) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R5 None) certain)] certain) None None [])]))"},
        {"[R1C;R2C",
         "FAIL"},
        {"[R1C;R2C]]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None []) | ])"},
        {"[?;R1C]",
         "FAIL"},
        {"[0;R1C]",
         "FAIL"},
        {"[R1C;]",
         "FAIL"},
        {"R1C",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain))"},
        {"R1Cys^Ser",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["Cys" "Ser"]) certain))"},
        {"R1C^R2S",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "R"]) certain) | 2S)"},
        {"R1Cfs",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) | fs)"},
        {"R1CysfsTer5",
         R"((ProteinProduced (ProteinFrameshift (KnownLocation R1 None) "Cys" (KnownProteinFrameshiftStop 5)) certain))"},
        {"*110Glnext*17",
         R"((ProteinProduced (ProteinExtension (KnownLocation Ter110 None) C "Gln" 17) certain))"},
        {"R1Cext*17",
         "FAIL"},
        {"R1Terext",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "Ter") certain) | ext)"},
        {"R1Xaa",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "Xaa") certain))"},
        {"R1Ca",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) | a)"},
        {"R1C^S^T;",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T"]) certain) | ;)"},
        {"R1C^(",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) | ^()"},
        {"R1C^Sfs",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S"]) certain) | fs)"},
        {"R1C^Sext*5",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S"]) certain) | ext*5)"},
        // Seven codes, the most a list keeps in itself, and more.
        {"R1C^S^T^A^G^V^L^I;",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T" "A" "G" "V" "L" "I"]) certain) | ;)"},
        {"R1C^S^T^A^G^V^L^(A2)del",
         R"((ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T" "A" "G" "V" "L"]) (ProteinDeletion (UncertainLocation (PossibleRange A2 None) None))] certain))"},
        {"R1C^S^T^A^G^V^L^x",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T" "A" "G" "V" "L"]) certain) | ^x)"},
        {"[R1C^S^T^A^G^V^L^I^P]^[R1C^S^T^A^G^V^L]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T" "A" "G" "V" "L" "I" "P"]) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "T" "A" "G" "V" "L"]) certain)] certain) None None [])]))"},
        {"R1C^S^R2del",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) ["C" "S" "R"]) certain) | 2del)"},
        {"[R1C(;)R2C^S]^[R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) ["C" "S"]) certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[R1C(;)(R2C)]^[R3C(;)R4C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted)] certain) uncertain []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R3 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R4 None) "C") certain)] certain) uncertain [])]))"},
        {"[R1C(;)R2C]",
         "FAIL"},
        {"[R1C(;)R2C;R3C]^[R4=]",
         "FAIL"},
        {"[R1=(;)R2C]^[R3=]",
         "FAIL"},
        {"[R1C(;)R2=]^[R3=]",
         "FAIL"},
        {"[R1Cx(;)R2C]^[R3=]",
         "FAIL"},
        {"[(;)R2C]^[R3=]",
         "FAIL"},
        // The second outcome of a pair: a predicted form read whole is taken, "]" or not; where
        // none is read, a certain form, whose location may be in parentheses.
        {"[R1C(;)(R2C)x]^[R3=]",
         "FAIL"},
        {"[R1C(;)(A8)A]^[R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[R1C(;)(A8_C9)del]^[R3=]^[R1C(;)(R2C^S)]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange A8 C9) None)) certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) ["C" "S"]) predicted)] certain) uncertain [])]))"},
        // A predicted list whose first outcome is followed by ";", or by ")" and "]", is read
        // straight; beside it, the forms that begin with "[(" otherwise.
        {"[(R1C;R2=)]^[(R3=)]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted) (ProteinNoChange (KnownLocation R2 None) predicted)] certain) None None []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) predicted)] certain) None None [])]))"},
        {"[(R1C)]^[(R2C;(R3_S4)del)]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted) (ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange R3 S4) None)) predicted)] certain) None None [])]))"},
        {"[(R1C;R2C)];[R3C]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R3 None) "C") certain)] certain) trans []))"},
        {"[(R1=)]",
         R"((AlleleVariant (Allele [(ProteinNoChange (KnownLocation R1 None) predicted)] certain) None None []))"},
        {"[(R1C;R2C)]]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted)] certain) None None []) | ])"},
        {"[(R1C)(;)R2C]^[(R3=)]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) predicted)] certain) None None [])]))"},
        {"[(R1C),R2C]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)]))"},
        {"[(R1_S2)del]^[(R3C)]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange R1 S2) None)) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R3 None) "C") predicted)] certain) None None [])]))"},
        {"[(R1_S2)]^[R3C]", "FAIL"},
        {"[(R1C;R2C)(;)R3C]^[R4=]", "FAIL"},
        {"[(R1C;R2C),R3C]", "FAIL"},
        {"[(R1C;R2C]", "FAIL"},
        {"[(R1Cx;R2C)]", "FAIL"},
        {"[(R1C;R2C)x]^[R3=]", "FAIL"},
        {"[();R1C)]", "FAIL"},
        {"[()]", "FAIL"},
        // A first outcome whose location is in parentheses is read straight too, where "]" or
        // ";" ends it; "(;)" or "," after the parenthesis may follow the predicted form.
        {"[(A8)A]^[(A8_C10)del;R2=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange A8 C10) None)) certain) (ProteinNoChange (KnownLocation R2 None) certain)] certain) None None [])]))"},
        {"[(A8)=;R1C]^[R2C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinNoChange (UncertainLocation (PossibleRange A8 None) None) certain) (ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None [])]))"},
        {"[(A8)A(;)R2C]^[R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[(A8)A,R2C]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A") certain) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)]))"},
        {"[(R1C),(R2C)]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted)]))"},
        {"[(A8)]^[R1C]", "FAIL"},
        {"[(A8);R1C]^[R2C]", "FAIL"},
        {"[(R1C)A]^[R2C]", "FAIL"},
        {"[(A8x)A]^[R2C]", "FAIL"},
        // A form's first edit whose kind its bytes show: the words, a deletion-insertion that
        // falls back to "del" where no code follows, a known insertion beside one of unknown
        // residues, and frameshifts, long and short, beside a stop that takes the residue.
        {"[R1delinsSW;R2del;R3insA^R4dup;R5fs]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinDeletionInsertion (KnownLocation R1 None) ["S" "W"]) certain) (ProteinProduced (ProteinDeletion (KnownLocation R2 None)) certain) (ProteinProducedAlternatives [(KnownProteinInsertion (KnownLocation R3 None) ["A"]) (ProteinDuplication (KnownLocation R4 None))] certain) (ProteinProduced (ProteinFrameshift (KnownLocation R5 None) None (OmittedProteinFrameshiftStop)) certain)] certain) None None []))"},
        {"R1delins",
         R"((ProteinProduced (ProteinDeletion (KnownLocation R1 None)) certain) | ins)"},
        {"[R1insXaa;R2C]",
         R"((AlleleVariant (Allele [(ProteinProduced (UnknownProteinInsertion (KnownLocation R1 None) 1) certain) (ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None []))"},
        {"[R1Cfs*?;R2CfsTer5^R3del]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinFrameshift (KnownLocation R1 None) "C" (UnknownProteinFrameshiftStop)) certain) (ProteinProducedAlternatives [(ProteinFrameshift (KnownLocation R2 None) "C" (KnownProteinFrameshiftStop 5)) (ProteinDeletion (KnownLocation R3 None))] certain)] certain) None None []))"},
        {"R1CfsTer",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain) | fsTer)"},
        {"R1*fs*5",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "Ter") certain) | fs*5)"},
        {"R1fsTer5",
         R"((ProteinProduced (ProteinFrameshift (KnownLocation R1 None) None (OmittedProteinFrameshiftStop)) certain) | Ter5)"},
        // A stop after "ins": terminating where a count follows, else the first inserted residue.
        {"[R1ins*5;R2insTerW;R3ins*]",
         R"((AlleleVariant (Allele [(ProteinProduced (TerminatingProteinInsertion (KnownLocation R1 None) 5) certain) (ProteinProduced (KnownProteinInsertion (KnownLocation R2 None) ["Ter" "W"]) certain) (ProteinProduced (KnownProteinInsertion (KnownLocation R3 None) ["Ter"]) certain)] certain) None None []))"},
        {"R1ins*99999999999999999999",
         R"((ProteinProduced (KnownProteinInsertion (KnownLocation R1 None) ["Ter"]) certain) | 99999999999999999999)"},
        {"R1insXaa5",
         R"((ProteinProduced (UnknownProteinInsertion (KnownLocation R1 None) 1) certain) | 5)"},
        // Substitutions by alternatives after a "^": up to "^(", past the seven codes a list keeps
        // in itself, and up to a stop followed by a count.
        {"(D8)V^(D2)V^W^(A2)L",
         R"((ProteinProducedAlternatives [(ProteinSubstitution (UncertainLocation (PossibleRange D8 None) None) "V") (ProteinSubstitution (UncertainLocation (PossibleRange D2 None) None) ["V" "W"]) (ProteinSubstitution (UncertainLocation (PossibleRange A2 None) None) "L")] certain))"},
        {"R1C^(R2)A^C^D^E^F^G^H^I^K^(C8)L",
         R"((ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R1 None) "C") (ProteinSubstitution (UncertainLocation (PossibleRange R2 None) None) ["A" "C" "D" "E" "F" "G" "H" "I" "K"]) (ProteinSubstitution (UncertainLocation (PossibleRange C8 None) None) "L")] certain))"},
        // An insertion after a "^" that begins with a stop and no count: known residues.
        {"A2del^Arg1ins*^Arg1insTer^Arg1ins*MetTrp5",
         R"((ProteinProducedAlternatives [(ProteinDeletion (KnownLocation A2 None)) (KnownProteinInsertion (KnownLocation Arg1 None) ["Ter"]) (KnownProteinInsertion (KnownLocation Arg1 None) ["Ter"]) (KnownProteinInsertion (KnownLocation Arg1 None) ["Ter" "Met" "Trp"])] certain) | 5)"},
        {"R1C^(R2)A^*5",
         R"((ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R1 None) "C") (ProteinSubstitution (UncertainLocation (PossibleRange R2 None) None) ["A" "Ter"])] certain) | 5)"},
        // Edits joined by "^", each built in the list as it is read: a "^" that no edit follows
        // is left unread, after the first edit or a later one, and a third edit or more makes
        // the list grow once.
        {"A2del^(",
         R"((ProteinProduced (ProteinDeletion (KnownLocation A2 None)) certain) | ^()"},
        {"A2del^A3del^(",
         R"((ProteinProducedAlternatives [(ProteinDeletion (KnownLocation A2 None)) (ProteinDeletion (KnownLocation A3 None))] certain) | ^()"},
        {"(C8)L^(G1)L^(S2)del^(T3)V^W^(A4)dup",
         R"((ProteinProducedAlternatives [(ProteinSubstitution (UncertainLocation (PossibleRange C8 None) None) "L") (ProteinSubstitution (UncertainLocation (PossibleRange G1 None) None) "L") (ProteinDeletion (UncertainLocation (PossibleRange S2 None) None)) (ProteinSubstitution (UncertainLocation (PossibleRange T3 None) None) ["V" "W"]) (ProteinDuplication (UncertainLocation (PossibleRange A4 None) None))] certain))"},
        {"A2del^A3C^S^(A4)dup;",
         R"((ProteinProducedAlternatives [(ProteinDeletion (KnownLocation A2 None)) (ProteinSubstitution (KnownLocation A3 None) ["C" "S"]) (ProteinDuplication (UncertainLocation (PossibleRange A4 None) None))] certain) | ;)"},
        // A "(" right after a "^" opens the location of an alternative edit and is read past.
        {"[(A8)A^(C9)del;R2=]^[R3C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProducedAlternatives [(ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A") (ProteinDeletion (UncertainLocation (PossibleRange C9 None) None))] certain) (ProteinNoChange (KnownLocation R2 None) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R3 None) "C") certain)] certain) None None [])]))"},
        {"[R1C^(A8)A(;)R2C]^[R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R1 None) "C") (ProteinSubstitution (UncertainLocation (PossibleRange A8 None) None) "A")] certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[(A8)A^(;)R2C]^[R3=]", "FAIL"},
        // The second allele of a pair that begins with "(": a predicted list, else a first
        // outcome whose location is in parentheses.
        {"[R1C];[(R2C;R3=)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") predicted) (ProteinNoChange (KnownLocation R3 None) predicted)] certain) trans []))"},
        {"[R1C];[(R2_S3)del;R4C]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) (Allele [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange R2 S3) None)) certain) (ProteinProduced (ProteinSubstitution (KnownLocation R4 None) "C") certain)] certain) trans []))"},
        {"[R1C];[(R2C^R3del;R4C]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ;[(R2C^R3del;R4C])"},
        // A first "(" that no ")" closes before the "]", past the locations of alternative
        // edits or not, and an alternative that begins after the text's last "]": the allele
        // fails at once, as the full rules fail it. Past those locations, the ")" of a predicted
        // list, and a ";" after its first outcome.
        {"[R1C]^[(R2C^(S3)L^(S4)V]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ^[(R2C^(S3)L^(S4)V])"},
        {"[R1C]^[(R2C]^[R3C]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ^[(R2C]^[R3C])"},
        {"[(R2C", "FAIL"},
        {"[R1C]^[R2C]^[R3C;R4C",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) None None [])]) | ^[R3C;R4C)"},
        {"[(R2C^(S3)L)]",
         R"((AlleleVariant (Allele [(ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R2 None) "C") (ProteinSubstitution (UncertainLocation (PossibleRange S3 None) None) "L")] predicted)] certain) None None []))"},
        {"[(R2C^(S3)L;R4=)]^[R5C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProducedAlternatives [(ProteinSubstitution (KnownLocation R2 None) "C") (ProteinSubstitution (UncertainLocation (PossibleRange S3 None) None) "L")] predicted) (ProteinNoChange (KnownLocation R4 None) predicted)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R5 None) "C") certain)] certain) None None [])]))"},
        {"[(R2C^(S3)L)(;)R4C]", "FAIL"},
        // A ")" in the first outcome that closes no "(" of it, past alternatives' locations or not.
        {"[R1C]^[(C8)L^(G1))E]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ^[(C8)L^(G1))E])"},
        {"[(C8)L^(G1)L)]^[R1C]", "FAIL"},
        {"[R1C),R2C]", "FAIL"},
        {"[(R2C^(S3;R4=)]", "FAIL"},
        // The uncertain pair whose first outcome is a predicted form, [(A)(;)B]: read as a
        // pair or not at all, first or later in a chain, a ")" that "(;)" follows needing a form.
        {"[(S1del)(;)(W2L)]^[R1C]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinDeletion (KnownLocation S1 None)) predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation W2 None) "L") predicted)] certain) uncertain []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None [])]))"},
        {"[R1C]^[(S1R^K)(;)R2C]^[R3=]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation S1 None) ["R" "K"]) predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R2 None) "C") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinNoChange (KnownLocation R3 None) certain)] certain) None None [])]))"},
        {"[(S1del)(;)R2C]", "FAIL"},
        {"[(S1)(;)R2C]^[R3=]", "FAIL"},
        {"[(S1del)(;)R2C;R3C]^[R3=]", "FAIL"},
        {"[R1C];[(R2C^R3del)x]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation R1 None) "C") certain)] certain) None None []) | ;[(R2C^R3del)x])"},
    };
    // run_rule is used here because the place where reading stops is part of the result. A chain
    // keeps the alleles that were complete: "[R1C]^[R2C" gives the first and leaves "^[R2C" from
    // the "^" on. With no complete allele before the break, as in "[R1C;R2C", there is nothing to
    // keep and the row is FAIL. A shortcut that took one byte too many or too few, or accepted
    // what the full rules refuse, changes one of these strings.
    for (const auto& c : cases) EXPECT_EQ(run_rule(protein_description, c.input), c.expected) << c.input;
}

// Builds lists of 2000 entries, well past the 1024 at which the storage strategy changes, and
// checks the count, the order and the room used. Position i + 1 is written into entry i, so a
// lost, doubled or misplaced entry shows itself by its number.
TEST(ProteinDescription, LongListsParseWhole) {
    // Deletions are used for this list because a substitution would swallow the "^": in
    // "Arg1Cys^Arg2Cys" the second Arg would be read as another residue choice, leaving "2Cys".
    std::string alternatives = "p.Arg1del";
    std::string allele_list = "p.[Arg1Cys";
    // The first entry is already in the strings without a separator, so the loop begins at 2 and
    // adds 1999 more, which makes 2000.
    for (int i = 2; i <= 2000; ++i) {
        alternatives += "^Arg" + std::to_string(i) + "del";
        allele_list += ";Arg" + std::to_string(i) + "Cys";
    }
    allele_list += "]";

    // A chain of alleles longer than the part of it counted ahead keeps every allele, in order;
    // past 1024 it is counted and stored once at its size.
    std::string chain = "p.[Arg1Cys]";
    // The separators are "]^[", so every link is a complete allele with a single outcome, and the
    // list that grows long is the one of alternatives and not that of outcomes.
    for (int i = 2; i <= 2000; ++i) chain += "^[Arg" + std::to_string(i) + "Cys]";
    auto alleles = parse_hgvs(chain);
    ASSERT_TRUE(alleles);
    const auto& chained =
        std::get<AlternativeAlleleForm<ProteinOutcome>>(
            std::get<VariantDescription::ProteinAllele>(alleles.value().description.value).form)
            .alternatives;
    // The count is asserted before the loop, which would otherwise pass on a list cut short, since
    // it runs to the list's own size.
    ASSERT_EQ(chained.size(), 2000u);
    // Equal capacity and size show that the storage was taken once at the right size. Growing by
    // doubling from one entry would end with room for 2048, and the 48 unused places would fail
    // this line.
    EXPECT_EQ(chained.capacity(), chained.size());
    for (std::size_t i = 0; i < chained.size(); ++i) {
        // Goes down through the layers of one link: the allele's sole outcome, the edit it
        // produced, and the single edit in it. An edit read as a set of alternatives would hold
        // another form, and std::get would throw.
        const auto& edit =
            std::get<ProteinEditForm::Single>(std::get<ProteinProduced>(chained[i].first_allele.outcomes[0]).edit.value).edit;
        // The entry at index 0 is Arg1, hence i + 1; the cast gives both sides the signed type of
        // the position and avoids a mixed comparison. ASSERT stops at the first wrong entry,
        // because one lost item would shift all that follow and print up to 2000 failures.
        ASSERT_EQ(std::get<KnownLocation<ProteinCoordinate>>(edit.location).interval.start.ordinal, static_cast<std::int32_t>(i + 1)) << i;
    }

    auto edits = parse_hgvs(alternatives);
    ASSERT_TRUE(edits);
    // Without allele brackets the description is the plain protein form, so the path here differs
    // from the ProteinAllele one used for the other lists.
    const auto& outcome = std::get<VariantDescription::Protein>(edits.value().description.value).outcome;
    const auto& form = std::get<ProteinProduced>(outcome).edit.value;
    // The 2000 edits must sit together in one outcome as its alternatives. This list is checked
    // for its length alone, not for order or capacity.
    EXPECT_EQ(std::get<ProteinEditForm::Alternatives>(form).edits.size(), 2000u);

    // Past 1024 items a list is counted and stored once at its size, in order: a derived
    // allele's products, an allele's outcomes and a predicted list.
    std::string derived = "p.[Arg1Cys";
    // "," in place of ";" makes the entries products of a derived allele, which are kept in a
    // different list from an allele's outcomes and so need a check of their own.
    for (int i = 2; i <= 2000; ++i) derived += ",Arg" + std::to_string(i) + "Cys";
    derived += "]";
    auto products = parse_hgvs(derived);
    ASSERT_TRUE(products);
    const auto& derived_outcomes =
        std::get<DerivedAlleleForm<ProteinOutcome>>(
            std::get<VariantDescription::ProteinAllele>(products.value().description.value).form)
            .derived.outcomes();
    ASSERT_EQ(derived_outcomes.size(), 2000u);
    // The same demand as for the chain: the exact size, with no spare room left by growth.
    EXPECT_EQ(derived_outcomes.capacity(), derived_outcomes.size());
    for (std::size_t i = 0; i < derived_outcomes.size(); ++i) {
        const auto& edit =
            std::get<ProteinEditForm::Single>(std::get<ProteinProduced>(derived_outcomes[i]).edit.value).edit;
        ASSERT_EQ(std::get<KnownLocation<ProteinCoordinate>>(edit.location).interval.start.ordinal, static_cast<std::int32_t>(i + 1)) << i;
    }
    // Drops the leading "p.[" (3 characters) and the final "]", then wraps the entries in "[(" and
    // ")]". For "p.[Arg1Cys]", 11 characters long, substr(3, 7) gives "Arg1Cys" and the result is
    // "p.[(Arg1Cys)]". This relies on allele_list having been closed above; without its "]" the
    // cut would take the last letter of the last entry.
    const std::string predicted_list = "p.[(" + allele_list.substr(3, allele_list.size() - 4) + ")]";
    // The certain and the predicted list hold the same entries and differ in their parentheses, so
    // a single body can check both; the predicted mark itself is not looked at here.
    for (const std::string& text : {allele_list, predicted_list}) {
        auto outcomes = parse_hgvs(text);
        // The text is over 20,000 characters long, so a failure prints its first 20, enough to
        // tell "p.[(" from "p.[".
        ASSERT_TRUE(outcomes) << text.substr(0, 20);
        const auto& allele_form = std::get<VariantDescription::ProteinAllele>(outcomes.value().description.value).form;
        // Both texts describe one allele, so the entries are in first_allele whether they were
        // read as certain or as predicted; prediction changes the outcomes and not the place where
        // they are kept.
        const auto& listed = std::get<AlleleVariant<ProteinOutcome>>(allele_form).first_allele.outcomes;
        ASSERT_EQ(listed.size(), 2000u);
        // Holds for both lists, so the one in parentheses must also be counted up to its ")"
        // before it is stored.
        EXPECT_EQ(listed.capacity(), listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const auto& edit = std::get<ProteinEditForm::Single>(std::get<ProteinProduced>(listed[i]).edit.value).edit;
            ASSERT_EQ(std::get<KnownLocation<ProteinCoordinate>>(edit.location).interval.start.ordinal, static_cast<std::int32_t>(i + 1)) << i;
        }
    }
}

}  // namespace
}  // namespace brindle::parser
