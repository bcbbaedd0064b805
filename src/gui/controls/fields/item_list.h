// The items of a list control (a combo box, a list box): texts with their ItemData by 0-based
// position, the current position (ListIndex), the position of the item added last (NewIndex) and
// whether new items go in order of their texts (Sorted). The control raises its own events and
// keeps its view in step; `dirty` tells it that the view's list must be filled again. The items are
// shared between lists until one of them changes them (copied controls, combos of one classifier):
// code that only reads them reads through a const list.
#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace platform {

template <class Item> struct ItemList {
    QList<Item> items;
    int current = -1;
    int newIndex = -1;
    bool sorted = false;
    bool dirty = true;

    int Count() const { return static_cast<int>(items.size()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }

    QString Text(int index) const { return Has(index) ? items[index].text : QString(); }
    bool SetText(int index, const QString& text) {
        if (!Has(index)) return false;
        items[index].text = text;
        dirty = true;
        return true;
    }
    long Data(int index) const { return Has(index) ? items[index].data : 0; }
    bool SetData(int index, long data) {
        if (!Has(index)) return false;
        items[index].data = data;
        return true;
    }

    // Adds an item at the end, at a position, or in order when sorted; the current item stays the
    // same item. False when the position is out of range.
    bool Add(const QString& text, int index) {
        if (index < -1 || index > Count()) return false;
        if (index == -1) {
            index = Count();
            if (sorted) {
                index = 0;
                while (index < Count() && items[index].text.compare(text, Qt::CaseInsensitive) <= 0) ++index;
            }
        }
        Item item;
        item.text = text;
        items.insert(items.begin() + index, std::move(item));
        if (current >= index) ++current;
        newIndex = index;
        dirty = true;
        return true;
    }
    // Removes an item; removing the current one leaves none current.
    bool Remove(int index) {
        if (!Has(index)) return false;
        items.erase(items.begin() + index);
        if (index == current)
            current = -1;
        else if (index < current)
            --current;
        dirty = true;
        return true;
    }
    void Clear() {
        items.clear();
        current = -1;
        newIndex = -1;
        dirty = true;
    }
    // Takes the items, the current position and the order of another list (a copied control).
    void CopyFrom(const ItemList& source) {
        items = source.items;
        current = source.current;
        sorted = source.sorted;
        dirty = true;
    }
};

} // namespace platform
