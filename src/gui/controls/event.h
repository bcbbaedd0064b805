// An event of a control: the handler the program set on the control itself, or, for an element of a
// control array, the array's handler called with the element's index. It takes the room of two pointers
// (a window holds tens of thousands of controls, most of them with no handler of their own): a handler
// set on the control is kept apart, made when it is set.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

template <class... Args> class Event {
public:
    using Function = std::function<void(Args...)>;
    // An array's handler: the element's index first.
    using Routed = std::function<void(int, Args...)>;

    Event() = default;
    ~Event() { Reset(); }
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    Event& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Event> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    Event& operator=(F&& handler) {
        Function function(std::forward<F>(handler));
        Reset();
        if (function) target_ = new Function(std::move(function));
        return *this;
    }

    // Sends the event to an array's handler (kept by the array, which outlives its elements) with the
    // element's index.
    void Route(const Routed* handler, int index) {
        Reset();
        target_ = const_cast<Routed*>(handler);
        index_ = index;
        routed_ = handler != nullptr;
    }

    // True when raising the event calls a handler.
    explicit operator bool() const { return routed_ ? static_cast<bool>(*Array()) : target_ != nullptr; }
    void operator()(Args... args) const {
        if (routed_) {
            if (*Array()) (*Array())(index_, args...);
        } else if (target_) {
            (*Own())(args...);
        }
    }

private:
    Function* Own() const { return static_cast<Function*>(target_); }
    const Routed* Array() const { return static_cast<const Routed*>(target_); }
    void Reset() {
        if (!routed_) delete Own();
        target_ = nullptr;
        index_ = 0;
        routed_ = false;
    }
    void CopyFrom(const Event& other) {
        routed_ = other.routed_;
        index_ = other.index_;
        target_ = other.routed_ || !other.target_ ? other.target_ : new Function(*other.Own());
    }

    void* target_ = nullptr; // the control's own handler, or the array's
    int index_ = 0;
    bool routed_ = false;
};

} // namespace platform
