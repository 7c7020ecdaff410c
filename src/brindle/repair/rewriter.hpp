#pragma once

// A working copy of the text being repaired that remembers, for every byte, which bytes of
// the caller's input it stands for, so each change can name its span in the input even
// after earlier rewrites moved things around.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "brindle/repair.hpp"

namespace brindle::repair_detail {

class Rewriter {
public:
    // Works on input[begin, end); spans are reported as offsets into the whole input.
    Rewriter(std::string_view input, std::size_t begin, std::size_t end);

    [[nodiscard]] std::string_view text() const noexcept { return text_; }

    // Queues the replacement of text()[begin, end). Queued rewrites must not overlap; they
    // take effect together at the next commit().
    void replace(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                 std::string message);

    // Records a rewrite that was recognised but will not be made.
    void refuse(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                std::string message);

    void commit();

    [[nodiscard]] const std::vector<Change>& changes() const noexcept { return changes_; }
    [[nodiscard]] const std::vector<Change>& refusals() const noexcept { return refusals_; }
    [[nodiscard]] std::vector<Change> take_changes();
    [[nodiscard]] std::vector<Change> take_refusals() { return std::move(refusals_); }

private:
    Change make_change(std::size_t begin, std::size_t end, std::string replacement, std::string_view code,
                       std::string message) const;

    std::string_view input_;
    std::string text_;
    // The input span each byte of text_ stands for; from_ has one more entry, the end.
    std::vector<std::size_t> from_;
    std::vector<std::size_t> to_;
    struct Pending {
        std::size_t begin;
        std::size_t end;
        Change change;
    };
    std::vector<Pending> pending_;
    std::vector<Change> changes_;
    std::vector<Change> refusals_;
};

}  // namespace brindle::repair_detail
