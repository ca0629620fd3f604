// Singly linked lists of references to map records, and the editor's
// selections built from them. The three variables of a list (head, tail and
// count) are kept together in one ObjectList record, so that parking a
// selection is one assignment: while vertex, line or thing mode is active,
// that mode's parked list names the same nodes as Selection, and only one of
// the two may ever be freed.
#ifndef KALDO_LEVEL_OBJECT_LIST_H
#define KALDO_LEVEL_OBJECT_LIST_H

#include "level/record_pool.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

struct ObjectListNode {
    void* item;           // object_list: a Vertex, LineDef, SideDef, Sector or Thing of the store
    ObjectListNode* next; // object_list: the following node; nullptr at the tail
    // Nodes share the records' pools: selecting and clearing a whole level
    // makes no heap call per node, and a list's nodes sit close together.
    static void* operator new(size_t size) { return AllocateRecord(size, 5); }
    static void operator delete(void* node) { FreeRecord(node, 5); }
};

struct ObjectList {
    ObjectListNode* head; // object_list: first node; nullptr exactly when count is 0
    ObjectListNode* tail; // object_list: last node; nullptr exactly when count is 0
    uint16_t count;       // object_list: number of nodes reachable from head
};

// The selections, driven by the editor's edit modes. Selection holds the
// current mode's objects (in sector mode the lines of the selected sectors);
// SectorSelection the selected sectors; the Saved lists the parked selections
// of vertex, line (shared with sector mode) and thing mode.
extern ObjectList Selection;
extern ObjectList SectorSelection;
extern ObjectList SavedVertexSelection;
extern ObjectList SavedLineSelection;
extern ObjectList SavedThingSelection;

// Empties the five selections without freeing (start-up, and tests).
void InitObjectLists();

// Empties the list without freeing its nodes.
void ObjectListInit(ObjectList& list);
// Adds a node holding item at the tail. Cannot fail (out of memory ends the program).
void ObjectListAppend(ObjectList& list, void* item);
// Removes the first node holding item; does nothing when it is absent.
void ObjectListRemove(ObjectList& list, void* item);
// Frees count nodes from the head, then empties the list; the items stay.
void ObjectListClear(ObjectList& list);
// True when a node from the head holds item (reference equality).
bool ObjectListContains(const ObjectList& list, const void* item);
// The set of the items the list holds, for membership tests in constant time
// by commands over a whole selection.
std::unordered_set<const void*> ObjectListItemSet(const ObjectList& list);
// Removes, for each item of the set, the first node holding it, in one walk
// of the list: what ObjectListRemove of each item gives. The batch deletions.
void ObjectListRemoveEach(ObjectList& list, const std::unordered_set<const void*>& items);
// Removes, in one walk, every node for whose item take(item) is true; take is
// asked once per node in list order (it notes what it has taken when only the
// first node of an item may go). The batch deletions.
template <typename Take> void ObjectListRemoveWhere(ObjectList& list, Take take) {
    ObjectListNode* before = nullptr;
    ObjectListNode* node = list.head;
    while (node != nullptr) {
        ObjectListNode* next = node->next;
        if (take(node->item)) {
            if (before != nullptr) {
                before->next = next;
            } else {
                list.head = next;
            }
            if (list.tail == node) {
                list.tail = before;
            }
            delete node;
            list.count--;
        } else {
            before = node;
        }
        node = next;
    }
}

// Removes, in one walk, the first node naming each record whose number
// `marks` holds 1 (set to 0 as it goes): what ObjectListRemove of each gives.
template <typename Record>
void ObjectListRemoveFirstMarked(ObjectList& list, std::vector<uint8_t>& marks) {
    ObjectListRemoveWhere(list, [&](void* item) {
        size_t number = size_t(static_cast<const Record*>(item)->number);
        if (number < marks.size() && marks[number] == 1) {
            marks[number] = 0;
            return true;
        }
        return false;
    });
}

// Empties every selection, freeing each node once. editMode is the editor's
// current mode: 'V', 'L', 'S' or 'T' names the list that shares its nodes
// with Selection; any other letter (no mode) means Selection is parked in, or
// left over from, one of the parked lists and is emptied without freeing.
void ClearAllSelections(char editMode);

// The records a list names, in its order, as pointers of their type (the
// caller knows the kind). Batch deletions and the operations on a selection.
template <typename Record> std::vector<Record*> ObjectListItems(const ObjectList& list) {
    std::vector<Record*> items;
    items.reserve(list.count);
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(static_cast<Record*>(node->item));
    }
    return items;
}

// Marks by record number (numbers run densely from 1 to count): entry n is 1
// when the list names record n. Whole-selection commands test membership
// with it: a byte per record, where a hash set costs a node per item.
template <typename Record>
std::vector<uint8_t> ObjectListNumberMarks(const ObjectList& list, uint16_t count) {
    std::vector<uint8_t> marks(size_t(count) + 1, 0);
    for (const ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        marks[size_t(static_cast<const Record*>(node->item)->number)] = 1;
    }
    return marks;
}

// The same marks of the records of a vector.
template <typename Record>
std::vector<uint8_t> RecordNumberMarks(const std::vector<Record*>& records, uint16_t count) {
    std::vector<uint8_t> marks(size_t(count) + 1, 0);
    for (const Record* record : records) {
        marks[size_t(record->number)] = 1;
    }
    return marks;
}

// Appends the record to `records` unless `seen` (marks by record number)
// has it already, and marks it: each record once, in the order first met.
template <typename Record>
void AppendRecordOnce(std::vector<Record*>& records, std::vector<uint8_t>& seen, Record* record) {
    uint8_t& mark = seen[size_t(record->number)];
    if (mark == 0) {
        mark = 1;
        records.push_back(record);
    }
}

#endif
