#pragma once

// The rule machinery of the grammar. A rule is any callable from a text slice to
// Result<T>: either the value it built and the unconsumed rest, or nothing. A failure
// consumes nothing by construction (it carries no rest), so callers keep their own slice.
// Choices are ordered and never return to a later alternative after one succeeded; no
// white space is ever skipped; literals are compared byte for byte.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "brindle/model/compact_vector.hpp"
#include "byte_block.hpp"

namespace brindle::parser {

// Marks the constructor of Parsed that builds its value from what a function returns, so
// the value is made directly where it is kept instead of being moved there.
struct built_by_t {
    explicit built_by_t() = default;
};
inline constexpr built_by_t built_by{};

template <class T>
struct Parsed {
    using value_type = T;
    T value;
    std::string_view rest;

    template <class U>
        requires std::is_constructible_v<T, U&&>
    Parsed(U&& v, std::string_view r) : value(std::forward<U>(v)), rest(r) {}

    template <class Make>
    Parsed(built_by_t, Make&& make, std::string_view r) : value(std::forward<Make>(make)()), rest(r) {}
};

template <class T>
using Result = std::optional<Parsed<T>>;

inline constexpr std::nullopt_t failure = std::nullopt;

template <class T>
Result<std::decay_t<T>> success(T&& value, std::string_view rest) {
    return Result<std::decay_t<T>>(std::in_place, std::forward<T>(value), rest);
}

// A success whose value is what `make` returns, built in place (no move of the value).
template <class Make>
auto success_built(std::string_view rest, Make&& make) -> Result<std::decay_t<std::invoke_result_t<Make&&>>> {
    return Result<std::decay_t<std::invoke_result_t<Make&&>>>(std::in_place, built_by, std::forward<Make>(make), rest);
}

// The value type a rule yields.
template <class Rule>
using value_of = typename std::invoke_result_t<const Rule&, std::string_view>::value_type::value_type;

namespace detail {

template <class T>
inline constexpr bool is_tuple = false;
template <class... Ts>
inline constexpr bool is_tuple<std::tuple<Ts...>> = true;

// Calls f with the value, spreading a tuple (the value of a sequence) over its parameters.
template <class F, class T>
decltype(auto) invoke_spread(const F& f, T&& value) {
    if constexpr (is_tuple<std::decay_t<T>>)
        return std::apply(f, std::forward<T>(value));
    else
        return f(std::forward<T>(value));
}

// A sequence of rules. Each value stays where its rule returned it until the whole sequence
// has matched; only then are the values handed on, each moved once.
template <class... Rules>
struct Sequence {
    using Values = std::tuple<value_of<Rules>...>;

    std::tuple<Rules...> rules;

    // On success, `finish(rest, values...)` with each value as an lvalue to move from; it
    // returns the Result of the whole.
    template <class Finish>
    auto run(std::string_view in, const Finish& finish) const {
        using Out = std::invoke_result_t<const Finish&, std::string_view, value_of<Rules>&...>;
        return step<Out, 0>(in, finish);
    }

