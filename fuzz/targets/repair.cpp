// repair: never crashes; a text that parses comes back unchanged; a repaired text parses;
// an unrepairable text comes back as it came; every change lies within the input and says
// what the input held there.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brindle/brindle.hpp"
#include "brindle/repair.hpp"
#include "fuzz_support.hpp"

// Judges one repair result against a separate parse of the same input. The switch checks that the
// status fits whether the input parses and what that status promises about the text and the
// changes; the loop then checks the spans of changes and refusals alike, whatever the status.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const brindle::Repair repaired = brindle::repair(text);
    const bool parses = brindle::parse_hgvs(text).has_value();
    switch (repaired.status) {
    case brindle::RepairStatus::Unchanged:
        fuzz::require(parses, "unchanged, but the text does not parse", text);
        fuzz::require(repaired.text == text && repaired.changes.empty(), "unchanged, but the text changed", text);
        break;
    case brindle::RepairStatus::Repaired:
        fuzz::require(!parses, "a text that parses was rewritten", text);
        fuzz::require(brindle::parse_hgvs(repaired.text).has_value(), "the repaired text does not parse", text);
        fuzz::require(!repaired.changes.empty(), "repaired without a change", text);
        break;
    case brindle::RepairStatus::Unrepairable:
        fuzz::require(!parses, "a text that parses was called unrepairable", text);
        fuzz::require(repaired.text == text && repaired.changes.empty(), "unrepairable, but the text changed", text);
        break;
    }
    for (const auto* changes : {&repaired.changes, &repaired.refusals}) {
        // Starts again at zero for each list, since the order is judged within one list.
        std::size_t previous_end = 0;
        for (const brindle::Change& change : *changes) {
            // Must come before the quote check: substr throws when its start lies past the end,
            // and the length subtraction relies on begin not exceeding end.
            fuzz::require(change.begin <= change.end && change.end <= text.size(), "a change lies outside the input", text);
            fuzz::require(text.substr(change.begin, change.end - change.begin) == change.original,
                          "a change misquotes the input", text);
            // Only changes must be ordered and disjoint; refusals may overlap. Spans may touch:
            // after one ending at 4, the next may begin at 4 but not at 3.
            fuzz::require(changes != &repaired.changes || change.begin >= previous_end,
                          "the changes overlap or are out of order", text);
            previous_end = change.end;
        }
    }
    return 0;
}
