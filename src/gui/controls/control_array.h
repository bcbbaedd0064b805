// Control arrays: elements of one kind addressed by index. Element 0 is the hidden template that
// the window defines; Load(i) makes element i as a copy of it, Unload(i) removes it. Elements are
// kept sparsely, in blocks of neighbouring indices made when one of them is loaded, so an index far
// from every loaded one costs nothing and finding an element by its index is one step. The events of
// every element reach the array's handlers together with the element's index.
#pragma once

#include "controls/control.h"

#include <algorithm>
#include <array>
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
        Put(0, std::move(tmpl));
    }
    ~ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const QString& Name() const { return name_; }

    // Makes element index as a copy of the template, hidden, in the template's container.
    // Fails quietly (null) when the index is negative or already loaded.
    T* Load(int index) {
        if (index <= 0 || at(index)) return nullptr;
        T& tmpl = Template();
        auto element = std::make_unique<T>(name_);
        element->Name = name_;
        element->Index = index;
        element->SetVisible(false);
        element->CopyFrom(tmpl);
        Wire(*element, index);
        T* raw = element.get();
        Put(index, std::move(element));
        if (tmpl.Container()) raw->SetContainer(tmpl.Container());
        return raw;
    }

    // Removes element index; the template cannot be removed. The element is deleted when the event
    // loop next turns, so that an element may unload itself inside its own event.
    bool Unload(int index) {
        if (index == 0) return false;
        std::unique_ptr<T> element = Take(index);
        if (!element) return false;
        element->Detach();
        DeleteLater(std::move(element));
        return true;
    }

    // Removes every element but the template.
    void UnloadAll() {
        const std::vector<int> indices = Indices();
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            if (*it != 0) Unload(*it);
    }

    bool exists(int index) const { return at(index) != nullptr; }
    // The element, or null when it is not loaded.
    T* operator()(int index) const { return at(index); }
    T* at(int index) const {
        if (index < 0) return nullptr;
        if (index >= kNear) {
            auto it = far_.find(index);
            return it == far_.end() ? nullptr : it->second.get();
        }
        const auto b = static_cast<size_t>(index) / kBlock;
        if (b >= blocks_.size() || !blocks_[b]) return nullptr;
        return (*blocks_[b])[static_cast<size_t>(index) % kBlock].get();
    }
    // The element; throws std::out_of_range when it is not loaded.
    T& operator[](int index) const {
        T* e = at(index);
        if (!e) throw std::out_of_range("control array element not loaded");
        return *e;
    }
    T& Template() const { return *at(0); }

    int LBound() const { return 0; } // the template's
    int UBound() const {
        if (!far_.empty()) return far_.rbegin()->first;
        for (size_t b = blocks_.size(); b-- > 0;) {
            if (!blocks_[b]) continue;
            for (size_t i = kBlock; i-- > 0;)
                if ((*blocks_[b])[i]) return static_cast<int>(b * kBlock + i);
        }
        return 0;
    }
    int Count() const { return count_; }
    std::vector<int> Indices() const {
        std::vector<int> out;
        out.reserve(static_cast<size_t>(count_));
        for (auto it = begin(); it != end(); ++it) out.push_back(it.index());
        return out;
    }

    // Iteration over the loaded elements (template included) in index order.
    class iterator {
    public:
        using Far = typename std::map<int, std::unique_ptr<T>>::const_iterator;
        iterator(const ControlArray* array, int near, Far far) : array_(array), near_(near), far_(far) {}
        T& operator*() const { return near_ >= 0 ? *array_->at(near_) : *far_->second; }
        T* operator->() const { return &**this; }
        int index() const { return near_ >= 0 ? near_ : far_->first; }
        iterator& operator++() {
            if (near_ < 0) {
                ++far_;
            } else if ((near_ = array_->NextNear(near_ + 1)) < 0) {
                far_ = array_->far_.begin();
            }
            return *this;
        }
        bool operator==(const iterator& other) const { return near_ == other.near_ && far_ == other.far_; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        const ControlArray* array_;
        int near_; // the index of a near element, or -1 once past them
        Far far_;  // the far element when past the near ones
    };
    iterator begin() const {
        const int first = NextNear(0);
        return iterator(this, first, first < 0 ? far_.begin() : far_.end());
    }
    iterator end() const { return iterator(this, -1, far_.end()); }

    // The array's events, each with the index of the element that raised it.
    std::function<void(int Index)> Click, DblClick, GotFocus, LostFocus, Change, Scroll, DropDown, TimerEvent;
    std::function<void(int Index, int&KeyCode, int&Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, double X, double Y)> MouseDown, MouseUp;
    // Grid events.
    std::function<void(int Index)> RowColChange, SelChange, EnterCell, LeaveCell;

private:
    // Sends the element's events to the array's handlers with its index.
    void Wire(T& e, int index) {
#define ZELENTAR_WIRE_EVENT(EV)                                                                                        \
    if constexpr (requires(T & t) { t.EV.Route(&EV, index); }) e.EV.Route(&EV, index);
        ZELENTAR_WIRE_EVENT(Click)
        ZELENTAR_WIRE_EVENT(DblClick)
        ZELENTAR_WIRE_EVENT(GotFocus)
        ZELENTAR_WIRE_EVENT(LostFocus)
        ZELENTAR_WIRE_EVENT(KeyDown)
        ZELENTAR_WIRE_EVENT(KeyUp)
        ZELENTAR_WIRE_EVENT(KeyPress)
        ZELENTAR_WIRE_EVENT(MouseDown)
        ZELENTAR_WIRE_EVENT(MouseUp)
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

    // Indices below kNear lie in blocks of kBlock neighbours (a field row's elements of every instance lie
    // 1000 apart); those beyond, which no window uses, in a map.
    static constexpr size_t kBlock = 64;
    static constexpr int kNear = 1 << 16;
    using Block = std::array<std::unique_ptr<T>, kBlock>;

    void Put(int index, std::unique_ptr<T> element) {
        ++count_;
        if (index >= kNear) {
            far_.emplace(index, std::move(element));
            return;
        }
        const auto b = static_cast<size_t>(index) / kBlock;
        if (b >= blocks_.size()) blocks_.resize(b + 1);
        if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
        (*blocks_[b])[static_cast<size_t>(index) % kBlock] = std::move(element);
    }

    // Takes element index out of the array (null when it is not loaded); an emptied block goes.
    std::unique_ptr<T> Take(int index) {
        std::unique_ptr<T> element;
        if (index >= kNear) {
            auto it = far_.find(index);
            if (it == far_.end()) return nullptr;
            element = std::move(it->second);
            far_.erase(it);
        } else {
            const auto b = static_cast<size_t>(index) / kBlock;
            if (index < 0 || b >= blocks_.size() || !blocks_[b]) return nullptr;
            element = std::move((*blocks_[b])[static_cast<size_t>(index) % kBlock]);
            if (!element) return nullptr;
            if (std::none_of(blocks_[b]->begin(), blocks_[b]->end(), [](const auto& e) { return e != nullptr; }))
                blocks_[b].reset();
            while (!blocks_.empty() && !blocks_.back()) blocks_.pop_back();
        }
        --count_;
        return element;
    }

    // The first near index from `from` on that holds an element; -1 when none does.
    int NextNear(int from) const {
        for (auto b = static_cast<size_t>(from) / kBlock; b < blocks_.size(); ++b) {
            if (!blocks_[b]) continue;
            for (size_t i = b == static_cast<size_t>(from) / kBlock ? static_cast<size_t>(from) % kBlock : 0;
                 i < kBlock; ++i)
                if ((*blocks_[b])[i]) return static_cast<int>(b * kBlock + i);
        }
        return -1;
    }

    QString name_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::map<int, std::unique_ptr<T>> far_;
    int count_ = 0;
};

} // namespace platform
