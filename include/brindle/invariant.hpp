#pragma once

#include <stdexcept>
#include <string>

namespace brindle {

// A broken internal invariant: a programming error that no input can cause. It is the only
// exception brindle throws; the parser itself reports every input failure as a value.
class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Checks an internal invariant and throws InternalError with `message` when it does not hold.
inline void require_invariant(bool holds, const char* message) {
    if (!holds) throw InternalError(message);
}

}  // namespace brindle
