/*
 * Keeps a list box's items, each with a selected flag, in an ItemList and mirrors them onto a
 * QListWidget. Setters change list_ and then call SyncView, which refills the widget only when the
 * list is dirty and then writes the selection and the current row. While SyncView runs, syncing_
 * and a signal blocker keep the widget from echoing its own changes back. User changes come back
 * through the widget's signals, and Click is raised when the current item changes.
 */
#include "controls/fields/listbox.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace platform {

ListBox::ListBox(QString name, int multiSelect)
    : Control(std::move(name)), multiSelect_(std::clamp(multiSelect, 0, 2)) {
    height_ = 1200;
}

bool ListBox::SetMultiSelect(int mode) {
    // The mode is refused once a view exists, since the selection mode is set only in CreateView.
    if (View() || mode < 0 || mode > 2) return false;
    multiSelect_ = mode;
    return true;
}

bool ListBox::SetText(const QString& text) {
    for (qsizetype i = 0; i < list_.items.size(); ++i) {
        // The first item matching case-insensitively becomes current: "APPLE" finds "apple". With
        // no match the result is false and ListIndex stays as it was. std::as_const lets the loop
        // read without detaching a shared item list.
        if (std::as_const(list_.items)[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return SetListIndex(static_cast<int>(i));
    }
    return false;
}

bool ListBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    // Setting the same index again returns true without raising Click.
    if (index == list_.current) return true;
    list_.current = index;
    // With a single selection the selected flag follows the current item, so -1 clears every flag.
    // In the multi modes the flags are left alone.
    if (multiSelect_ == 0) {
        for (qsizetype i = 0; i < list_.items.size(); ++i) list_.items[i].selected = i == index;
    }
    SyncView();
    RaiseClick();
    return true;
}

QString ListBox::List(int index) const {
    return list_.Text(index);
}

bool ListBox::SetList(int index, const QString& text) {
    if (!list_.SetText(index, text)) return false;
    SyncView();
    return true;
}

long ListBox::ItemData(int index) const {
    return list_.Data(index);
}

bool ListBox::SetItemData(int index, long data) {
    return list_.SetData(index, data);
}

bool ListBox::AddItem(const QString& text, int index) {
    if (!list_.Add(text, index)) return false;
    SyncView();
    return true;
}

bool ListBox::RemoveItem(int index) {
    if (!list_.Remove(index)) return false;
    SyncView();
    return true;
}

void ListBox::Clear() {
    list_.Clear();
    topIndex_ = 0;
    SyncView();
}

bool ListBox::SetSorted(bool sorted) {
    // Only later AddItem calls at -1 follow the order; existing items are not re-sorted.
    list_.sorted = sorted;
    return true;
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) return false;
    return list_.items[index].selected;
}

bool ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount()) return false;
    // In single mode, selecting an item is the same as making it current. Deselecting clears only
    // the current item, raising no Click; deselecting any other item changes nothing and still
    // returns true.
    if (multiSelect_ == 0) {
        if (selected) return SetListIndex(index);
        if (index == list_.current) {
            list_.items[index].selected = false;
            list_.current = -1;
            SyncView();
        }
        return true;
    }
    // In the multi modes the item also becomes current, and Click is raised even when only the
    // current position moved.
    if (list_.items[index].selected == selected && list_.current == index) return true;
    list_.items[index].selected = selected;
    list_.current = index;
    SyncView();
    RaiseClick();
    return true;
}

int ListBox::SelCount() const {
    int n = 0;
    for (const Item& item : list_.items) n += item.selected ? 1 : 0;
    return n;
}

bool ListBox::SetTopIndex(int index) {
    // std::max lets index 0 be set on an empty list.
    if (index < 0 || index >= std::max(1, ListCount())) return false;
    topIndex_ = index;
    SyncView();
    return true;
}

bool ListBox::ClickItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    // In single mode a click on the current item still raises Click, which SetListIndex alone
    // would skip. Mode 1 toggles the item; mode 2 only ever selects it and leaves the others as
    // they are.
    if (multiSelect_ == 0) {
        if (index != list_.current) return SetListIndex(index);
        RaiseClick();
        return true;
    }
    return SetSelected(index, multiSelect_ == 1 ? !list_.items[index].selected : true);
}

void ListBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* l = dynamic_cast<const ListBox*>(&source)) {
        // The mode is copied only while no view exists, matching SetMultiSelect.
        if (!View()) multiSelect_ = l->multiSelect_;
        list_.CopyFrom(l->list_);
    }
    SyncView();
}

QWidget* ListBox::CreateView(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(multiSelect_ == 0   ? QAbstractItemView::SingleSelection
                           : multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::ExtendedSelection);
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this, list](int row) {
        // Row changes caused by SyncView are ignored. A cleared widget reports row -1, which
        // SetListIndex takes as no current item.
        if (syncing_) return;
        if (multiSelect_ == 0) {
            SetListIndex(row);
            return;
        }
        // Several items: read the selection back from the view.
        for (int i = 0; i < list->count() && i < ListCount(); ++i)
            list_.items[i].selected = list->item(i)->isSelected();
        // The current position is set directly, so the single-mode reselection in SetListIndex is
        // skipped, but Click is still raised.
        list_.current = row;
        RaiseClick();
    });
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, list] {
        // Selection changes that leave the current row alone update the flags but raise no Click.
        if (syncing_ || multiSelect_ == 0) return;
        for (int i = 0; i < list->count() && i < ListCount(); ++i)
            list_.items[i].selected = list->item(i)->isSelected();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { RaiseDblClick(); });
    return list;
}

void ListBox::SyncView() {
    auto* list = qobject_cast<QListWidget*>(View());
    if (!list) return;
    syncing_ = true;
    QSignalBlocker block(list);
    // The widget is refilled only after text, add, remove, clear or copy changes. Otherwise only
    // the selection and the current row are rewritten.
    if (list_.dirty) {
        list->clear();
        for (const Item& item : list_.items) list->addItem(item.text);
        list_.dirty = false;
    }
    for (int i = 0; i < list->count() && i < ListCount(); ++i) list->item(i)->setSelected(list_.items[i].selected);
    // Single mode selects the current row along with it. The multi modes move the current row
    // without touching the selection set just above.
    list->setCurrentRow(list_.current,
                        multiSelect_ == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    // Index 0 is never scrolled to; the view is left where it is.
    if (topIndex_ > 0 && topIndex_ < list->count())
        list->scrollToItem(list->item(topIndex_), QAbstractItemView::PositionAtTop);
    syncing_ = false;
}

} // namespace platform
