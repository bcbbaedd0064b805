#include "platform/control.h"
#include "platform/form.h"
#include "platform/units.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class Probe : public platform::Control {
public:
    using Control::Control;
    QString TypeName() const override { return "Probe"; }
    int made = 0;

protected:
    QWidget* CreateView(QWidget* parent) override {
        ++made;
        return new QLabel(parent);
    }
};

TEST(Control, ViewIsMadeOnlyWhenShownOnAVisibleForm) {
    platform::Form form("frmDemo");
    Probe shown("shown"), hidden("hidden");
    shown.SetContainer(&form);
    hidden.SetVisible(false);
    hidden.SetContainer(&form);
    EXPECT_EQ(shown.made, 0);
    form.EnsureWindow();
    form.Show();
    EXPECT_EQ(shown.made, 1);
    EXPECT_EQ(hidden.made, 0);
    hidden.SetVisible(true);
    EXPECT_EQ(hidden.made, 1);
    hidden.Move(1440, 720, 2880, 300);
    EXPECT_EQ(hidden.View()->x(), platform::TwipsToPixelsX(1440));
    form.Unload();
}

TEST(Control, PropertiesAControlLacksFailQuietly) {
    Probe p;
    EXPECT_FALSE(p.SetText("x"));
    EXPECT_EQ(p.Text(), "");
    EXPECT_FALSE(p.SetListIndex(2));
    EXPECT_EQ(p.ListIndex(), -1);
}

TEST(Control, KeyPreviewSeesAndSwallowsKeys) {
    platform::Form form;
    Probe p;
    p.SetContainer(&form);
    form.KeyPreview = true;
    int seenByControl = 0;
    form.KeyDown = [](int& code, int& shift) {
        if (code == platform::vbKeyF1 + 1 && shift == 0) code = 0;
    };
    p.KeyDown = [&](int& code, int&) { seenByControl = code; };
    EXPECT_EQ(p.RaiseKeyDown(platform::vbKeyF1 + 1, 0), 0);
    EXPECT_EQ(seenByControl, 0);
    EXPECT_EQ(p.RaiseKeyDown('A', platform::vbCtrlMask), 'A');
    EXPECT_EQ(seenByControl, 'A');
}

} // namespace