    auto operator()(std::string_view in) const -> Result<Values> {
        return run(in, [](std::string_view rest, auto&... values) {
            return success_built(rest, [&] { return Values(std::move(values)...); });
        });
    }

private:
    template <class Out, std::size_t I, class Finish, class... Done>
    Out step(std::string_view in, const Finish& finish, Done&... done) const {
        if constexpr (I == sizeof...(Rules)) {
            return finish(in, done...);
        } else {
            auto parsed = std::get<I>(rules)(in);
            if (!parsed) return failure;
            return step<Out, I + 1>(parsed->rest, finish, done..., parsed->value);
        }
    }
};

// Replaces the empty `slot` by what `rule` returns, built straight into its storage, so that
// the value of a later alternative of a choice is never moved. Should the rule throw (out of
// memory), an empty result is put back before the exception leaves, and `slot` is destroyed
// as usual. Returns whether the rule succeeded.
template <class T, class Rule>
bool build_in_place(Result<T>& slot, const Rule& rule, std::string_view in) {
    std::destroy_at(std::addressof(slot));
    try {
        ::new (static_cast<void*>(std::addressof(slot))) Result<T>(rule(in));
    } catch (...) {
        ::new (static_cast<void*>(std::addressof(slot))) Result<T>();
        throw;
    }
    return slot.has_value();
}

// The separator of a list whose items follow one another directly.
inline constexpr auto nothing_between = [](std::string_view in) -> std::optional<Parsed<std::string_view>> {
    return Parsed<std::string_view>(std::string_view(), in);
};

// Lists longer than this are counted before they grow further (see append_list).
inline constexpr std::size_t counted_list_length = 1024;

// How many more `separator item` pairs follow at `in`; the items read are thrown away.
template <class Item, class Separator>
std::size_t count_list(const Item& item, const Separator& separator, std::string_view in) {
    std::size_t count = 0;
    for (;;) {
        auto sep = separator(in);
        if (!sep) return count;
        auto next = item(sep->rest);
        if (!next) return count;
        ++count;
        in = next->rest;
    }
}

template <class T>
inline constexpr bool is_sequence = false;
template <class... Rules>
inline constexpr bool is_sequence<Sequence<Rules...>> = true;

}  // namespace detail

// ---- building values where they are kept ---------------------------------------------
// A rule made by choice, preceded, guarded or map can also hand its value on unbuilt:
// match_then(rule, in, keep) calls keep(rest, build) once the rule has matched, where build()
// returns the rule's value and may be called once. keep builds the value straight where it
// is kept, or not at all when it only wants to know that the text matched; its yes or no is
// the answer. When the rule fails, the answer is nullopt and keep is not called. The values a
// rule read wait in their own places until build() is called, so a value made of several is
// not moved from level to level on its way up.

// A callable passed by reference (the caller's object must outlive the call), so that a rule
// compiled on its own can take a keep of any type.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept  // NOLINT(google-explicit-constructor)
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

template <class Rule, class Keep>
std::optional<bool> match_then(const Rule& rule, std::string_view in, Keep&& keep) {
    if constexpr (requires { rule.match_then(in, keep); }) {
        return rule.match_then(in, keep);
    } else {
        auto parsed = rule(in);
        if (!parsed) return std::nullopt;
        return keep(parsed->rest, [&]() -> value_of<Rule>&& { return std::move(parsed->value); });
    }
}

// What `rule` reads, as a Result: the value its match_then hands on, built in the Result.
template <class T, class Rule>
Result<T> result_of_match_then(const Rule& rule, std::string_view in) {
    Result<T> result;
    auto keep = [&result](std::string_view rest, auto&& build) {
        result.emplace(built_by, build, rest);
        return true;
    };
    (void)rule.match_then(in, keep);
    return result;
}

namespace detail {

template <class First, class... Rest>
struct Choice {
    using T = value_of<First>;

    First first;
    std::tuple<Rest...> rest;

    Result<T> operator()(std::string_view in) const {
        Result<T> result = first(in);
        (void)(result.has_value() || std::apply(
                                         [&](const Rest&... alternatives) {
                                             return (detail::build_in_place(result, alternatives, in) || ...);
                                         },
                                         rest));
        return result;
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        std::optional<bool> kept = parser::match_then(first, in, keep);
        if (!kept)
            std::apply(
                [&](const Rest&... alternatives) {
                    (void)((kept = parser::match_then(alternatives, in, keep)).has_value() || ...);
                },
                rest);
        return kept;
    }
};

// Lets every text through: guarded in the failure-tracking build.
struct AnyText {
    constexpr bool operator()(std::string_view) const noexcept { return true; }
};

template <class Check, class Rule>
struct Guarded {
    Check may_match;
    Rule rule;

