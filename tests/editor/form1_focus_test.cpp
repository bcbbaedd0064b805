// The keyboard focus of the main window: at start and after every tab change it stands in the first
// field of the shown tab, so that keys typed after a message go there and not into the document's name.
#include "support/form1_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace editor;

namespace {

class Form1Focus : public testsupport::Form1Test {
protected:
    // The first field of the shown instance, in the order of the definitions, that can take the focus.
    platform::Control* FirstField() {
        const Definitions& d = Defs();
        const int s = НомерРаздела(Layout().CurrentTabKey);
        if (s < 0) return nullptr;
        const int instance = std::max(1, Layout().CurrentTabInstance);
        for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row) {
            for (int part : {0, 3}) {
                platform::Control* c = form().Элемент(ElementIdOf(instance, row), part);
                if (c && c->TabStop() && c->ShownOnScreen() && c->Enabled() && c->HasView()) return c;
            }
        }
        return nullptr;
    }
    void ShowWindow() {
        Form1& f = form();
        f.Show();
        QWidget* window = f.View();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QApplication::processEvents();
    }
    void ExpectFocusOnFirstField(const char* when) {
        platform::Control* first = FirstField();
        ASSERT_NE(first, nullptr) << when;
        EXPECT_EQ(form().ActiveControl(), first) << when;
        EXPECT_EQ(QApplication::focusWidget(), first->View()) << when;
    }
};

TEST_F(Form1Focus, TheFirstFieldOfTheShownTabHasTheFocusAtStart) {
    ShowWindow();
    ExpectFocusOnFirstField("at start");
    // Keys typed now go into that field, not into the document's name.
    const QString name = form().TextFile.Text();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(form().TextFile.Text(), name);
    form().Hide();
}

TEST_F(Form1Focus, ATabChangeGivesTheFocusToTheFirstFieldOfTheNewTab) {
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                          QStringLiteral("0"));
    ShowWindow();
    Form1& f = form();
    for (const char* section : {"Настройки", "Титульный", "Настройки"}) {
        const int s = НомерРаздела(QString::fromUtf8(section));
        f.TS1.SetSelectedItem(f.TS1.Item(s + 1));
        QApplication::processEvents();
        ASSERT_EQ(Layout().CurrentTabKey, QString::fromUtf8(section));
        ExpectFocusOnFirstField(section);
    }
    f.Hide();
}

} // namespace
