/*
 * Wraps an owned QTimer whose timeout raises TimerEvent. Every change of interval, enabled state
 * or copied settings goes through Restart. Restart stops the QTimer and starts it again only when
 * enabled with a positive interval, so each change begins a full new interval.
 */
#include "controls/timer.h"

#include <QTimer>
#include <QWidget>

namespace platform {

Timer::Timer(QString name) : Control(std::move(name)), timer_(std::make_unique<QTimer>()) {
    tabStop_ = false;
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (TimerEvent) TimerEvent();
    });
}

Timer::~Timer() = default;

bool Timer::SetInterval(int milliseconds) {
    // A negative interval is refused and leaves the timer as it was.
    if (milliseconds < 0) return false;
    interval_ = milliseconds;
    Restart();
    return true;
}

bool Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
    return true;
}

bool Timer::Running() const {
    return timer_->isActive();
}

void Timer::Restart() {
    timer_->stop();
    if (enabled_ && interval_ > 0) timer_->start(interval_);
}

void Timer::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* t = dynamic_cast<const Timer*>(&source)) interval_ = t->interval_;
    Restart();
}

} // namespace platform
