#pragma once

// A one-line, S-expression-like rendering of any model value, naming each node after the
// Python class it becomes and listing the arguments that class receives, for example
//   (HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) c
//       (NucleotideSubstitution (KnownLocation 4375 None) "C" "T"))
// (one line in reality). Positions are written compactly as in HGVS (4375, -45+6, *67-8,
// ?, Arg12); absent values are None, lists are [a b], enumerations their text.

#include <string>
#include <string_view>

namespace brindle {

struct HgvsVariant;
struct VariantDescription;
struct ParseHgvsError;

// Each renders its value on one line.
std::string dump(const HgvsVariant& variant);
std::string dump(const VariantDescription& description);
std::string dump(const ParseHgvsError& error);
// A text in double quotes, with '"' and '\\' escaped and control bytes written \xNN.
std::string dump(std::string_view text);

}  // namespace brindle
