// A list box: items with ItemData; ListIndex is the current item; with MultiSelect 1 or 2 several
// items may be Selected. A new ListIndex (or a Selected change by code) raises Click inside the
// write; a double click raises DblClick.
#pragma once

#include "controls/control.h"
#include "controls/fields/item_list.h"

#include <vector>

namespace platform {

class ListBox : public Control {
public:
    explicit ListBox(QString name = {}, int multiSelect = 0);
    QString TypeName() const override { return QStringLiteral("ListBox"); }

    // 0 one item, 1 simple (a click toggles), 2 extended (Shift and Ctrl). Fixed once the view exists.
    int MultiSelect() const { return multiSelect_; }
    bool SetMultiSelect(int mode);

    QString Text() const override { return List(list_.current); }
    bool SetText(const QString& text) override;
    int ListIndex() const override { return list_.current; }
    bool SetListIndex(int index) override;
    int ListCount() const { return list_.Count(); }
    QString List(int index) const;
    bool SetList(int index, const QString& text);
    long ItemData(int index) const;
    bool SetItemData(int index, long data);
    bool AddItem(const QString& text, int index = -1);
    bool RemoveItem(int index);
    void Clear();
    int NewIndex() const { return list_.newIndex; }
    bool Sorted() const { return list_.sorted; }
    bool SetSorted(bool sorted);

    bool Selected(int index) const;
    bool SetSelected(int index, bool selected);
    int SelCount() const;
    // The first item shown.
    int TopIndex() const { return topIndex_; }
    bool SetTopIndex(int index);

    // A click on an item as the user makes it.
    bool ClickItem(int index);

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    struct Item {
        QString text;
        long data = 0;
        bool selected = false;
    };
    int multiSelect_;
    ItemList<Item> list_;
    int topIndex_ = 0;
    bool syncing_ = false;
};

} // namespace platform