    Result<value_of<Rule>> operator()(std::string_view in) const {
        if (!may_match(in)) return failure;
        return rule(in);
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        if (!may_match(in)) return std::nullopt;
        return parser::match_then(rule, in, keep);
    }
};

template <class Prefix, class Rule>
struct Preceded {
    Prefix prefix;
    Rule rule;

    Result<value_of<Rule>> operator()(std::string_view in) const {
        auto head = prefix(in);
        if (!head) return failure;
        return rule(head->rest);
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        auto head = prefix(in);
        if (!head) return std::nullopt;
        return parser::match_then(rule, head->rest, keep);
    }
};

template <class Rule, class F>
struct Mapped {
    using U = std::decay_t<decltype(invoke_spread(std::declval<const F&>(), std::declval<value_of<Rule>&&>()))>;

    Rule rule;
    F f;

    Result<U> operator()(std::string_view in) const {
        if constexpr (is_sequence<Rule>) {
            // Straight from the values of the sequence to f, without a tuple in between.
            return rule.run(in, [this](std::string_view rest, auto&... values) -> Result<U> {
                return success_built(rest, [&] { return f(std::move(values)...); });
            });
        } else {
            auto parsed = rule(in);
            if (!parsed) return failure;
            return success_built(parsed->rest, [&] { return invoke_spread(f, std::move(parsed->value)); });
        }
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        if constexpr (is_sequence<Rule>) {
            return rule.run(in, [&](std::string_view rest, auto&... values) -> std::optional<bool> {
                return keep(rest, [&]() -> U { return f(std::move(values)...); });
            });
        } else {
            return parser::match_then(rule, in, [&](std::string_view rest, auto&& build) {
                return keep(rest, [&]() -> U { return invoke_spread(f, build()); });
            });
        }
    }
};

template <class First, class Next, class F>
struct MappedFirstUnbuilt {
    using U = std::decay_t<std::invoke_result_t<const F&, FunctionRef<value_of<First>()>&, value_of<Next>&&>>;

    First first;
    Next next;
    F f;

    Result<U> operator()(std::string_view in) const { return result_of_match_then<U>(*this, in); }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        std::optional<bool> kept;
        (void)parser::match_then(first, in, [&](std::string_view rest, auto&& build_first) {
            auto after = next(rest);
            if (!after) return false;
            FunctionRef<value_of<First>()> build(build_first);
            kept = keep(after->rest, [&]() -> U { return f(build, std::move(after->value)); });
            return *kept;
        });
        return kept;
    }
};

}  // namespace detail

// ---- failure tracking -----------------------------------------------------------------
// parse_hgvs never needs to know where a parse stopped. diagnose does: for it the grammar is
// compiled a second time, with BRINDLE_PARSER_TRACKS_FAILURES defined (in a namespace of its
// own), and in that build the leaves report each failure to the tracker of the running
// thread, which keeps the furthest position any leaf failed at and what was expected there.
// In the build parse_hgvs uses, noting a failure is an empty function and costs nothing.
#ifdef BRINDLE_PARSER_TRACKS_FAILURES
struct FailureTracker {
    const char* furthest = nullptr;
    std::vector<std::string_view> expected;  // static texts, in the order they were tried

    void note(std::string_view in, std::string_view what) {
        if (furthest != nullptr && in.data() < furthest) return;
        if (in.data() != furthest) {
            furthest = in.data();
            expected.clear();
        }
        for (std::string_view known : expected)
            if (known == what) return;
        expected.push_back(what);
    }
};
inline thread_local FailureTracker* failure_tracker = nullptr;

inline void note_failure(std::string_view in, std::string_view expected) {
    if (failure_tracker != nullptr) failure_tracker->note(in, expected);
}
#else
constexpr void note_failure(std::string_view, std::string_view) noexcept {}
#endif

// ---- leaves -------------------------------------------------------------------------

