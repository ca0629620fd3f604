#include "level/object_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The items from head to tail, checking the tail and the count.
std::vector<void*> Items(const ObjectList& list) {
    std::vector<void*> items;
    ObjectListNode* last = nullptr;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(node->item);
        last = node;
    }
    EXPECT_EQ(list.tail, last);
    EXPECT_EQ(list.count, items.size());
    return items;
}

class ObjectListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitObjectLists();
        ObjectListInit(list);
    }
    void TearDown() override { ObjectListClear(list); }
    ObjectList list;
    int a = 1, b = 2, c = 3;
};

TEST_F(ObjectListTest, AppendRemoveAndContains) {
    struct Case {
        std::vector<int*> start;
        int* removed;
        std::vector<int*> left;
    };
    int absent = 9;
    const Case cases[] = {
        {{&a, &b, &c}, &a, {&b, &c}},  {{&a, &b, &c}, &c, {&a, &b}},
        {{&a, &b, &c}, &b, {&a, &c}},  {{&a}, &a, {}},
        {{&a, &b}, &absent, {&a, &b}}, {{&b, &a, &b}, &b, {&a, &b}},
    };
    for (const Case& k : cases) {
        ObjectListClear(list);
        for (int* item : k.start) {
            ObjectListAppend(list, item);
        }
        ObjectListRemove(list, k.removed);
        EXPECT_EQ(Items(list), std::vector<void*>(k.left.begin(), k.left.end()));
        for (int* item : k.left) {
            EXPECT_TRUE(ObjectListContains(list, item));
        }
    }
    EXPECT_FALSE(ObjectListContains(list, &absent));
    // After removing the tail, appending links from the new tail.
    ObjectListRemove(list, &b);
    ObjectListAppend(list, &c);
    EXPECT_EQ(Items(list), (std::vector<void*>{&a, &c}));
}

// Parks Selection in the parked list as a mode switch does: the two name
// the same nodes.
void Park(ObjectList& parked) {
    parked = Selection;
}

TEST_F(ObjectListTest, ClearAllSelectionsFreesSharedNodesOnce) {
    // Under AddressSanitizer a node freed twice or left behind fails the test.
    for (char mode : {'V', 'L', 'T', 'S', 'N'}) {
        SCOPED_TRACE(mode);
        InitObjectLists();
        ObjectListAppend(SectorSelection, &a);
        ObjectListAppend(SavedVertexSelection, &b);
        ObjectListAppend(SavedLineSelection, &c);
        ObjectListAppend(SavedThingSelection, &a);
        ObjectListAppend(Selection, &c);
        ObjectListAppend(Selection, &b);
        // The active mode's parked list still holds the nodes it had on entering.
        if (mode == 'V') {
            ObjectListClear(SavedVertexSelection);
            Park(SavedVertexSelection);
            ObjectListAppend(Selection, &a); // the parked copy is now stale
        } else if (mode == 'L') {
            ObjectListClear(SavedLineSelection);
            Park(SavedLineSelection);
            ObjectListRemove(Selection, &c); // stale head: a freed node
        } else if (mode == 'T') {
            ObjectListClear(SavedThingSelection);
            Park(SavedThingSelection);
        } else if (mode == 'N') {
            // Left line mode: Selection and SavedLineSelection are one list.
            ObjectListClear(SavedLineSelection);
            Park(SavedLineSelection);
        }
        ClearAllSelections(mode);
        for (ObjectList* l : {&Selection, &SectorSelection, &SavedVertexSelection,
                              &SavedLineSelection, &SavedThingSelection}) {
            EXPECT_EQ(l->head, nullptr);
            EXPECT_EQ(l->tail, nullptr);
            EXPECT_EQ(l->count, 0);
        }
    }
}

} // namespace
