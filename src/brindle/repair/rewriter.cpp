#include "repair/rewriter.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace brindle::repair_detail {

namespace {

// Whether `inner` lies in the stretch of the input `outer` rewrites. A change that only
// inserts counts when it sits strictly inside, not at either end of the stretch.
bool lies_within(const Change& inner, const Change& outer) noexcept {
    if (inner.begin < outer.begin || inner.end > outer.end) return false;
    return inner.begin < inner.end || (outer.begin < inner.begin && inner.end < outer.end);
}

}  // namespace

Rewriter::Rewriter(std::string_view input, std::size_t begin, std::size_t end)
    : input_(input), text_(input.substr(begin, end - begin)) {
    from_.reserve(text_.size() + 1);
    to_.reserve(text_.size());
    for (std::size_t i = begin; i < end; ++i) {
        from_.push_back(i);
        to_.push_back(i + 1);
    }
    from_.push_back(end);
}

Change Rewriter::make_change(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                             std::string message) const {
    const std::size_t first = from_[begin];
    const std::size_t last = end > begin ? to_[end - 1] : first;
    return Change{code, first, last, std::string(input_.substr(first, last - first)), std::move(replacement),
                  std::move(message)};
}

void Rewriter::replace(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                       std::string message) {
    pending_.push_back({begin, end, make_change(begin, end, std::move(replacement), code, std::move(message))});
}

void Rewriter::refuse(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                      std::string message) {
    refusals_.push_back(make_change(begin, end, std::move(replacement), code, std::move(message)));
}

void Rewriter::commit() {
    if (pending_.empty()) return;
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.begin < b.begin; });
    std::string text;
    std::vector<std::size_t> from;
    std::vector<std::size_t> to;
    std::vector<Change> made;
    made.reserve(pending_.size());
    std::size_t at = 0;
    const auto keep = [&](std::size_t upto) {
        for (; at < upto; ++at) {
            text.push_back(text_[at]);
            from.push_back(from_[at]);
            to.push_back(to_[at]);
        }
    };
    for (auto& p : pending_) {
        keep(p.begin);
        for (char c : p.change.replacement) {
            text.push_back(c);
            from.push_back(p.change.begin);
            to.push_back(p.change.end);
        }
        at = p.end;
        made.push_back(std::move(p.change));
    }
    keep(text_.size());
    // A later pass may rewrite a stretch that holds what an earlier pass changed (the white
    // space removed from "del GGins" before it is joined to "delins"): the later change quotes
    // the whole stretch of the input and says what it becomes, so the earlier change inside it
    // is part of it and no longer listed on its own. The changes made here are in input order
    // and do not overlap, so only those beginning where the last one at or before an earlier
    // change begins can hold it.
    std::erase_if(changes_, [&made](const Change& earlier) {
        auto holder = std::upper_bound(made.begin(), made.end(), earlier.begin,
                                       [](std::size_t position, const Change& change) { return position < change.begin; });
        while (holder != made.begin()) {
            --holder;
            if (lies_within(earlier, *holder)) return true;
            if (holder->begin != earlier.begin) break;
        }
        return false;
    });
    changes_.insert(changes_.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    from.push_back(from_.back());
    text_ = std::move(text);
    from_ = std::move(from);
    to_ = std::move(to);
    pending_.clear();
}

std::vector<Change> Rewriter::take_changes() {
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Change& a, const Change& b) { return a.begin < b.begin; });
    return std::move(changes_);
}

}  // namespace brindle::repair_detail
