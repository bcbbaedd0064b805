/*
 * Holds a date and time, or a null value when CheckBox is on, and mirrors it into a QDateTimeEdit
 * view. Each setter stores its field and calls SyncView, which pushes the pattern and value into
 * the view with signals blocked. Edits made in the view come back through dateTimeChanged into
 * SetDateValue, which raises Change only for a new value. Text and SetText convert to and from
 * strings using DisplayPattern and a fixed list of input patterns.
 */
#include "controls/fields/datepicker.h"

#include "controls/fields/value_wheel.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QLocale>
#include <QSignalBlocker>

namespace platform {

DatePicker::DatePicker(QString name) : Control(std::move(name)), value_(QDateTime::currentDateTime()) {
    value_.setTime(QTime(value_.time().hour(), value_.time().minute(), value_.time().second()));
}

bool DatePicker::SetDateValue(const QDateTime& value) {
    if (!value.isValid() && !checkBox_) return false;
    // Two null values count as equal, so clearing an already empty picker raises no Change. Change
    // follows SyncView, so a handler sees the view already updated.
    if (value == value_ || (!value.isValid() && !value_.isValid())) return true;
    value_ = value;
    SyncView();
    if (Change) Change();
    return true;
}

bool DatePicker::SetTime(const QTime& time) {
    QDate date = value_.isValid() ? value_.date() : QDate::currentDate();
    return SetDateValue(QDateTime(date, time));
}

bool DatePicker::SetFormat(int format) {
    if (format < 0 || format > 3) return false;
    format_ = format;
    SyncView();
    return true;
}

bool DatePicker::SetCustomFormat(const QString& format) {
    customFormat_ = format;
    SyncView();
    return true;
}

bool DatePicker::SetCheckBox(bool on) {
    checkBox_ = on;
    // Turning the box off cannot leave a null value, so a null becomes today at midnight, with no
    // Change raised.
    if (!on && !value_.isValid()) value_ = QDateTime(QDate::currentDate(), QTime(0, 0));
    SyncView();
    return true;
}

QString DatePicker::DisplayPattern() const {
    switch (format_) {
    case dtpLongDate:
        return QStringLiteral("d MMMM yyyy");
    case dtpTime:
        return QStringLiteral("HH:mm:ss");
    case dtpCustom: {
        if (customFormat_.isEmpty()) return QStringLiteral("dd.MM.yyyy");
        // The picker's letters are Qt's but for the AM/PM mark.
        QString p = customFormat_;
        // Replacing tt before the single t keeps a pair from becoming AA: 'h:mm tt' turns into
        // 'h:mm AP'.
        p.replace(QStringLiteral("tt"), QStringLiteral("AP"));
        p.replace(QLatin1Char('t'), QStringLiteral("A"));
        return p;
    }
    default:
        return QStringLiteral("dd.MM.yyyy");
    }
}

QString DatePicker::Text() const {
    if (!value_.isValid()) return {};
    return QLocale(QLocale::Russian).toString(value_, DisplayPattern());
}

bool DatePicker::SetText(const QString& text) {
    QString t = text.trimmed();
    // The first pattern that parses wins, and the patterns with a time come first so that a full
    // text keeps its time.
    for (const char* pattern : {"dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:m:s", "dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(pattern));
        if (dt.isValid()) {
            // Two-digit years parse into the 1900s. Those before 1930 move a century on, so
            // '01.02.29' gives 2029 while '01.02.30' stays 1930.
            if (QString::fromLatin1(pattern) == QStringLiteral("dd.MM.yy") && dt.date().year() < 1930)
                dt = dt.addYears(100);
            // A date alone keeps the current time of day, so setting a date does not reset the
            // clock.
            if (!QString::fromLatin1(pattern).contains(QLatin1Char('H')) && value_.isValid()) dt.setTime(value_.time());
            return SetDateValue(dt);
        }
    }
    for (const char* pattern : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        QTime time = QTime::fromString(t, QString::fromLatin1(pattern));
        if (time.isValid()) return SetTime(time);
    }
    // An empty text clears the value only when CheckBox allows null; otherwise it fails and
    // nothing changes.
    if (t.isEmpty() && checkBox_) return SetDateValue(QDateTime());
    return false;
}

void DatePicker::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* d = dynamic_cast<const DatePicker*>(&source)) {
        value_ = d->value_;
        format_ = d->format_;
        customFormat_ = d->customFormat_;
        checkBox_ = d->checkBox_;
    }
    SyncView();
}

// The view: when the picker is too narrow for its text in the window's font, the text is drawn
// smaller so that the whole date stays readable. The wheel never steps the date: it scrolls what lies
// beneath the picker, focused or not.
class DateView : public QDateTimeEdit {
public:
    explicit DateView(QWidget* parent) : QDateTimeEdit(parent) { NoWheelFocus(this); }
    void FitFont() {
        QFont font = parentWidget() ? parentWidget()->font() : QApplication::font();
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        QRect field = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
        int room = field.width() - 4;
        QString text = textFromDateTime(dateTime());
        // Shrinks in half-point steps, starting again from the parent's font each time, until the
        // text fits the field less 4 pixels, and stops at 6 points. A 9-point font whose text fits
        // at 8 points tries 8.5, then 8.
        while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > room)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        if (font != this->font()) setFont(font);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QDateTimeEdit::resizeEvent(e);
        FitFont();
    }
    void wheelEvent(QWheelEvent* e) override { PassWheelBeneath(this, e); }
};

QWidget* DatePicker::CreateView(QWidget* parent) {
    auto* edit = new DateView(parent);
    edit->setLocale(QLocale(QLocale::Russian));
    edit->setCalendarPopup(true);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [this](const QDateTime& dt) {
        if (syncing_) return;
        SetDateValue(dt);
    });
    return edit;
}

void DatePicker::SyncView() {
    auto* edit = qobject_cast<QDateTimeEdit*>(View());
    if (!edit) return;
    syncing_ = true;
    QSignalBlocker block(edit);
    edit->setDisplayFormat(DisplayPattern());
    edit->setCalendarPopup(format_ != dtpTime);
    if (value_.isValid()) {
        edit->setSpecialValueText(QString());
        edit->setDateTime(value_);
    } else {
        // A null value shows as an empty field.
        edit->setSpecialValueText(QStringLiteral(" "));
        // QDateTimeEdit shows the special value text only at its minimum, so the view is set there
        // to show the blank.
        edit->setDateTime(edit->minimumDateTime());
    }
    syncing_ = false;
    // Fitting comes last, once the new pattern and value have decided the text to measure.
    if (auto* view = dynamic_cast<DateView*>(edit)) view->FitFont();
}

} // namespace platform
