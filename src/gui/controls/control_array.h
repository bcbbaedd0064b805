// Control arrays: elements of one kind addressed by index. Element 0 is the hidden template that
// the window defines; Load(i) makes element i as a copy of it, Unload(i) removes it. Elements are
// kept sparsely, so an index that is never loaded costs nothing. The events of every element reach
// the array's handlers together with the element's index.
#pragma once

#include "controls/control.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {

template <class T> class ControlArray {
public:
    // Makes the template (element 0) with the array's name and the given construction arguments
    // (a text box's multi-line choice, a scroll bar's orientation, ...). The template starts hidden.
    template <class... Args> explicit ControlArray(QString name, Args&&... args) : name_(std::move(name)) {
        auto tmpl = std::make_unique<T>(name_, std::forward<Args>(args)...);
        tmpl->Name = name_;
        tmpl->Index = 0;
        tmpl->SetVisible(false);
        Wire(*tmpl, 0);
        elements_.emplace(0, std::move(tmpl));
    }
    ~ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const QString& Name() const { return name_; }

    // Makes element index as a copy of the template, hidden, in the template's container.
    // Fails quietly (null) when the index is negative or already loaded.
    T* Load(int index) {
        if (index <= 0 || elements_.count(index) != 0) return nullptr;
        T& tmpl = Template();
        auto element = std::make_unique<T>(name_);
        element->Name = name_;
        element->Index = index;
        element->SetVisible(false);
        element->CopyFrom(tmpl);
        Wire(*element, index);
        T* raw = element.get();
        elements_.emplace(index, std::move(element));
        if (tmpl.Container()) raw->SetContainer(tmpl.Container());
        return raw;
    }

    // Removes element index; the template cannot be removed. The element is deleted when the event
    // loop next turns, so that an element may unload itself inside its own event.
    bool Unload(int index) {
        if (index == 0) return false;
        auto it = elements_.find(index);
        if (it == elements_.end()) return false;
        std::unique_ptr<T> element = std::move(it->second);
        elements_.erase(it);
        element->Detach();
        DeleteLater(std::move(element));
        return true;
    }

    // Removes every element but the template.
    void UnloadAll() {
        std::vector<int> indices;
        for (auto& [i, e] : elements_)
            if (i != 0) indices.push_back(i);
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) Unload(*it);
    }

    bool exists(int index) const { return elements_.count(index) != 0; }
    // The element, or null when it is not loaded.
    T* operator()(int index) const { return at(index); }
    T* at(int index) const {
        auto it = elements_.find(index);
        return it == elements_.end() ? nullptr : it->second.get();
    }
    // The element; throws std::out_of_range when it is not loaded.
    T& operator[](int index) const {
        T* e = at(index);
        if (!e) throw std::out_of_range("control array element not loaded");
        return *e;
    }
    T& Template() const { return *elements_.at(0); }

    int LBound() const { return elements_.begin()->first; }
    int UBound() const { return elements_.rbegin()->first; }
    int Count() const { return static_cast<int>(elements_.size()); }
    std::vector<int> Indices() const {
        std::vector<int> out;
        out.reserve(elements_.size());
        for (auto& [i, e] : elements_) out.push_back(i);
        return out;
    }

    // Iteration over the loaded elements (template included) in index order.
    class iterator {
    public:
        using Inner = typename std::map<int, std::unique_ptr<T>>::const_iterator;
        explicit iterator(Inner it) : it_(it) {}
        T& operator*() const { return *it_->second; }
        T* operator->() const { return it_->second.get(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const iterator& other) const { return it_ == other.it_; }
        bool operator!=(const iterator& other) const { return it_ != other.it_; }

    private:
        Inner it_;
    };
    iterator begin() const { return iterator(elements_.begin()); }
    iterator end() const { return iterator(elements_.end()); }

    // The array's events, each with the index of the element that raised it.
    std::function<void(int Index)> Click, DblClick, GotFocus, LostFocus, Change, Scroll, DropDown, TimerEvent;
    std::function<void(int Index, int&KeyCode, int&Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, double X, double Y)> MouseDown, MouseUp;
    // Grid events.
    std::function<void(int Index)> RowColChange, SelChange, EnterCell, LeaveCell;

private:
    void Wire(T& e, int index) {
        e.Click = [this, index] {
            if (Click) Click(index);
        };
        e.DblClick = [this, index] {
            if (DblClick) DblClick(index);
        };
        e.GotFocus = [this, index] {
            if (GotFocus) GotFocus(index);
        };
        e.LostFocus = [this, index] {
            if (LostFocus) LostFocus(index);
        };
        e.KeyDown = [this, index](int& code, int& shift) {
            if (KeyDown) KeyDown(index, code, shift);
        };
        e.KeyUp = [this, index](int& code, int& shift) {
            if (KeyUp) KeyUp(index, code, shift);
        };
        e.KeyPress = [this, index](int& ascii) {
            if (KeyPress) KeyPress(index, ascii);
        };
        e.MouseDown = [this, index](int b, int s, double x, double y) {
            if (MouseDown) MouseDown(index, b, s, x, y);
        };
        e.MouseUp = [this, index](int b, int s, double x, double y) {
            if (MouseUp) MouseUp(index, b, s, x, y);
        };
#define ZELENTAR_WIRE_EVENT(EV)                                                                                        \
    if constexpr (requires(T & t) { t.EV = std::function<void()>(); }) {                                               \
        e.EV = [this, index] {                                                                                         \
            if (EV) EV(index);                                                                                         \
        };                                                                                                             \
    }
        ZELENTAR_WIRE_EVENT(Change)
        ZELENTAR_WIRE_EVENT(Scroll)
        ZELENTAR_WIRE_EVENT(DropDown)
        ZELENTAR_WIRE_EVENT(TimerEvent)
        ZELENTAR_WIRE_EVENT(RowColChange)
        ZELENTAR_WIRE_EVENT(SelChange)
        ZELENTAR_WIRE_EVENT(EnterCell)
        ZELENTAR_WIRE_EVENT(LeaveCell)
#undef ZELENTAR_WIRE_EVENT
    }

    QString name_;
    std::map<int, std::unique_ptr<T>> elements_;
};

} // namespace platform
