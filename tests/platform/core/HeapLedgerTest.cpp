/*
 * Checks that a HeapLedger counts what each part holds by the size malloc really gave a block, not
 * by the size asked for. Each test starts with its own ledger, allocates through it and compares
 * the current and peak counts with malloc_usable_size. Sizes are read while a block is still
 * allocated, since asking about a freed pointer is undefined.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/HeapLedger.h"

using namespace Engine;

namespace {

// malloc may round a request up, so this can exceed the size asked for. The cast keeps comparisons
// with the ledger's counts signed.
int64_t UsableSize(void* block) { return static_cast<int64_t>(malloc_usable_size(block)); }

}  // namespace

TEST(HeapLedger, CountsEachPartAtMallocsSizeAndTheGamesOwnWithoutTheGlDriver) {
    HeapLedger ledger;
    void* physics = ledger.Allocate(HeapPart::Physics, 1000);
    void* ui = ledger.AllocateZeroed(HeapPart::Ui, 10, 30);
    void* driver = ledger.AllocateAligned(HeapPart::GlDriver, 100, 64);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(driver) % 64, 0u);
    EXPECT_EQ(ledger.Of(HeapPart::Physics).current, UsableSize(physics));
    EXPECT_EQ(ledger.Of(HeapPart::Ui).current, UsableSize(ui));
    EXPECT_EQ(ledger.Of(HeapPart::GlDriver).current, UsableSize(driver));
    EXPECT_EQ(ledger.GamesOwn().current, UsableSize(physics) + UsableSize(ui));

    // With all three blocks held, this sum is the highest the ledger reaches, so it must remain
    // the peak after the frees.
    const int64_t peak = ledger.GamesOwn().current;
    ledger.Free(HeapPart::Physics, physics);
    ledger.Free(HeapPart::Ui, ui);
    ledger.Free(HeapPart::GlDriver, driver);
    // Freeing null for a part that allocated nothing must leave its count at 0.
    ledger.Free(HeapPart::Game, nullptr);
    for (const HeapPart part : {HeapPart::Physics, HeapPart::Ui, HeapPart::GlDriver, HeapPart::Game})
        EXPECT_EQ(ledger.Of(part).current, 0) << ToString(part);
    EXPECT_EQ(ledger.GamesOwn().current, 0);
    EXPECT_EQ(ledger.GamesOwn().peak, peak);
}

TEST(HeapLedger, ThePeakOfTheGamesOwnIsThatOfTheSumNotTheSumOfThePeaks) {
    HeapLedger ledger;
    void* first = ledger.Allocate(HeapPart::Game, 4096);
    const int64_t firstSize = UsableSize(first);
    ledger.Free(HeapPart::Game, first);
    void* second = ledger.Allocate(HeapPart::Navigation, 4096);
    const int64_t secondSize = UsableSize(second);
    ledger.Free(HeapPart::Navigation, second);
    // The two blocks are never held together, so the sum peaks at about 4096; adding the two
    // parts' peaks would give about 8192.
    EXPECT_EQ(ledger.GamesOwn().peak, std::max(firstSize, secondSize));
    EXPECT_EQ(ledger.Of(HeapPart::Game).peak, firstSize);
    EXPECT_EQ(ledger.Of(HeapPart::Navigation).peak, secondSize);
}

TEST(HeapLedger, AReallocationMovesTheCountAsReallocMovesTheBlock) {
    HeapLedger ledger;
    void* block = ledger.Reallocate(HeapPart::Saves, nullptr, 16);  // null allocates
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ledger.Of(HeapPart::Saves).current, UsableSize(block));
    block = ledger.Reallocate(HeapPart::Saves, block, 100000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ledger.Of(HeapPart::Saves).current, UsableSize(block));
    // The old and new blocks must not be counted together, even while the content moves from one
    // to the other.
    EXPECT_EQ(ledger.Of(HeapPart::Saves).peak, UsableSize(block));
    block = ledger.Reallocate(HeapPart::Saves, block, 8);
    EXPECT_EQ(ledger.Of(HeapPart::Saves).current, UsableSize(block));
    EXPECT_EQ(ledger.Reallocate(HeapPart::Saves, block, 0), nullptr);  // size 0 frees
    EXPECT_EQ(ledger.Of(HeapPart::Saves).current, 0);
}
