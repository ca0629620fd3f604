// General doubly linked list of references that does not own its items: sets
// and loops of lines, the tools' vertex and sector sets, the copy buffers and
// the toolkit's stacks (push with AppendPtr, pop with PopLastPtr).
#ifndef KALDO_LEVEL_PTR_LIST_H
#define KALDO_LEVEL_PTR_LIST_H

#include <cstdint>

struct PtrListNode {
    void* item;        // ptr_list: the referenced object; never freed by the list
    PtrListNode* next; // ptr_list: the node after this one; nullptr at the tail
    PtrListNode* prev; // ptr_list: the node before this one; nullptr at the head
};

struct PtrList {
    PtrListNode* head; // ptr_list: first node; nullptr exactly when count is 0
    PtrListNode* tail; // ptr_list: last node; nullptr exactly when count is 0
    uint16_t count;    // ptr_list: number of nodes reachable from head
};

// Empties the list without freeing anything; owners call it before first use.
void InitPtrList(PtrList& list);
// Adds a node holding item at the tail. Cannot fail (out of memory ends the program).
void AppendPtr(PtrList& list, void* item);
// Adds a node holding item at the head. Cannot fail (out of memory ends the program).
void PrependPtr(PtrList& list, void* item);
// Removes the first node (from the head) holding item; does nothing when it is absent.
void RemovePtr(PtrList& list, void* item);
// Removes the tail node and returns its item; nullptr on an empty list (stacks pop with it).
void* PopLastPtr(PtrList& list);
// Returns the number of nodes.
uint16_t PtrListCount(const PtrList& list);
// True when some node holds item (reference equality).
bool PtrListContains(const PtrList& list, const void* item);
// Makes destination a new list of source's items in order; destination's old nodes are not freed.
void CopyPtrList(const PtrList& source, PtrList& destination);
// Appends every item of source, in order, to destination.
void AppendPtrList(const PtrList& source, PtrList& destination);
// Frees the nodes and empties the list; the items stay.
void ClearPtrList(PtrList& list);

// Deletes count links of a chain from head on (any record made with new that
// has a next field: list nodes, the store's records). The lists' clear
// routines and FreeLevel use it.
template <typename Link> void FreeLinkChain(Link* head, uint16_t count) {
    Link* link = head;
    for (uint16_t i = 0; i < count && link != nullptr; i++) {
        Link* next = link->next;
        delete link;
        link = next;
    }
}

// Frees every item (a heap object of type T made with new) and every node, then
// empties the list: the copy buffers and the toolkit's stacks own their items.
template <typename T> void ClearPtrListAndItems(PtrList& list) {
    PtrListNode* node = list.head;
    for (uint16_t i = 0; i < list.count && node != nullptr; i++) {
        delete static_cast<T*>(node->item);
        node = node->next;
    }
    ClearPtrList(list);
}

#endif