// The exact text `literal`; yields the matched slice.
constexpr auto tag(std::string_view literal) {
    return [literal](std::string_view in) -> Result<std::string_view> {
        // Most tries fail on the first character, so that is compared before the rest; most
        // literals are that one character, with no rest to compare.
        const std::size_t n = literal.size();
        if (in.size() < n ||
            (n != 0 && (in.front() != literal.front() ||
                        (n > 1 && std::char_traits<char>::compare(in.data() + 1, literal.data() + 1, n - 1) != 0)))) {
            note_failure(in, literal);
            return failure;
        }
        return success(std::string_view(in.data(), n), std::string_view(in.data() + n, in.size() - n));
    };
}

// The longest run of at least one character satisfying `pred`; yields the run. `expected`
// names the characters for diagnose, such as "a digit".
template <class Pred>
constexpr auto take_while1(Pred pred, std::string_view expected) {
    return [pred, expected](std::string_view in) -> Result<std::string_view> {
        std::size_t n = 0;
        while (n < in.size() && pred(in[n])) ++n;
        if (n == 0) {
            note_failure(in, expected);
            return failure;
        }
        return success(std::string_view(in.data(), n), std::string_view(in.data() + n, in.size() - n));
    };
}

// ---- combinators --------------------------------------------------------------------

// Ordered choice: the first alternative that succeeds, on the same input. All
// alternatives yield the same type.
template <class First, class... Rest>
constexpr auto choice(First first, Rest... rest) {
    static_assert((std::is_same_v<value_of<First>, value_of<Rest>> && ...), "choice alternatives must yield one type");
    return detail::Choice<First, Rest...>{first, {rest...}};
}

// `rule`, tried only when `may_match(in)` holds; otherwise it fails without being tried.
// For the alternatives of a choice that cannot match most inputs: `may_match` looks at the
// first bytes (or searches for a byte that every match contains), and may refuse only texts
// on which `rule` fails anyway (then the choice decides exactly as without the guard, only
// sooner). Give the reason at each use. In the failure-tracking build the guard lets every
// text through, so that the leaves of `rule` still report what they expected to diagnose.
template <class Check, class Rule>
constexpr auto guarded([[maybe_unused]] Check may_match, Rule rule) {
#ifdef BRINDLE_PARSER_TRACKS_FAILURES
    return detail::Guarded<detail::AnyText, Rule>{{}, rule};
#else
    return detail::Guarded<Check, Rule>{may_match, rule};
#endif
}

// Whether shortcuts are taken: hand-written readings of the commonest texts of a rule, each
// yielding exactly the value and rest that the rule yields where it reads at all (give the
// reason at each use). Not in the failure-tracking build, where only the rules run, so that
// their leaves still report to diagnose what they expected.
#ifdef BRINDLE_PARSER_TRACKS_FAILURES
inline constexpr bool takes_shortcuts = false;
#else
inline constexpr bool takes_shortcuts = true;
#endif

// `fast`, else `rule`: a shortcut (see takes_shortcuts) that fails, leaving the text to `rule`,
// wherever it does not read it.
template <class Fast, class Rule>
constexpr auto shortcut([[maybe_unused]] Fast fast, Rule rule) {
    if constexpr (takes_shortcuts) {
        return choice(fast, rule);
    } else {
        return rule;
    }
}

// A check for guarded: the text begins with `byte`.
constexpr auto first_is(char byte) {
    return [byte](std::string_view in) noexcept { return !in.empty() && in.front() == byte; };
}

// A check for guarded: the text begins with `open` and has a `close` after it, as every form
// enclosed in the two has (a text left open then fails at once, not where it ends).
constexpr auto encloses(char open, char close) {
    return [open, close](std::string_view in) noexcept {
        return !in.empty() && in.front() == open && in.find(close, 1) != std::string_view::npos;
    };
}

// A check for guarded: the text begins with a byte satisfying `pred`.
template <class Pred>
constexpr auto first_satisfies(Pred pred) {
    return [pred](std::string_view in) noexcept { return !in.empty() && pred(in.front()); };
}

