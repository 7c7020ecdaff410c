#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/lexical.hpp"
#include "repair/forms.hpp"

namespace brindle::repair_detail {

namespace {

constexpr auto is_letter = parser::is_ascii_letter;
constexpr auto is_digit = parser::is_ascii_digit;
char lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

enum class TokenKind { Word, Stop, X };

struct Token {
    std::size_t begin;
    std::size_t end;
    std::string_view canonical;  // for words
    TokenKind kind;
};

// The words of a description in three-letter amino-acid codes, in their strict spelling,
// longest first so that "delins" is not read as "del" and "ins".
constexpr std::array<std::string_view, 30> words = {
    "delins", "Ter", "Sec", "Pyl", "Xaa", "Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile",
    "Leu",    "Lys", "Met", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val", "del", "dup", "ins", "ext", "fs"};

// Splits the letters text[begin, end) into words, Stop and X, ignoring case; nullopt when
// some letters are none of these (a one-letter code, for one).
std::optional<std::vector<Token>> tokenize(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<Token> tokens;
    std::size_t at = begin;
    while (at < end) {
        const std::string_view rest = text.substr(at, end - at);
        std::optional<Token> token;
        if (rest.size() >= 4 && equal_ignoring_case(rest.substr(0, 4), "stop")) token = Token{at, at + 4, "Ter", TokenKind::Stop};
        for (std::string_view word : words) {
            if (token) break;
            if (rest.size() >= word.size() && equal_ignoring_case(rest.substr(0, word.size()), word))
                token = Token{at, at + word.size(), word, TokenKind::Word};
        }
        if (!token && (rest.front() == 'X' || rest.front() == 'x')) token = Token{at, at + 1, "", TokenKind::X};
        if (!token) return std::nullopt;
        tokens.push_back(*token);
        at = token->end;
    }
    return tokens;
}

// Whether an X that makes up the letters text[begin, end) by itself stands where only a stop
// can: as the new residue of a substitution (Arg12X) or as the residue of a position (X110).
// In an inserted sequence X would be an unknown residue, so it is left alone there.
bool lone_x_means_stop(std::string_view text, std::size_t floor, std::size_t begin, std::size_t end) {
    const bool after_position = begin > floor && is_digit(text[begin - 1]);
    const bool ends_outcome = end == text.size() || std::string_view(")];,^(").find(text[end]) != std::string_view::npos;
    if (after_position && ends_outcome) return true;
    const bool starts_position = begin == floor || std::string_view("(_[;,^").find(text[begin - 1]) != std::string_view::npos;
    return starts_position && end < text.size() && is_digit(text[end]);
}

constexpr std::string_view stop_message =
    "HGVS writes the stop codon as Ter (or * with one-letter codes); X and Stop are older forms";

}  // namespace

void repair_protein_codes(Rewriter& rewriter) {
    const std::string_view text = rewriter.text();
    const auto start = description_start(text, 'p');
    if (!start) return;

    struct Run {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Run> runs;
    for (std::size_t i = *start; i < text.size();) {
        if (!is_letter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && is_letter(text[i])) ++i;
        runs.push_back({begin, i});
    }

    std::vector<std::vector<Token>> tokenized;
    for (const Run& run : runs) {
        auto tokens = tokenize(text, run.begin, run.end);
        if (!tokens) break;
        tokenized.push_back(std::move(*tokens));
    }

    if (tokenized.size() == runs.size()) {
        // Three-letter codes throughout: spell each word as HGVS does, X and Stop as Ter.
        for (const auto& tokens : tokenized) {
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                const Token& token = tokens[t];
                const std::string_view written = text.substr(token.begin, token.end - token.begin);
                if (token.kind == TokenKind::Word) {
                    if (written != token.canonical)
                        rewriter.replace(token.begin, token.end, std::string(token.canonical), "protein.code_case",
                                         "HGVS spells amino-acid codes with one capital (" + std::string(token.canonical) +
                                             ") and edit keywords in lower case");
                    continue;
                }
                const bool after_keyword = t > 0 && (tokens[t - 1].canonical == "fs" || tokens[t - 1].canonical == "ext");
                const bool alone = tokens.size() == 1;
                if (token.kind == TokenKind::Stop ||
                    after_keyword || (alone && lone_x_means_stop(text, *start, token.begin, token.end)))
                    rewriter.replace(token.begin, token.end, "Ter", "protein.stop_symbol", std::string(stop_message));
            }
        }
        return;
    }
    // One-letter codes: only an X that can only be a stop becomes "*".
    for (const Run& run : runs) {
        const std::string_view letters = text.substr(run.begin, run.end - run.begin);
        const bool lone = letters == "X" && lone_x_means_stop(text, *start, run.begin, run.end);
        const bool after_keyword = letters.ends_with("fsX") || letters.ends_with("extX");
        if (lone || after_keyword)
            rewriter.replace(run.end - 1, run.end, "*", "protein.stop_symbol", std::string(stop_message));
    }
}

}  // namespace brindle::repair_detail
