/*
 * Links heap-allocated nodes in both directions around item pointers that stay the caller's. Each
 * insertion or removal repairs both neighbours, or head and tail at the ends, and then adjusts
 * count, which bounds the copying and freeing loops. CopyPtrList rests on AppendPtrList, which
 * adds through AppendPtr.
 */
#include "level/ptr_list.h"

void InitPtrList(PtrList& list) {
    list.head = nullptr;
    list.tail = nullptr;
    list.count = 0;
}

void AppendPtr(PtrList& list, void* item) {
    PtrListNode* node = new PtrListNode{item, nullptr, list.tail};
    if (list.tail != nullptr) {
        list.tail->next = node;
    } else {
        list.head = node;
    }
    list.tail = node;
    list.count++;
}

void PrependPtr(PtrList& list, void* item) {
    PtrListNode* node = new PtrListNode{item, list.head, nullptr};
    if (list.head != nullptr) {
        list.head->prev = node;
    } else {
        list.tail = node;
    }
    list.head = node;
    list.count++;
}

// Each missing neighbour is replaced by the list's own end: removing the sole node goes through
// both else branches and leaves head and tail null.
void RemovePtr(PtrList& list, void* item) {
    PtrListNode* node = list.head;
    while (node != nullptr && node->item != item) {
        node = node->next;
    }
    if (node == nullptr) {
        return;
    }
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        list.head = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        list.tail = node->prev;
    }
    delete node;
    list.count--;
}

void* PopLastPtr(PtrList& list) {
    PtrListNode* node = list.tail;
    if (node == nullptr) {
        return nullptr;
    }
    void* item = node->item;
    list.tail = node->prev;
    if (list.tail != nullptr) {
        list.tail->next = nullptr;
    } else {
        list.head = nullptr;
    }
    delete node;
    list.count--;
    return item;
}

uint16_t PtrListCount(const PtrList& list) {
    return list.count;
}

bool PtrListContains(const PtrList& list, const void* item) {
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        if (node->item == item) {
            return true;
        }
    }
    return false;
}

void CopyPtrList(const PtrList& source, PtrList& destination) {
    InitPtrList(destination);
    AppendPtrList(source, destination);
}

void AppendPtrList(const PtrList& source, PtrList& destination) {
    // Walk by count so that appending a list to itself stops at its old end.
    PtrListNode* node = source.head;
    // Read before the loop because AppendPtr may raise it: a list A, B appended to itself reads 2
    // and ends as A, B, A, B.
    uint16_t count = source.count;
    for (uint16_t i = 0; i < count && node != nullptr; i++) {
        AppendPtr(destination, node->item);
        node = node->next;
    }
}

void ClearPtrList(PtrList& list) {
    // The chain is freed while head and count still describe it; resetting first would leak the
    // nodes.
    FreeLinkChain(list.head, list.count);
    InitPtrList(list);
}