// Sequence: each rule on the rest of the previous one; yields a tuple of their values.
template <class... Rules>
constexpr auto seq(Rules... rules) {
    return detail::Sequence<Rules...>{{rules...}};
}

// Transforms the value of a successful rule; a tuple value is spread over f's parameters.
template <class Rule, class F>
constexpr auto map(Rule rule, F f) {
    return detail::Mapped<Rule, F>{rule, f};
}

// map(seq(first, next), f), except that f receives the value of `first` unbuilt:
// f(build, next_value), where build() returns it, built where f keeps it (call it once).
template <class First, class Next, class F>
constexpr auto map_first_unbuilt(First first, Next next, F f) {
    return detail::MappedFirstUnbuilt<First, Next, F>{first, next, f};
}

// Like map, but `assemble` may refuse the value (nullopt), which fails the rule at its start.
template <class Rule, class F>
constexpr auto map_refusable(Rule rule, F assemble) {
    using U = typename std::decay_t<decltype(detail::invoke_spread(assemble, std::declval<value_of<Rule>&&>()))>::value_type;
    if constexpr (detail::is_sequence<Rule>) {
        return [rule, assemble](std::string_view in) -> Result<U> {
            return rule.run(in, [&assemble](std::string_view rest, auto&... values) -> Result<U> {
                auto value = assemble(std::move(values)...);
                if (!value) return failure;
                return success(std::move(*value), rest);
            });
        };
    } else {
        return [rule, assemble](std::string_view in) -> Result<U> {
            auto parsed = rule(in);
            if (!parsed) return failure;
            auto value = detail::invoke_spread(assemble, std::move(parsed->value));
            if (!value) return failure;
            return success(std::move(*value), parsed->rest);
        };
    }
}

// Yields a copy of `value` when `rule` succeeds.
template <class Rule, class T>
constexpr auto constant(Rule rule, T value) {
    return [rule, value](std::string_view in) -> Result<T> {
        auto parsed = rule(in);
        if (!parsed) return failure;
        return success_built(parsed->rest, [&] { return T(value); });
    };
}

// Succeeds only when the value satisfies `pred`; otherwise fails, consuming nothing.
template <class Rule, class Pred>
constexpr auto verify(Rule rule, Pred pred) {
    return [rule, pred](std::string_view in) -> Result<value_of<Rule>> {
        auto parsed = rule(in);
        if (parsed && !detail::invoke_spread(pred, std::as_const(parsed->value))) parsed.reset();
        return parsed;
    };
}

// Always succeeds: the value, or an absent value and nothing consumed.
template <class Rule>
constexpr auto opt(Rule rule) {
    using T = value_of<Rule>;
    return [rule](std::string_view in) -> Result<std::optional<T>> {
        if (auto parsed = rule(in))
            return success_built(parsed->rest, [&] { return std::optional<T>(std::move(parsed->value)); });
        return success(std::optional<T>(), in);
    };
}

// `rule` after `prefix`; yields the value of `rule`.
template <class Prefix, class Rule>
constexpr auto preceded(Prefix prefix, Rule rule) {
    return detail::Preceded<Prefix, Rule>{prefix, rule};
}

// `rule` followed by `suffix`; yields the value of `rule`.
template <class Rule, class Suffix>
constexpr auto terminated(Rule rule, Suffix suffix) {
    return [rule, suffix](std::string_view in) -> Result<value_of<Rule>> {
        auto parsed = rule(in);
        if (parsed) {
            if (auto tail = suffix(parsed->rest)) parsed->rest = tail->rest;
            else parsed.reset();
        }
        return parsed;
    };
}

// `rule` between `open` and `close`; yields the value of `rule`.
template <class Open, class Rule, class Close>
constexpr auto delimited(Open open, Rule rule, Close close) {
    return preceded(open, terminated(rule, close));
}

