/*
 * Keeps items, selection flags, ListIndex and TopIndex in the control and mirrors them to a
 * QListWidget: mutators change the model, set itemsDirty_ when rows change, and call SyncView,
 * which rebuilds rows only when dirty and then reapplies selection, current row and scroll
 * position. MultiSelect 0 ties a single selected item to ListIndex, 1 toggles an item per click,
 * and 2 uses extended selection. The widget's signals write user changes back into the model, and
 * syncing_ with a signal blocker keeps SyncView's own updates from looping back.
 */
#include "platform/listbox.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace platform {

// The mode is clamped, e.g. 5 becomes 2; the default height is 1200 twips.
ListBox::ListBox(QString name, int multiSelect)
    : Control(std::move(name)), multiSelect_(std::clamp(multiSelect, 0, 2)) {
    height_ = 1200;
}

bool ListBox::SetMultiSelect(int mode) {
    // The widget's selection mode is set only in CreateView, so the mode cannot change once a view
    // exists.
    if (View() || mode < 0 || mode > 2) return false;
    multiSelect_ = mode;
    return true;
}

// Selects the first case-insensitive match, e.g. "apple" finds "Apple"; false with no match,
// leaving ListIndex as it was.
bool ListBox::SetText(const QString& text) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text.compare(text, Qt::CaseInsensitive) == 0) return SetListIndex(static_cast<int>(i));
    }
    return false;
}

// -1 clears the selection; the same index returns true without a Click. In single mode the
// selected flags follow the index, and Click is raised after the view is synced.
bool ListBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    listIndex_ = index;
    if (multiSelect_ == 0) {
        for (size_t i = 0; i < items_.size(); ++i) items_[i].selected = static_cast<int>(i) == index;
    }
    SyncView();
    RaiseClick();
    return true;
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[index].text;
}

bool ListBox::SetList(int index, const QString& text) {
    if (index < 0 || index >= ListCount()) return false;
    items_[index].text = text;
    itemsDirty_ = true;
    SyncView();
    return true;
}

long ListBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) return 0;
    return items_[index].data;
}

bool ListBox::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) return false;
    items_[index].data = data;
    return true;
}

// -1 appends, or with Sorted inserts after every item that compares less or equal ignoring case,
// so items "b" and "d" put "c" at 1 and equal texts keep their order; an explicit index ignores
// Sorted.
bool ListBox::AddItem(const QString& text, int index) {
    if (index < -1 || index > ListCount()) return false;
    if (index == -1) {
        index = ListCount();
        if (sorted_) {
            index = 0;
            while (index < ListCount() && items_[index].text.compare(text, Qt::CaseInsensitive) <= 0) ++index;
        }
    }
    items_.insert(items_.begin() + index, Item{text, 0, false});
    // Shifting ListIndex keeps it on the same item after the insert.
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
    itemsDirty_ = true;
    SyncView();
    return true;
}

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    items_.erase(items_.begin() + index);
    // Removing the current item clears ListIndex; removing one above it moves ListIndex down by
    // one.
    if (index == listIndex_)
        listIndex_ = -1;
    else if (index < listIndex_)
        --listIndex_;
    itemsDirty_ = true;
    SyncView();
    return true;
}

void ListBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    topIndex_ = 0;
    itemsDirty_ = true;
    SyncView();
}

// Only later AddItem calls use it; existing items are not reordered.
bool ListBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    return true;
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) return false;
    return items_[index].selected;
}

// In single mode true goes through SetListIndex and false deselects only the current item, without
// a Click. In modes 1 and 2 the item also becomes current and Click is raised unless nothing
// changed.
bool ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount()) return false;
    if (multiSelect_ == 0) {
        if (selected) return SetListIndex(index);
        if (index == listIndex_) {
            items_[index].selected = false;
            listIndex_ = -1;
            SyncView();
        }
        return true;
    }
    if (items_[index].selected == selected && listIndex_ == index) return true;
    items_[index].selected = selected;
    listIndex_ = index;
    SyncView();
    RaiseClick();
    return true;
}

int ListBox::SelCount() const {
    int n = 0;
    for (const Item& item : items_) n += item.selected ? 1 : 0;
    return n;
}

bool ListBox::SetTopIndex(int index) {
    // An empty list still accepts index 0.
    if (index < 0 || index >= std::max(1, ListCount())) return false;
    topIndex_ = index;
    SyncView();
    return true;
}

// Acts like a user click: in single mode a click on the current item raises Click again, mode 1
// toggles the item and mode 2 selects it.
bool ListBox::ClickItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    if (multiSelect_ == 0) {
        if (index != listIndex_) return SetListIndex(index);
        RaiseClick();
        return true;
    }
    return SetSelected(index, multiSelect_ == 1 ? !items_[index].selected : true);
}

void ListBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* l = dynamic_cast<const ListBox*>(&source)) {
        // The mode is copied only while no view exists, for the same reason as SetMultiSelect.
        if (!View()) multiSelect_ = l->multiSelect_;
        items_ = l->items_;
        listIndex_ = l->listIndex_;
        sorted_ = l->sorted_;
        itemsDirty_ = true;
    }
    SyncView();
}

QWidget* ListBox::CreateView(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(multiSelect_ == 0   ? QAbstractItemView::SingleSelection
                           : multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::ExtendedSelection);
    // In single mode the new row goes through SetListIndex, which raises Click only when it
    // changed; with multiple selection the flags are read back and Click is always raised.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this, list](int row) {
        if (syncing_) return;
        if (multiSelect_ == 0) {
            SetListIndex(row);
            return;
        }
        // Several items: read the selection back from the view.
        for (int i = 0; i < list->count() && i < ListCount(); ++i) items_[i].selected = list->item(i)->isSelected();
        listIndex_ = row;
        RaiseClick();
    });
    // Catches selection changes that leave the current row alone; these update the flags but raise
    // no Click.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, list] {
        if (syncing_ || multiSelect_ == 0) return;
        for (int i = 0; i < list->count() && i < ListCount(); ++i) items_[i].selected = list->item(i)->isSelected();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { RaiseDblClick(); });
    return list;
}

void ListBox::SyncView() {
    auto* list = qobject_cast<QListWidget*>(View());
    if (!list) return;
    syncing_ = true;
    QSignalBlocker block(list);
    if (itemsDirty_) {
        list->clear();
        for (const Item& item : items_) list->addItem(item.text);
        itemsDirty_ = false;
    }
    for (int i = 0; i < list->count() && i < ListCount(); ++i) list->item(i)->setSelected(items_[i].selected);
    // ClearAndSelect makes the widget's selection match the single current item; NoUpdate leaves
    // the per-item flags just applied.
    list->setCurrentRow(listIndex_,
                        multiSelect_ == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    // TopIndex 0 does no scrolling.
    if (topIndex_ > 0 && topIndex_ < list->count())
        list->scrollToItem(list->item(topIndex_), QAbstractItemView::PositionAtTop);
    syncing_ = false;
}

} // namespace platform
