/*
 * Keeps the editor's selections as linked lists that own their nodes but not the records the nodes
 * point to. Each change updates head, tail and count together, since appending relies on tail and
 * clearing relies on count. Selection may share its nodes with a parked list, so
 * ClearAllSelections first makes one of the two forget them and then frees through the other.
 */
#include "level/object_list.h"

#include "level/ptr_list.h"

ObjectList Selection;
ObjectList SectorSelection;
ObjectList SavedVertexSelection;
ObjectList SavedLineSelection;
ObjectList SavedThingSelection;

void InitObjectLists() {
    ObjectListInit(Selection);
    ObjectListInit(SectorSelection);
    ObjectListInit(SavedVertexSelection);
    ObjectListInit(SavedLineSelection);
    ObjectListInit(SavedThingSelection);
}

// Nodes still in the list are dropped, not freed, so another list must name them if they are to be
// freed later.
void ObjectListInit(ObjectList& list) {
    list.head = nullptr;
    list.tail = nullptr;
    list.count = 0;
}

void ObjectListAppend(ObjectList& list, void* item) {
    ObjectListNode* node = new ObjectListNode{item, nullptr};
    if (list.tail != nullptr) {
        list.tail->next = node;
    } else {
        list.head = node;
    }
    list.tail = node;
    list.count++;
}

void ObjectListRemove(ObjectList& list, void* item) {
    ObjectListNode* before = nullptr;
    ObjectListNode* node = list.head;
    while (node != nullptr && node->item != item) {
        before = node;
        node = node->next;
    }
    // Reaching the end means the item is absent, and the list stays untouched.
    if (node == nullptr) {
        return;
    }
    if (before != nullptr) {
        before->next = node->next;
    } else {
        list.head = node->next;
    }
    // Removing the last node moves tail back to its predecessor; for a single node that is
    // nullptr, matching head.
    if (list.tail == node) {
        list.tail = before;
    }
    delete node;
    list.count--;
}

void ObjectListClear(ObjectList& list) {
    FreeLinkChain(list.head, list.count);
    // Without this reset, head and tail would point at freed nodes.
    ObjectListInit(list);
}

void ObjectListRemoveEach(ObjectList& list, const std::unordered_set<const void*>& items) {
    if (items.empty()) {
        return;
    }
    std::unordered_set<const void*> pending = items; // taken out of the list once each
    // erase returns 1 the first time an item is met and 0 after that, so later duplicates stay: A,
    // B, A with the set {A} becomes B, A.
    ObjectListRemoveWhere(list, [&](const void* item) { return pending.erase(item) > 0; });
}

bool ObjectListContains(const ObjectList& list, const void* item) {
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        if (node->item == item) {
            return true;
        }
    }
    return false;
}

void ClearAllSelections(char editMode) {
    // The active mode's parked list is a stale copy of Selection's head, tail
    // and count: forget it before Selection's nodes are freed. With no mode
    // active, Selection is that copy itself and the parked list frees them.
    bool selectionOwnsNodes = true;
    switch (editMode) {
    case 'V':
        ObjectListInit(SavedVertexSelection);
        break;
    case 'L':
        ObjectListInit(SavedLineSelection);
        break;
    case 'T':
        ObjectListInit(SavedThingSelection);
        break;
    case 'S':
        ObjectListClear(SectorSelection);
        break;
    default:
        selectionOwnsNodes = false;
        break;
    }
    if (selectionOwnsNodes) {
        ObjectListClear(Selection);
    } else {
        ObjectListInit(Selection);
    }
    // The active mode's parked list is empty by now, so nodes already freed through Selection are
    // not freed again.
    ObjectListClear(SectorSelection);
    ObjectListClear(SavedThingSelection);
    ObjectListClear(SavedLineSelection);
    ObjectListClear(SavedVertexSelection);
}

std::unordered_set<const void*> ObjectListItemSet(const ObjectList& list) {
    std::unordered_set<const void*> items;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        // Duplicates collapse, so the set can be smaller than the list's count.
        items.insert(node->item);
    }
    return items;
}