// Appends each `separator item` pair that follows at `in` to `values`; returns the rest after
// the last whole pair. A long list is read twice: once to count it when it first outgrows
// its storage, then for good into storage of exactly its size. Growing by doubling would
// instead fill new storage while the old one is still held, up to twice the list's size: for
// a huge input, most of the memory its parse takes.
template <class Values, class Item, class Separator>
std::string_view append_list(Values& values, const Item& item, const Separator& separator, std::string_view in) {
    for (;;) {
        auto sep = separator(in);
        if (!sep) return in;
        auto next = item(sep->rest);
        if (!next) return in;
        if (values.size() == values.capacity() && values.size() >= detail::counted_list_length)
            values.reserve(values.size() + 1 + detail::count_list(item, separator, next->rest));
        values.push_back(std::move(next->value));
        in = next->rest;
    }
}

// One or more `rule` in a row, as many as match; yields them in order.
template <class Rule>
constexpr auto many1(Rule rule) {
    using T = value_of<Rule>;
    return [rule](std::string_view in) -> Result<ListBuilder<T>> {
        auto first = rule(in);
        if (!first) return failure;
        ListBuilder<T> values;
        values.push_back(std::move(first->value));
        std::string_view rest = append_list(values, rule, detail::nothing_between, first->rest);
        return success(std::move(values), rest);
    };
}

// One or more `item` separated by `separator`. A separator that is not followed by an item
// ends the list and stays unconsumed.
template <class Item, class Separator>
constexpr auto separated_list1(Item item, Separator separator) {
    using T = value_of<Item>;
    return [item, separator](std::string_view in) -> Result<ListBuilder<T>> {
        auto first = item(in);
        if (!first) return failure;
        ListBuilder<T> values;
        values.push_back(std::move(first->value));
        std::string_view rest = append_list(values, item, separator, first->rest);
        return success(std::move(values), rest);
    };
}

// Two or more `item` separated by `separator`, in text order. Without a separator and a
// second item it fails before collecting anything.
template <class Item, class Separator>
constexpr auto two_or_more(Item item, Separator separator) {
    using T = value_of<Item>;
    return [item, separator](std::string_view in) -> Result<std::vector<T>> {
        auto first = item(in);
        if (!first) return failure;
        auto sep = separator(first->rest);
        if (!sep) return failure;
        auto second = item(sep->rest);
        if (!second) return failure;
        std::vector<T> values;
        values.reserve(2);
        values.push_back(std::move(first->value));
        values.push_back(std::move(second->value));
        std::string_view rest = append_list(values, item, separator, second->rest);
        return success(std::move(values), rest);
    };
}

// ---- values -------------------------------------------------------------------------

namespace detail {

template <class T>
inline constexpr bool is_variant = false;
template <class... Ts>
inline constexpr bool is_variant<std::variant<Ts...>> = true;

// Converts to what `make` returns by calling it: a variant constructed in place from it gets
// its alternative built by `make` right in its storage, not built elsewhere and moved in.
template <class Make>
struct BuiltBy {
    Make& make;
    operator std::invoke_result_t<Make&>() const { return make(); }  // NOLINT(google-explicit-constructor)
};

}  // namespace detail

// Converts to what `make` returns by calling it, for emplace and in-place constructors: the
// value is built right where it is kept.
template <class Make>
detail::BuiltBy<Make> built_from(Make& make) {
    return detail::BuiltBy<Make>{make};
}

// A Variant that holds the Alternative `make` returns, built in place: Variant is a
// std::variant, or a struct whose only member `value` is one (VariantDescription). Any other
// Variant is initialised from the Alternative; one that is the Alternative is what make returns.
template <class Variant, class Alternative, class Make>
Variant holding(Make&& make) {
    if constexpr (std::is_same_v<Variant, Alternative>)
        return make();
    else if constexpr (detail::is_variant<Variant> &&
                  std::is_constructible_v<Variant, std::in_place_type_t<Alternative>, detail::BuiltBy<Make>>)
        return Variant(std::in_place_type<Alternative>, detail::BuiltBy<Make>{make});
    else if constexpr (requires { Variant{holding<decltype(Variant::value), Alternative>(make)}; } &&
                       detail::is_variant<decltype(Variant::value)>)
        return Variant{holding<decltype(Variant::value), Alternative>(make)};
    else
        return Variant{make()};
}

