// The small value types the model is built from, and lists long enough to be counted before
// they are stored.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "brindle/brindle.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"

namespace brindle {
namespace {

TEST(CompactString, KeepsTextOfEveryLengthAcrossCopiesAndMoves) {
    // 13 characters are the most kept in place, 14 the fewest on the heap.
    for (std::size_t length : {0, 1, 3, 13, 14, 15, 300}) {
        const std::string text(length, 'A');
        const CompactString original(text);
        CompactString copy = original;
        CompactString moved = std::move(copy);
        CompactString assigned("x");
        assigned = moved;
        EXPECT_EQ(original.view(), text);
        EXPECT_EQ(moved, original);
        EXPECT_EQ(assigned, text);
        EXPECT_EQ(assigned.size(), length);
        assigned = CompactString("other");
        EXPECT_EQ(assigned, "other");
        EXPECT_EQ(moved, original) << "an assignment must not reach the value it was copied from";
    }
    EXPECT_NE(CompactString("ACG"), CompactString("ACGT"));
    EXPECT_EQ(std::string(CompactString("Arg")), "Arg");
}

TEST(ResidueCode, IsOneByteThatReadsAsItsText) {
    static_assert(sizeof(ResidueCode) == 1);
    for (const std::string_view text : ResidueCode::texts) {
        const auto code = ResidueCode::of(text);
        ASSERT_TRUE(code) << text;
        EXPECT_EQ(code->view(), text);
        EXPECT_EQ(ResidueCode::at(code->index()), *code);
    }
    EXPECT_FALSE(ResidueCode::of("*"));  // the stop is kept as Ter
    EXPECT_FALSE(ResidueCode::of("Xyz"));
    EXPECT_FALSE(ResidueCode::of(""));
    EXPECT_EQ(ResidueCode("Arg"), "Arg");
    EXPECT_NE(ResidueCode("Arg"), ResidueCode("R"));
}

TEST(Box, CopiesAndComparesTheValueItHolds) {
    const Box<RepeatEdit> original(RepeatEdit{KnownRepeatUnit{"CAG"}, KnownQuantity{12}});
    Box<RepeatEdit> copy = original;
    EXPECT_EQ(copy, original);
    copy->quantity = KnownQuantity{13};
    EXPECT_NE(copy, original);
    EXPECT_EQ(std::get<KnownQuantity>(original->quantity).count, 12u);

    Box<RepeatEdit> taken = std::move(copy);
    EXPECT_EQ(std::get<KnownQuantity>(taken->quantity).count, 13u);
    copy = original;  // a box moved from takes a new value
    EXPECT_EQ(copy, original);
}

TEST(UncertainLocation, ReachesItsRangesTheSameWayBoxedOrInPlace) {
    // A protein's ranges are kept in place, so that its locations cost no heap block; a
    // nucleotide's, larger, stay boxed. Either reads and copies as a value.
    static_assert(sizeof(UncertainLocation<ProteinCoordinate>) == 23);
    const auto check = [](auto location, auto other_start) {
        auto copy = location;
        EXPECT_EQ(copy, location);
        copy.ranges->start.start = other_start;
        EXPECT_NE(copy, location);
        EXPECT_NE((*copy.ranges).start, (*location.ranges).start) << "a copy must not share the original's ranges";
    };
    const ProteinCoordinate arg12{ResidueCode("Arg"), 12}, ser14{ResidueCode("Ser"), 14};
    check(UncertainLocation<ProteinCoordinate>{Interval<Interval<ProteinCoordinate>>{{arg12, ser14}, std::nullopt}},
          ser14);
    const auto nucleotide = std::get<UncertainLocation<NucleotideCoordinate>>(
        parser::nucleotide_location("(100_150)_(200_250)")->value);
    check(nucleotide, nucleotide.ranges->end->start);
}

TEST(CompactVector, KeepsEachOfItsFormsAcrossCopiesMovesAndAssignments) {
    // Empty, one item kept alone, one constant item, and a vector: each is 8 bytes with no
    // alignment, and a list reads the same whichever form holds it.
    static_assert(sizeof(CompactVector<std::string>) == 8 && alignof(CompactVector<std::string>) == 1);
    using Strings = std::vector<std::string>;
    const std::string long_text(40, 'x');  // on the heap: a copy that shared it would show under ASan
    static const auto* const constant = new CompactVector<std::string>::Constant{std::string(40, 'x')};
    const std::vector<std::pair<CompactVector<std::string>, Strings>> lists = {
        {CompactVector<std::string>(), {}},
        {CompactVector<std::string>(Strings{}), {}},
        {CompactVector<std::string>::of_one(std::string(long_text)), {long_text}},
        {CompactVector<std::string>(Strings{long_text}), {long_text}},
        {CompactVector<std::string>::of_constant(*constant), {long_text}},
        {CompactVector<std::string>(Strings{"a", long_text, "c"}), {"a", long_text, "c"}},
    };
    for (const auto& [list, expected] : lists) {
        ASSERT_EQ(list.size(), expected.size());
        EXPECT_EQ(list.empty(), expected.empty());
        EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
        CompactVector<std::string> copy = list;
        CompactVector<std::string> moved = std::move(copy);
        EXPECT_TRUE(copy.empty()) << "a list moved from is empty";
        EXPECT_EQ(moved, list);
        for (const auto& [other, other_expected] : lists) {
            EXPECT_EQ(list == other, expected == other_expected);
            CompactVector<std::string> assigned = other;
            assigned = moved;
            EXPECT_EQ(assigned, list);
            assigned = CompactVector<std::string>(other);
            EXPECT_EQ(assigned, other);
            EXPECT_EQ(moved, list) << "an assignment must not reach the list it was copied from";
        }
    }
    // One item kept alone equals the same item in a vector.
    EXPECT_EQ(CompactVector<std::string>::of_one("A"), CompactVector<std::string>(Strings{"A"}));
    EXPECT_NE(CompactVector<std::string>::of_one("A"), CompactVector<std::string>(Strings{"A", "A"}));
    EXPECT_NE(CompactVector<std::string>::of_one("A"), CompactVector<std::string>());
}

TEST(CompactVector, TakesTheItemsOfABuilderInTheBlockTheyWereBuiltIn) {
    const std::string long_text(40, 'x');  // on the heap: a lost or doubly freed item shows under ASan
    for (const std::size_t reserved : {0, 1, 3, 8}) {
        for (std::size_t size = 0; size <= 6; ++size) {
            ListBuilder<std::string> built;
            built.reserve(reserved);
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < size; ++i) {
                built.emplace_back(long_text + std::to_string(i));  // grows past the room reserved
                expected.push_back(long_text + std::to_string(i));
            }
            ASSERT_EQ(built.size(), size);
            EXPECT_GE(built.capacity(), std::max(reserved, size));
            const std::string* first = built.items().data();
            const CompactVector<std::string> list(std::move(built));
            EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end())) << reserved << size;
            EXPECT_EQ(list, CompactVector<std::string>(expected));
            if (size > 0) {
                EXPECT_EQ(list.begin(), first) << "no item is moved into the list";
            }
            const CompactVector<std::string> copy = list;
            EXPECT_EQ(copy, list);
            EXPECT_EQ(copy.capacity(), size);
        }
    }
    // A builder that is dropped destroys what it built; one moved from is empty.
    ListBuilder<std::string> dropped{long_text, long_text};
    ListBuilder<std::string> taken = std::move(dropped);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(taken.size(), 2u);
    taken = ListBuilder<std::string>{long_text};
    EXPECT_EQ(taken.size(), 1u);
    // One-byte items kept in the list itself leave the builder's block to the builder.
    const ResidueCodes codes(ListBuilder<ResidueCode>{ResidueCode("Arg"), ResidueCode("Cys")});
    EXPECT_EQ(codes, ResidueCodes::copy_of(std::vector<ResidueCode>{"Arg", "Cys"}));
}

