// A date and time picker: Value is a date and time, or null when CheckBox allows none. Format 0
// long date, 1 short date, 2 time, 3 custom (CustomFormat, written with the picker's letters: d, M,
// y, h/H, m, s, t). A new value raises Change inside the write.
#pragma once

#include "controls/control.h"

#include <QDateTime>

namespace platform {

class DatePicker : public Control, public DateField {
public:
    explicit DatePicker(QString name = {});
    QString TypeName() const override { return QStringLiteral("DTPicker"); }

    enum Formats { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };

    QDateTime DateValue() const override { return value_; }
    // A null value is refused unless CheckBox is on.
    bool SetDateValue(const QDateTime& value) override;
    bool SetDate(const QDate& date) {
        return SetDateValue(QDateTime(date, value_.isValid() ? value_.time() : QTime(0, 0)));
    }
    bool SetTime(const QTime& time);
    bool IsNull() const override { return !value_.isValid(); }

    int Format() const { return format_; }
    bool SetFormat(int format);
    QString CustomFormat() const { return customFormat_; }
    bool SetCustomFormat(const QString& format);
    // Allows a null value (the picker shows a box that the user clears).
    bool CheckBox() const { return checkBox_; }
    bool SetCheckBox(bool on) override;

    // The value as the picker shows it ("" when null); writing reads "dd.MM.yyyy", "dd.MM.yyyy
    // HH:mm:ss", "HH:mm:ss" or "HH:mm", and fails quietly on anything else.
    QString Text() const override;
    bool SetText(const QString& text) override;
    // The display pattern in Qt's letters.
    QString DisplayPattern() const;

    Event<> Change;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    QDateTime value_;
    int format_ = dtpShortDate;
    QString customFormat_;
    bool checkBox_ = false;
    bool syncing_ = false;
};

} // namespace platform
