// A timer: raises TimerEvent every Interval milliseconds while it is enabled; an interval of 0
// stops it. It has no view.
#pragma once

#include "controls/control.h"

#include <memory>

class QTimer;

namespace platform {

class Timer : public Control {
public:
    explicit Timer(QString name = {});
    ~Timer() override;
    QString TypeName() const override { return QStringLiteral("Timer"); }

    int Interval() const { return interval_; }
    bool SetInterval(int milliseconds);
    bool SetEnabled(bool enabled) override;
    // True while the timer runs (enabled with an interval above 0).
    bool Running() const;

    Event<> TimerEvent;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget*) override { return nullptr; }

private:
    void Restart();
    int interval_ = 0;
    std::unique_ptr<QTimer> timer_;
};

} // namespace platform