TEST(CompactVector, KeepsUpToSevenItemsOfOneByteInItself) {
    // Residue codes are one byte each: up to seven sit beside the tag, more go to the heap. Every
    // size on either side of that, made each way, reads the same and survives copies and moves.
    static_assert(ResidueCodes::inline_capacity == 7 && CompactVector<std::string>::inline_capacity == 0);
    const std::vector<ResidueCode> all = {"Arg", "Cys", "Ter", "S", "Xaa", "W", "Gly", "V", "Pro", "Y"};
    for (std::size_t size = 0; size <= all.size(); ++size) {
        const std::vector<ResidueCode> codes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
        const ResidueCodes from_vector(codes);
        const ResidueCodes copied = ResidueCodes::copy_of(codes);
        for (const ResidueCodes* list : {&from_vector, &copied}) {
            EXPECT_TRUE(std::equal(list->begin(), list->end(), codes.begin(), codes.end())) << size;
            EXPECT_EQ(list->empty(), size == 0);
            ResidueCodes copy = *list;
            ResidueCodes moved = std::move(copy);
            EXPECT_TRUE(copy.empty());
            EXPECT_EQ(moved, *list);
            copy = moved;  // a list moved from takes a new value
            EXPECT_EQ(copy, *list);
        }
        if (size == 1) {
            EXPECT_EQ(ResidueCodes::of_one(ResidueCode("Arg")), from_vector);
        }
        if (size > 0) {
            EXPECT_NE(from_vector, ResidueCodes::copy_of(std::span(codes).first(size - 1)));
        }
    }
}

