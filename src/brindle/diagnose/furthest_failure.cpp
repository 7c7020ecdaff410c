// Built with the grammar's failure-tracking build, where the namespace `parser` is renamed
// (see CMakeLists.txt): this file runs that second build of the grammar with a tracker.

#include "diagnose/furthest_failure.hpp"

#include <utility>

#include "parser/protein.hpp"
#include "parser/variant_header.hpp"

#ifndef BRINDLE_PARSER_TRACKS_FAILURES
#error "furthest_failure.cpp belongs to the failure-tracking build of the grammar"
#endif

namespace brindle::diagnose_detail {

namespace {

// Installs a tracker for the running thread for as long as it lives.
class TrackerInstalled {
public:
    explicit TrackerInstalled(parser::FailureTracker& tracker) noexcept { parser::failure_tracker = &tracker; }
    ~TrackerInstalled() { parser::failure_tracker = nullptr; }
    TrackerInstalled(const TrackerInstalled&) = delete;
    TrackerInstalled& operator=(const TrackerInstalled&) = delete;
};

template <class Rule>
FurthestFailure furthest_failure_of(const Rule& rule, std::string_view text, std::string_view whole) {
    parser::FailureTracker tracker;
    {
        const TrackerInstalled installed(tracker);
        auto parsed = rule(text);
        if (parsed && parsed->rest.empty()) return FurthestFailure{true, whole.size(), {}};
        // A description that stops early: the whole text had to be read.
        if (parsed) tracker.note(parsed->rest, "the end of the text");
    }
    const std::size_t offset = tracker.furthest == nullptr ? 0 : static_cast<std::size_t>(tracker.furthest - whole.data());
    return FurthestFailure{false, offset, std::move(tracker.expected)};
}

}  // namespace

FurthestFailure furthest_failure(std::string_view text) {
    // Without a colon there is no reference, and the text can only be a protein description.
    // The grammar first reads "p.Arg12" as an accession (letters, digits and "." are accession
    // characters) and gets furthest that way, which says nothing useful: look where the
    // protein description itself stops instead.
    if (text.starts_with("p.") && text.find(':') == std::string_view::npos)
        return furthest_failure_of(parser::protein_description, text.substr(2), text);
    return furthest_failure_of(parser::hgvs_variant, text, text);
}

}  // namespace brindle::diagnose_detail
