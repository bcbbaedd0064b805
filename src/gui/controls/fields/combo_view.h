// The view of a combo control (ComboBox, ImageCombo): opening the list lets the control fill it
// first (its DropDown); a locked combo neither opens its list nor changes by keys or the wheel, so
// that the view never shows an item the control does not have. The wheel never steps the items: over a
// combo, focused or not, it scrolls what lies beneath (see value_wheel.h). The open list is as wide
// as its longest entry needs, within the screen, and an entry still cut there shows its whole text as tooltip. A paste
// key with nothing to paste leaves its text alone.
#pragma once

#include "controls/fields/value_wheel.h"
#include "platform/clipboard.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>
#include <functional>
#include <utility>

namespace platform {

class ComboView : public QComboBox {
public:
    ComboView(QWidget* parent, std::function<bool()> locked, std::function<void()> dropDown)
        : QComboBox(parent), locked_(std::move(locked)), dropDown_(std::move(dropDown)) {
        NoWheelFocus(this);
    }
    // Replaces the two questions the view asks its control.
    void SetHandlers(std::function<bool()> locked, std::function<void()> dropDown) {
        locked_ = std::move(locked);
        dropDown_ = std::move(dropDown);
    }

    void showPopup() override {
        if (locked_()) return;
        dropDown_();
        QComboBox::showPopup();
        FitPopup();
    }

    // Widens the open list to its longest entry, within the screen, and gives the entries it still cuts
    // their whole text as tooltip.
    void FitPopup();
    // Called when the focus comes back from the open list.
    void SetFocusBack(std::function<void()> focusBack) { focusBack_ = std::move(focusBack); }

protected:
    // The focus back from the open list: the edit box shows again the caret and the selection its control
    // kept while the list had the keys (the box drops its selection when the focus leaves it).
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override {
        // A paste key with nothing to paste would still take the selected text away.
        if (e->matches(QKeySequence::Paste) && !ClipboardHasText()) return;
        if (locked_()) {
            switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return;
            default:
                break;
            }
        }
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override { PassWheelBeneath(this, e); }

private:
    std::function<bool()> locked_;
    std::function<void()> dropDown_;
    std::function<void()> focusBack_;
};

} // namespace platform
