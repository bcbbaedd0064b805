// Scroll bars (vertical and horizontal): Value between Min and Max (Min may exceed Max for a
// reversed bar). A new Value raises Change inside the write; dragging the thumb raises Scroll for
// every move and Change when it is let go. Lowering Max or raising Min past the value moves the
// value and raises Change.
#pragma once

#include "controls/control.h"

namespace platform {

class ScrollBar : public Control {
public:
    // vertical: a VScrollBar, else an HScrollBar.
    explicit ScrollBar(QString name = {}, bool vertical = true);
    QString TypeName() const override {
        return vertical_ ? QStringLiteral("VScrollBar") : QStringLiteral("HScrollBar");
    }

    bool Vertical() const { return vertical_; }
    int Min() const { return min_; }
    bool SetMin(int min);
    int Max() const { return max_; }
    bool SetMax(int max);
    // A value outside the range fails quietly.
    int Value() const override { return value_; }
    bool SetValue(int value) override;
    int SmallChange() const { return smallChange_; }
    bool SetSmallChange(int step);
    int LargeChange() const { return largeChange_; }
    bool SetLargeChange(int step);

    // What the user does: a step by the arrows (+1/-1 times SmallChange) or the track (LargeChange).
    void UserSmallStep(int direction);
    void UserLargeStep(int direction);

    Event<> Change, Scroll;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    void ClampIntoRange();
    void ViewMoved(int position, bool dragging);
    int Low() const { return std::min(min_, max_); }
    int High() const { return std::max(min_, max_); }
    bool vertical_;
    int min_ = 0, max_ = 32767, value_ = 0, smallChange_ = 1, largeChange_ = 1;
    int dragStart_ = 0;
    bool syncing_ = false;
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(QString name = {}) : ScrollBar(std::move(name), true) {}
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(QString name = {}) : ScrollBar(std::move(name), false) {}
};

} // namespace platform
