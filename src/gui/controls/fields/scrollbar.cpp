/*
 * Keeps a scroll bar's value within its range and mirrors it onto a QScrollBar. Code setters raise
 * Change when the value moves. A max below min reverses the bar, and the view position is then
 * mirrored on the way in and out. While the thumb is dragged only Scroll is raised, and Change
 * follows on release if the value differs from the value at the press.
 */
#include "controls/fields/scrollbar.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace platform {

ScrollBar::ScrollBar(QString name, bool vertical) : Control(std::move(name)), vertical_(vertical) {
    if (vertical) {
        width_ = 255;
        height_ = 1215;
    } else {
        width_ = 1215;
        height_ = 255;
    }
}

void ScrollBar::ClampIntoRange() {
    // After a range change the value is pulled into range, and Change is raised only if it moved.
    // For example, a value of 50 followed by SetMax(20) gives 20 and raises Change.
    int v = std::clamp(value_, Low(), High());
    if (v != value_) {
        value_ = v;
        SyncView();
        if (Change) Change();
    } else {
        SyncView();
    }
}

bool ScrollBar::SetMin(int min) {
    min_ = min;
    ClampIntoRange();
    return true;
}

bool ScrollBar::SetMax(int max) {
    max_ = max;
    ClampIntoRange();
    return true;
}

bool ScrollBar::SetValue(int value) {
    // An out-of-range value is refused, not clamped.
    if (value < Low() || value > High()) return false;
    if (value == value_) return true;
    value_ = value;
    SyncView();
    if (Change) Change();
    return true;
}

bool ScrollBar::SetSmallChange(int step) {
    if (step < 1) return false;
    smallChange_ = step;
    SyncView();
    return true;
}

bool ScrollBar::SetLargeChange(int step) {
    if (step < 1) return false;
    largeChange_ = step;
    SyncView();
    return true;
}

void ScrollBar::UserSmallStep(int direction) {
    // On a reversed bar a step goes the other way. With min 100, max 0 and value 50, a small step
    // of 1 in direction +1 gives 49. The clamp stops a step at the end instead of letting SetValue
    // refuse it.
    int sign = max_ >= min_ ? 1 : -1;
    SetValue(std::clamp(value_ + direction * sign * smallChange_, Low(), High()));
}

void ScrollBar::UserLargeStep(int direction) {
    int sign = max_ >= min_ ? 1 : -1;
    SetValue(std::clamp(value_ + direction * sign * largeChange_, Low(), High()));
}

void ScrollBar::ViewMoved(int position, bool dragging) {
    if (syncing_) return;
    // The view runs from Low to High; a reversed bar counts the other way.
    int value = max_ >= min_ ? position : min_ + max_ - position;
    // While dragging, only the value is updated and Scroll raised. Change waits for the slider's
    // release.
    if (dragging) {
        if (value == value_) return;
        value_ = value;
        if (Scroll) Scroll();
        return;
    }
    SetValue(value);
}

void ScrollBar::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* s = dynamic_cast<const ScrollBar*>(&source)) {
        // The orientation is copied only while no view exists, since CreateView fixes it.
        if (!View()) vertical_ = s->vertical_;
        min_ = s->min_;
        max_ = s->max_;
        value_ = s->value_;
        smallChange_ = s->smallChange_;
        largeChange_ = s->largeChange_;
    }
    SyncView();
}

QWidget* ScrollBar::CreateView(QWidget* parent) {
    auto* bar = new QScrollBar(vertical_ ? Qt::Vertical : Qt::Horizontal, parent);
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, bar](int v) { ViewMoved(v, bar->isSliderDown()); });
    QObject::connect(bar, &QScrollBar::sliderPressed, bar, [this] { dragStart_ = value_; });
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] {
        // The drag ends: Change when the value moved.
        if (value_ != dragStart_ && Change) Change();
    });
    return bar;
}

void ScrollBar::SyncView() {
    auto* bar = qobject_cast<QScrollBar*>(View());
    if (!bar) return;
    syncing_ = true;
    QSignalBlocker block(bar);
    // The range is set before the value so the value is not clamped to the old range. The syncing_
    // guard and the blocker keep these calls from coming back through ViewMoved.
    bar->setRange(Low(), High());
    bar->setSingleStep(smallChange_);
    bar->setPageStep(largeChange_);
    // The same mirroring as in ViewMoved, the other way round.
    bar->setValue(max_ >= min_ ? value_ : min_ + max_ - value_);
    syncing_ = false;
}

} // namespace platform
