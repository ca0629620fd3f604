/*
 * Checks the doubly linked pointer list through its free functions, comparing contents by address
 * and order. After a change, the tests mostly read the list back through Items, which also
 * verifies the links, so a broken chain shows up even when the order looks right. A list must be
 * initialised before its first use, and clearing it leaves it empty and ready for more.
 */
#include "level/ptr_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The items from head to tail, checking every prev link, the tail and the count.
std::vector<void*> Items(const PtrList& list) {
    std::vector<void*> items;
    // Starting at null requires the head to have no predecessor; for an empty list it also makes
    // the check after the loop demand a null tail.
    PtrListNode* prev = nullptr;
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, prev);
        items.push_back(node->item);
        prev = node;
    }
    EXPECT_EQ(list.tail, prev);
    EXPECT_EQ(list.count, items.size());
    return items;
}

// The items are addresses of the fixture's own ints, so ClearPtrList must free the nodes and leave
// the items alone.
class PtrListTest : public ::testing::Test {
  protected:
    void SetUp() override { InitPtrList(list); }
    void TearDown() override { ClearPtrList(list); }
    PtrList list;
    int a = 1, b = 2, c = 3;
};

TEST_F(PtrListTest, AppendAndPrependKeepOrderAndLinks) {
    AppendPtr(list, &b);
    PrependPtr(list, &a);
    AppendPtr(list, &c);
    EXPECT_EQ(Items(list), (std::vector<void*>{&a, &b, &c}));
    EXPECT_EQ(PtrListCount(list), 3);
    EXPECT_TRUE(PtrListContains(list, &c));
    int other = 0;
    EXPECT_FALSE(PtrListContains(list, &other));

    PtrList single;
    InitPtrList(single);
    // Prepending to an empty list has to set the tail as well as the head, or a later append would
    // have nothing to link from.
    PrependPtr(single, &a);
    EXPECT_EQ(single.head, single.tail);
    EXPECT_EQ(Items(single), (std::vector<void*>{&a}));
    ClearPtrList(single);
}

TEST_F(PtrListTest, RemovePtrOfHeadTailMiddleOnlyAndAbsent) {
    struct Case {
        std::vector<int*> start;
        int* removed;
        std::vector<int*> left;
    };
    int absent = 9;
    const Case cases[] = {
        {{&a, &b, &c}, &a, {&b, &c}},  {{&a, &b, &c}, &c, {&a, &b}},
        {{&a, &b, &c}, &b, {&a, &c}},  {{&a}, &a, {}},
        {{&a, &b}, &absent, {&a, &b}}, {{}, &a, {}},
        {{&a, &b, &a}, &a, {&b, &a}}, // only the first occurrence goes
    };
    for (const Case& k : cases) {
        ClearPtrList(list);
        for (int* item : k.start) {
            AppendPtr(list, item);
        }
        RemovePtr(list, k.removed);
        // The iterator range converts int* to void*, since vectors of the two types cannot be
        // compared directly.
        EXPECT_EQ(Items(list), std::vector<void*>(k.left.begin(), k.left.end()));
    }
}

TEST_F(PtrListTest, PopLastReturnsItemsInReverseThenNullAndListStaysUsable) {
    AppendPtr(list, &a);
    AppendPtr(list, &b);
    AppendPtr(list, &c);
    EXPECT_EQ(PopLastPtr(list), &c);
    EXPECT_EQ(Items(list).size(), 2u);
    EXPECT_EQ(PopLastPtr(list), &b);
    EXPECT_EQ(PopLastPtr(list), &a);
    EXPECT_EQ(list.head, nullptr);
    // Popping an empty list returns null and must not push the count below zero.
    EXPECT_EQ(PopLastPtr(list), nullptr);
    EXPECT_EQ(list.count, 0);
    // Works only if the last pop also reset the tail; a stale one would make this append link from
    // a freed node.
    AppendPtr(list, &b);
    EXPECT_EQ(Items(list), (std::vector<void*>{&b}));
}

TEST_F(PtrListTest, CopyAndAppendLists) {
    AppendPtr(list, &a);
    AppendPtr(list, &b);
    PtrList other;
    InitPtrList(other);
    AppendPtr(other, &c);
    // The source comes first and the destination second: a and b go behind the c already in other.
    AppendPtrList(list, other);
    EXPECT_EQ(Items(other), (std::vector<void*>{&c, &a, &b}));
    ClearPtrList(other);
    CopyPtrList(list, other);
    EXPECT_EQ(Items(other), (std::vector<void*>{&a, &b}));
    // The copy has nodes of its own, so clearing one list leaves the other intact.
    EXPECT_NE(other.head, list.head);
    // Appending a list to itself doubles it once.
    AppendPtrList(list, list);
    // Walking to a null next while appending to the same list would never finish, so the end has
    // to be settled before the first append.
    EXPECT_EQ(Items(list), (std::vector<void*>{&a, &b, &a, &b}));
    ClearPtrList(other);
    EXPECT_EQ(other.count, 0);
    EXPECT_EQ(other.head, nullptr);
    EXPECT_EQ(other.tail, nullptr);
}

TEST_F(PtrListTest, ClearPtrListAndItemsFreesTheItems) {
    // Under AddressSanitizer a string left behind is reported as a leak.
    AppendPtr(list, new std::string("STARTAN3 and more than fits in place"));
    AppendPtr(list, new std::string("SUPPORT2 and more than fits in place"));
    // Items are stored as void*, so the type argument is what lets each one be deleted as a
    // string, with its destructor run.
    ClearPtrListAndItems<std::string>(list);
    EXPECT_EQ(Items(list).size(), 0u);
}

} // namespace
