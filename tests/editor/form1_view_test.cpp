// The main window on the screen: the views of the "Физлицо" tab, made when the tab is first shown and
// laid out in two columns. With ZELENTAR_SCREENSHOT set to a file name the window is saved there (the tab's top and its
// end).
#include "support/form1_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"
#include "platform/units.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

using namespace editor;

namespace {

// Checks how the main window lays out a section's fields on screen. The first test adds the first
// "Физлицо" instance and checks that each visible label ends left of the middle of the field frame
// and each plain field starts right of it. With ZELENTAR_SCREENSHOT set, it also saves grabs at
// the top and the end of the scroll range. The second test resizes the window to three widths and
// scrolls the "Настройки" section from end to end, checking that every label view is tall enough
// for its text.
class Form1View : public testsupport::Form1Test {};

TEST_F(Form1View, PersonTabShowsItsFieldsInTwoColumns) {
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                          QStringLiteral("0"));
    Form1& f = form();
    f.Show();
    QWidget* window = f.View();
    ASSERT_NE(window, nullptr);
    window->resize(1100, 1300);
    QApplication::processEvents();
    const int person = НомерРаздела(QStringLiteral("Физлицо"));
    // Nothing of the other tabs has a view before they are shown.
    EXPECT_FALSE(f.Элемент(Defs().FirstFieldRow[person] + 1, 0)->HasView());
    // Tab items are 1-based, so person + 1 selects the section whose index is person.
    f.TS1.SetSelectedItem(f.TS1.Item(person + 1));
    f.RunButtonCommand(QStringLiteral("RAdd"));
    QApplication::processEvents();
    ASSERT_TRUE(document::Instances().Present(1, person));

    // Frame1's width is in twips; half of it, converted to pixels, is the border between the label
    // column and the field column.
    const int half = platform::TwipsToPixelsX(f.Frame1.Width() / 2);
    int shownFields = 0;
    for (int row = Defs().FirstFieldRow[person]; row < Defs().FirstFieldRow[person + 1]; ++row) {
        platform::Control* label = f.Элемент(row, 1);
        platform::Control* field = f.Элемент(row, 0);
        if (!label || !label->Visible()) continue;
        ASSERT_TRUE(label->HasView()) << row;
        EXPECT_LT(label->View()->geometry().right(), half) << row;
        const QString kind = Defs().sE[row];
        // Tables and separators are left out of the field-column check and the count.
        if (field && field->Visible() && kind != QStringLiteral("Таблица") && kind != QStringLiteral("Разделитель")) {
            ASSERT_TRUE(field->HasView()) << row;
            EXPECT_TRUE(field->View()->isVisible()) << row;
            EXPECT_GT(field->View()->geometry().left(), half) << row;
            ++shownFields;
        }
    }
    EXPECT_GT(shownFields, 5);

    const QByteArray file = qgetenv("ZELENTAR_SCREENSHOT");
    if (!file.isEmpty()) {
        window->grab().save(QString::fromLocal8Bit(file) + QStringLiteral(".png"));
        f.VS1.SetValue(f.VS1.Max());
        QApplication::processEvents();
        window->grab().save(QString::fromLocal8Bit(file) + QStringLiteral("-end.png"));
    }
    f.Hide();
}

TEST_F(Form1View, EveryWordOfTheSettingsLabelsIsShown) {
    Form1& f = form();
    f.Show();
    QWidget* window = f.View();
    ASSERT_NE(window, nullptr);
    const int settings = НомерРаздела(QStringLiteral("Настройки"));
    for (int width : {500, 650, 800}) {
        window->resize(width, 700);
        QApplication::processEvents();
        // The tab is selected again after each resize, and the field area is then walked from
        // position 0 through Max inclusive.
        f.TS1.SetSelectedItem(f.TS1.Item(settings + 1));
        for (int position = 0; position <= f.VS1.Max(); ++position) {
            f.VS1.SetValue(position);
            QApplication::processEvents();
            for (int row = Defs().FirstFieldRow[settings]; row < Defs().FirstFieldRow[settings + 1]; ++row) {
                for (int part : {1, 2}) {
                    platform::Control* label = f.Элемент(row, part);
                    if (!label || !label->Visible() || !label->HasView()) continue;
                    const QWidget* view = label->View();
                    // If heightForWidth at the current width exceeds the view's height, a wrapped
                    // line of the label is cut off.
                    EXPECT_LE(view->heightForWidth(view->width()), view->height())
                        << "window " << width << ", row " << row << ", part " << part;
                }
            }
        }
    }
    f.Hide();
}

} // namespace
