// Buttons: a CommandButton (a push button with Click, Default and Cancel) and a CheckBox (Value 0
// clear, 1 checked, 2 grey; Click whenever the value changes, by the user or by code).
#pragma once

#include "controls/control.h"

namespace platform {

class CommandButton : public Control {
public:
    explicit CommandButton(QString name = {});
    QString TypeName() const override { return QStringLiteral("CommandButton"); }

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;
    // Enter anywhere on the window presses the default button, Esc the cancel button.
    bool Default() const { return default_; }
    bool SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    bool SetCancel(bool value);
    // Writing a non-zero value presses the button (raises Click).
    int Value() const override { return 0; }
    bool SetValue(int value) override;

    bool WantsReturn() const override { return true; }
    bool IsDefaultButton() const override { return default_; }
    bool IsCancelButton() const override { return cancel_; }

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override { return QStringLiteral("CommandButton"); }
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    QString caption_;
    bool default_ = false, cancel_ = false;
};

class CheckBox : public Control {
public:
    explicit CheckBox(QString name = {});
    QString TypeName() const override { return QStringLiteral("CheckBox"); }

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;
    // 0 clear, 1 checked, 2 grey. A new value raises Click inside the write; the same value does not.
    int Value() const override { return value_; }
    bool SetValue(int value) override;
    // 0 box on the left, 1 box on the right.
    int Alignment() const { return alignment_; }
    bool SetAlignment(int alignment);

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override { return QStringLiteral("CheckBox"); }
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    friend class CheckView;
    void UserClicked();
    QString caption_;
    int value_ = 0;
    int alignment_ = 0;
};

} // namespace platform