TEST(PackedValues, KeepTheirContentAtTheUnalignedPlacesOfAList) {
    // Items need no alignment, so in a list most of them, and the pointers and numbers inside
    // them, sit at odd addresses; copies, moves and shifts must carry them whole.
    const NucleotideCoordinate far{NucleotideCoordinate::Known{NucleotideAnchor::RelativeCdsStart, -2147483647, -5}};
    const NucleotideCoordinate unknown{NucleotideCoordinate::Unknown{}};
    const CopiedSequence copied{ReferenceSpec{Accession("NC_000001.11"), Accession("NM_004006.2")},
                                CoordinateSystem::Genomic, Interval<NucleotideCoordinate>{far, unknown}, true};
    std::vector<NucleotideSequenceItem> items;
    for (int i = 0; i < 7; ++i) {
        items.emplace_back(LiteralSequence{std::string(20 + i, "ACGT"[i % 4])});
        items.emplace_back(copied);
        items.emplace_back(Box<RepeatEdit>(RepeatEdit{KnownRepeatUnit{"CAG"}, KnownQuantity{12}}));
    }
    std::vector<NucleotideSequenceItem> copy = items;
    copy.erase(copy.begin());
    items.erase(items.begin());
    EXPECT_EQ(copy, items);
    for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
        const auto& stretch = std::get<CopiedSequence>(items[i]);
        EXPECT_EQ(stretch, copied);
        EXPECT_EQ((*stretch.reference)->secondary->raw, "NM_004006.2");
        const auto& start = std::get<NucleotideCoordinate::Known>(stretch.location.start.value);
        EXPECT_EQ(start.position, -2147483647);
        EXPECT_EQ(start.offset, -5);
        EXPECT_EQ(std::get<LiteralSequence>(items[i + 2]).sequence, std::string(21 + i / 3, "ACGT"[(i / 3 + 1) % 4]));
    }
}

TEST(LongLists, AreReadWholeAndInOrderPastTheCountedLength) {
    // Past 1024 items a list is counted, then read again into storage of its exact size.
    std::string text = "ins[";
    for (int i = 0; i < 3000; ++i) {
        if (i) text += ';';
        text += "ACGT"[i % 4];
    }
    text += "]X";
    auto parsed = parser::nucleotide_edit_kind(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->rest, "X");
    const auto& items = std::get<NucleotideInsertion>(parsed->value).items;
    ASSERT_EQ(items.size(), 3000u);
    EXPECT_EQ(items.capacity(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(std::get<LiteralSequence>(items[i]).sequence, std::string(1, "ACGT"[i % 4])) << i;
}

}  // namespace
}  // namespace brindle
