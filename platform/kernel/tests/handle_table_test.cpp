/*
 * Exercises the handle table with objects that count their own destruction. Each test builds its
 * own table, adds probes under one kind, then checks the answers for the right kind, a wrong kind,
 * zero and stale values. The table takes ownership of what it is given, so the outside counter
 * shows when removal really destroys an object.
 */
#include "kernel/handle_table.h"

#include <gtest/gtest.h>

using namespace w16;

namespace {
struct Probe : HandleObject {
    explicit Probe(int* destroyed) : destroyed(destroyed) {}
    ~Probe() override { ++*destroyed; }
    int* destroyed;
};
} // namespace

TEST(HandleTable, LiveHandleIsFoundOnlyAsItsOwnKind) {
    HandleTable table;
    int destroyed = 0;
    HANDLE h = table.add(HandleKind::Brush, std::make_unique<Probe>(&destroyed));
    ASSERT_NE(h, 0);
    EXPECT_NE(table.find(h, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.find(h, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.kindOf(h), HandleKind::Brush);
    EXPECT_EQ(table.find(0, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.find(0xFFFF, HandleKind::Brush), nullptr);
}

TEST(HandleTable, FreedHandleIsStaleEvenAfterItsSlotIsReused) {
    HandleTable table;
    int destroyed = 0;
    HANDLE first = table.add(HandleKind::Window, std::make_unique<Probe>(&destroyed));
    // Naming the wrong kind must leave the object in place: the next removal still succeeds, and
    // the destruction count is then exactly 1.
    EXPECT_FALSE(table.remove(first, HandleKind::Pen));
    EXPECT_TRUE(table.remove(first, HandleKind::Window));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(table.remove(first, HandleKind::Window));
    // Churn until the slot of the first handle comes round again.
    for (int i = 0; i < 4000; ++i) {
        HANDLE h = table.add(HandleKind::Window, std::make_unique<Probe>(&destroyed));
        ASSERT_NE(h, first) << "stale handle value handed out again after " << i << " allocations";
        table.remove(h, HandleKind::Window);
    }
    EXPECT_EQ(table.find(first, HandleKind::Window), nullptr);
}

TEST(HandleTable, FullTableRefusesInsteadOfGrowing) {
    HandleTable table;
    int destroyed = 0;
    std::size_t added = 0;
    while (table.add(HandleKind::Other, std::make_unique<Probe>(&destroyed)) != 0)
        ++added;
    // The refused attempt that ends the loop is not counted, so this compares successful additions
    // alone.
    EXPECT_EQ(added, HandleTable::kMaxSlots);
    EXPECT_EQ(table.count(HandleKind::Other), added);
}