// Wraps the values a rule read into `Alternative`, then into `Variant`, so that a rule reads
// as its grammar: map(items, into<NucleotideEditKind, NucleotideInsertion>). With one type
// the values make that type directly: map(seq(location, kind), into<NucleotideEdit>).
template <class Variant, class Alternative = Variant>
inline constexpr auto into = [](auto&&... values) {
    if constexpr (std::is_same_v<Variant, Alternative>)
        return Variant{std::forward<decltype(values)>(values)...};
    else
        return holding<Variant, Alternative>([&] { return Alternative{std::forward<decltype(values)>(values)...}; });
};

// ---- lists built in place -----------------------------------------------------------

// The bits set in a 16-bit byte mask, counted inline: without a popcount instruction in the
// target, std::popcount becomes a library call that costs more than this.
constexpr std::size_t count_bits(unsigned mask) noexcept {
#ifdef __POPCNT__
    return static_cast<std::size_t>(__builtin_popcount(mask));
#else
    mask -= (mask >> 1) & 0x5555u;
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return (mask + (mask >> 8)) & 0x1Fu;
#endif
}

// How many items a list that begins at `in` is expected to hold: one more than the
// `separator` bytes before the `close` that ends it, counted up to 64; parts of its items
// between `open` and `close` are passed over. Only a guess, for reserving storage.
inline std::size_t expected_list_length(std::string_view in, char separator, char open, char close) {
    constexpr std::size_t most_counted = 64;
    std::size_t count = 1;
    std::size_t depth = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time. A block with no `open` at depth 0 is counted at once: a `close`
    // in it ends the list there, counting the separators before it. Any other block is passed
    // through one marked byte (`separator`, `open` or `close`) at a time, its other bytes at once.
    constexpr std::size_t block = byte_block_size;
    const __m128i separators = _mm_set1_epi8(separator), opens = _mm_set1_epi8(open), closes = _mm_set1_epi8(close);
    for (; i < in.size(); i += block) {
        const __m128i bytes = byte_block_at(in, i);
        const auto mask = [&bytes](__m128i of) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        const unsigned separator_bits = mask(separators), open_bits = mask(opens), close_bits = mask(closes);
        if (depth == 0 && open_bits == 0) {
            if (close_bits != 0) {
                const unsigned before_close = (close_bits & (0u - close_bits)) - 1;  // the bytes before the first
                return std::min(count + count_bits(separator_bits & before_close), most_counted);
            }
            count += count_bits(separator_bits);
            if (count >= most_counted) return most_counted;
            continue;
        }
        for (unsigned marks = separator_bits | open_bits | close_bits; marks != 0; marks &= marks - 1) {
            const unsigned bit = marks & (0u - marks);
            if ((open_bits & bit) != 0) {
                ++depth;
            } else if ((close_bits & bit) != 0) {
                if (depth-- == 0) return count;
            } else if (depth == 0 && ++count >= most_counted) {
                return most_counted;
            }
        }
    }
    return count;
#else
    for (; i < in.size() && count < most_counted; ++i) {
        if (in[i] == open) ++depth;
        else if (in[i] == close && depth-- == 0) break;
        else if (in[i] == separator && depth == 0) ++count;
    }
    return count;
#endif
}

namespace detail {

// At least `least` (one or two) `item` separated by the one-byte literal `separator`, each built
// straight into a list of type Values: see separated_list1_in_place. Where two are needed, a
// first item with no separator after it is not built, as the list fails there anyway; nor is a
// lone first item with no `close` after it, where shortcuts are taken: every list of these is
// enclosed, `close` right after it, so the enclosing rule fails there anyway.
template <class Values, class Item>
struct ListInPlace {
    Item item;
    std::string_view separator;
    char open, close;
    std::size_t least;

