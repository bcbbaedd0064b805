// A sequence with a gap: inserting and erasing cost the distance from the last place edited (or, for an
// element after the gap, the distance to the end), so a run of edits at neighbouring places, a batch
// going in at one place while single elements leave from the end, or removals walking through the list
// in either direction, each cost a constant. Used for a window's tab order of thousands of controls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

template <class T> class GapList {
public:
    size_t size() const { return buf_.size() - (gapEnd_ - gapBegin_); }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) { return buf_[Physical(i)]; }
    const T& operator[](size_t i) const { return buf_[Physical(i)]; }

    // Puts `value` at place i (at most size()); the elements from there on move one place back.
    void insert(size_t i, T value) {
        i = std::min(i, size());
        if (i > gapBegin_ && size() - i < i - gapBegin_) {
            // Nearer the end than the gap: the elements after it move, the gap stays.
            buf_.insert(buf_.begin() + Diff(i + (gapEnd_ - gapBegin_)), std::move(value));
            return;
        }
        if (gapBegin_ == gapEnd_) Grow();
        MoveGap(i);
        buf_[gapBegin_++] = std::move(value);
    }

    // Removes the element at place i (less than size()).
    void erase(size_t i) {
        if (i < gapBegin_) {
            // The elements between it and the gap close up towards it; the gap then starts there.
            std::move(buf_.begin() + Diff(i + 1), buf_.begin() + Diff(gapBegin_), buf_.begin() + Diff(i));
            --gapBegin_;
        } else if (const size_t p = i + (gapEnd_ - gapBegin_); p - gapEnd_ <= buf_.size() - 1 - p) {
            std::move_backward(buf_.begin() + Diff(gapEnd_), buf_.begin() + Diff(p), buf_.begin() + Diff(p + 1));
            ++gapEnd_;
        } else {
            std::move(buf_.begin() + Diff(p + 1), buf_.end(), buf_.begin() + Diff(p));
            buf_.pop_back();
        }
        if (buf_.size() > 4096 && size() < buf_.size() / 4) Shrink();
    }

    void clear() {
        buf_.clear();
        gapBegin_ = gapEnd_ = 0;
    }

private:
    std::vector<T> buf_;
    size_t gapBegin_ = 0, gapEnd_ = 0; // the gap is [gapBegin_, gapEnd_) of buf_

    static std::ptrdiff_t Diff(size_t i) { return static_cast<std::ptrdiff_t>(i); }
    size_t Physical(size_t i) const { return i < gapBegin_ ? i : i + (gapEnd_ - gapBegin_); }

    void MoveGap(size_t i) {
        if (i < gapBegin_) {
            std::move_backward(buf_.begin() + Diff(i), buf_.begin() + Diff(gapBegin_), buf_.begin() + Diff(gapEnd_));
            gapEnd_ -= gapBegin_ - i;
            gapBegin_ = i;
        } else if (i > gapBegin_) {
            const size_t n = i - gapBegin_;
            std::move(buf_.begin() + Diff(gapEnd_), buf_.begin() + Diff(gapEnd_ + n), buf_.begin() + Diff(gapBegin_));
            gapBegin_ += n;
            gapEnd_ += n;
        }
    }

    // Gives back the room of a gap grown far larger than the elements: the gap moves to the end and
    // keeps half the elements' number.
    void Shrink() {
        MoveGap(size());
        const size_t keep = gapBegin_ + gapBegin_ / 2;
        buf_.resize(keep);
        buf_.shrink_to_fit();
        gapEnd_ = keep;
    }

    void Grow() {
        const size_t extra = std::max<size_t>(16, buf_.size());
        buf_.insert(buf_.begin() + Diff(gapEnd_), extra, T{});
        gapEnd_ += extra;
    }
};

} // namespace platform