    // Out of line: inlined into the rule around it, it keeps the leaves of its items (the
    // tags of an outcome) from being inlined into it.
    [[gnu::noinline]] Result<Values> operator()(std::string_view in) const {
        Values values;
        std::string_view rest;
        const auto append = [&](std::string_view after, auto&& build) {
            if (values.size() == values.capacity() && values.size() >= detail::counted_list_length)
                values.reserve(values.size() + 1 + detail::count_list(item, tag(separator), after));
            values.emplace_back(built_from(build));
            rest = after;
            return true;
        };
        bool more = false;
        const auto first = match_then(item, in, [&](std::string_view after, auto&& build) {
            more = separator_follows(after);
            const bool closed = !after.empty() && after.front() == close;
            if (!more && (least > 1 || (takes_shortcuts && !closed))) return false;
            // Counted from the end of the first item, which is read already.
            values.reserve(more ? expected_list_length(after, separator.front(), open, close) : 1);
            return append(after, build);
        });
        if (!first.value_or(false)) return failure;
        while (more && match_then(item, rest.substr(1), append)) more = separator_follows(rest);
        if (values.size() < least) return failure;
        return success(std::move(values), rest);
    }

    // The same list where its first item has been read already, up to `after`, and `build()`
    // makes it (see match_then). Its own copy of the loop above: the two sharing one, the
    // lists read by operator() cost more.
    template <class Build>
    [[gnu::noinline]] Result<Values> with_first(Build& build, std::string_view after) const {
        Values values;
        std::string_view rest;
        const auto append = [&](std::string_view item_end, auto&& build_item) {
            if (values.size() == values.capacity() && values.size() >= detail::counted_list_length)
                values.reserve(values.size() + 1 + detail::count_list(item, tag(separator), item_end));
            values.emplace_back(built_from(build_item));
            rest = item_end;
            return true;
        };
        bool more = separator_follows(after);
        const bool closed = !after.empty() && after.front() == close;
        if (!more && (least > 1 || (takes_shortcuts && !closed))) return failure;
        values.reserve(more ? expected_list_length(after, separator.front(), open, close) : 1);
        append(after, build);
        while (more && match_then(item, rest.substr(1), append)) more = separator_follows(rest);
        if (values.size() < least) return failure;
        return success(std::move(values), rest);
    }

private:
    // The separator compared in place, as tag(separator) compares it and notes its failure:
    // called through the rule, it costs as much again as the compare.
    bool separator_follows(std::string_view at) const {
        if (!at.empty() && at.front() == separator.front()) return true;
        note_failure(at, separator);
        return false;
    }
};

template <class Values, class Item>
constexpr auto list_in_place(Item item, std::string_view separator, char open, char close, std::size_t least) {
    return ListInPlace<Values, Item>{item, separator, open, close, least};
}

}  // namespace detail

// separated_list1(item, tag(separator)) for a list between `open` and `close`, each item built
// straight into the list (match_then) instead of moved there. Only for a list whose rule has
// `close` right after it (a lone item followed by anything else is not built). `separator` is
// a literal of one byte (diagnose keeps the text of a failed tag). Once the first item is read,
// the list's storage is reserved as expected_list_length says, so that a short list is stored
// once rather than grown and moved; beyond that it grows as append_list's lists do.
template <class Item>
constexpr auto separated_list1_in_place(Item item, std::string_view separator, char open, char close) {
    return detail::list_in_place<ListBuilder<value_of<Item>>>(item, separator, open, close, 1);
}

// The same with two items at least: verify(separated_list1_in_place(...), two or more), the
// same texts read in the same order, except that a first item with no separator after it is
// never built. The items are kept in a std::vector, as a derived allele keeps its products.
template <class Item>
constexpr auto two_or_more_in_place(Item item, std::string_view separator, char open, char close) {
    return detail::list_in_place<std::vector<value_of<Item>>>(item, separator, open, close, 2);
}

}  // namespace brindle::parser
