/*
 * Tests the Toolbar and StatusBar models and the Qt widgets they build. ToolbarTest builds a
 * toolbar whose buttons are a drop-down "Open" with three menu entries, a separator, a check
 * button and a plain "Help". It records each ButtonClick key and each ButtonMenuClick as
 * "key@index/parent". The toolbar tests cover 1-based positions, insertion, key uniqueness and
 * check values, and show that a view made after the model mirrors it and turns user clicks into
 * the same callbacks. The status bar tests cover panel lookup, placement, label text and the
 * tooltip a cut text gets.
 */
#include "gui_fixture.h"

#include "controls/fields/frame.h"
#include "controls/bars/statusbar.h"
#include "controls/bars/toolbar.h"

#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace platform;

namespace {

class ToolbarTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Position -1 appends, so the buttons end up as Open 1, separator 2, keyPod 3 and Help 4.
        // Later tests look them up by these indexes.
        ToolbarButton* open = bar.Buttons().Add(-1, "Open", "", tbrDropdown);
        open->SetToolTipText("Открыть... (Ctrl+O)");
        // The entries get indexes 1 to 3. Menu key "Open" may equal the button's own key, because
        // uniqueness is only checked within one collection (see the duplicate Add below).
        for (const char* key : {"Open", "OpenEdit", "keyXCD"}) open->ButtonMenus().Add(-1, key, key);
        bar.Buttons().Add(-1, "", "", tbrSeparator);
        bar.Buttons().Add(-1, "keyPod", "", tbrCheck);
        bar.Buttons().Add(-1, "Help");
        // Both callbacks capture the fixture, which owns bar, so they live as long as the toolbar.
        bar.ButtonClick = [this](ToolbarButton& b) { clicked.push_back(b.Key()); };
        bar.ButtonMenuClick = [this](ButtonMenu& m) {
            // For example, choosing the third entry of "Open" records "keyXCD@3/Open". An entry
            // with an empty key records just "@index/parent".
            chosen.push_back(m.Key() + "@" + QString::number(m.Index()) + "/" + m.Parent()->Key());
        };
    }
    Toolbar bar{"Toolbar1"};
    std::vector<QString> clicked, chosen;
};

TEST_F(ToolbarTest, ButtonMenusAddAtAPositionAndReportTheirPlace) {
    ToolbarButton* open = bar.Buttons()("Open");
    ASSERT_NE(open, nullptr);
    ButtonMenus& menus = open->ButtonMenus();
    EXPECT_EQ(menus.Count(), 3);
    // With Count() at 3, position 4 is one past the end, so this appends at index 4.
    ButtonMenu* recent = menus.Add(menus.Count() + 1, "", "/home/u/a.qdx");
    // Inserting at 4 puts the separator at 4 and pushes the entry added before it to 5.
    ButtonMenu* sep = menus.Add(menus.Count(), "", "-"); // before the last entry
    EXPECT_EQ(sep->Index(), 4);
    EXPECT_EQ(recent->Index(), 5);
    // Nine is beyond Count()+1 (6), so Add refuses and returns nullptr instead of clamping.
    EXPECT_EQ(menus.Add(9, "", "far"), nullptr);
    EXPECT_EQ(menus.Add(-1, "Open", "again"), nullptr); // keys are unique
    menus(2)->SetVisible(false);
    EXPECT_FALSE(menus("OpenEdit")->Visible());
    // Removing index 4 drops the separator, and the later entry renumbers from 5 to 4.
    EXPECT_TRUE(menus.Remove(4));
    EXPECT_EQ(recent->Index(), 4);
    EXPECT_TRUE(bar.ClickButtonMenu(recent));
    // The entry's key is empty, so only its new index and parent key are recorded.
    EXPECT_EQ(chosen, (std::vector<QString>{"@4/Open"}));
}

TEST_F(ToolbarTest, CheckButtonChangesItsValueBeforeButtonClick) {
    ToolbarButton* pod = bar.Buttons()("keyPod");
    int seenValue = -1;
    // Reading Value() inside the callback shows whether the toggle happens before ButtonClick
    // fires.
    bar.ButtonClick = [&](ToolbarButton& b) { seenValue = b.Value(); };
    bar.ClickButton(pod);
    // A check button toggles from 0 to 1 on its first click.
    EXPECT_EQ(pod->Value(), 1);
    EXPECT_EQ(seenValue, 1);
    pod->SetValue(0);
    EXPECT_EQ(pod->Value(), 0);
    // Index 2 is the separator added in SetUp. ClickButton returns false for it and raises no
    // event.
    EXPECT_FALSE(bar.ClickButton(bar.Buttons()(2))); // a separator is not clicked
}

TEST_F(ToolbarTest, LeftAndWidthFollowTheVisibleButtons) {
    ToolbarButton* help = bar.Buttons()("Help");
    int before = help->Left();
    bar.Buttons()("keyPod")->SetVisible(false);
    // Hiding the check button moves Help left by exactly one ButtonWidth, so hidden buttons take
    // no room. The visible separator still keeps its place.
    EXPECT_EQ(help->Left(), before - bar.ButtonWidth());
    EXPECT_GT(help->Width(), 0);
}

// The bar starts hidden, so its widget exists only once it is shown on a shown form. All state set
// earlier (hidden Help, keyPod checked, the child frame) must be carried over then.
TEST_F(ToolbarTest, ViewMadeLateShowsButtonsAndUserClicksRaiseTheSameEvents) {
    Form form;
    bar.SetContainer(&form);
    bar.SetVisible(false);
    bar.Buttons()("Help")->SetVisible(false);
    bar.Buttons()("keyPod")->SetValue(1);
    Frame frameFile("FrameFile");
    // The frame's container is the toolbar, so its widget must end up parented to the toolbar's
    // view.
    frameFile.SetContainer(&bar);
    frameFile.Move(3000, 0, 1500, 375);
    ASSERT_TRUE(ShowActive(form));
    bar.SetVisible(true);
    auto* view = qobject_cast<QToolBar*>(bar.View());
    ASSERT_NE(view, nullptr);
    std::vector<QToolButton*> buttons;
    for (QAction* a : view->actions()) {
        if (auto* b = qobject_cast<QToolButton*>(view->widgetForAction(a))) buttons.push_back(b);
    }
    // The separator gives no QToolButton, so three remain: Open, keyPod and Help, in model order.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->toolTip(), "Открыть... (Ctrl+O)");
    EXPECT_TRUE(buttons[1]->isChecked());
    // Help's button exists but stays hidden, mirroring the model's Visible flag.
    EXPECT_FALSE(buttons[2]->isVisible());
    ASSERT_NE(frameFile.View(), nullptr);
    EXPECT_EQ(frameFile.View()->parentWidget(), view);

    // A real mouse click must go through the model: the value goes from 1 to 0, the button
    // unchecks and ButtonClick fires once.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(bar.Buttons()("keyPod")->Value(), 0);
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_EQ(clicked, (std::vector<QString>{"keyPod"}));

    // The drop-down menu is filled from the model when it opens; a hidden entry is not shown.
    bar.Buttons()("Open")->ButtonMenus()("OpenEdit")->SetVisible(false);
    QMenu* menu = buttons[0]->menu();
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow stands in for opening the menu, which rebuilds its actions from the
    // current entries.
    emit menu->aboutToShow();
    // OpenEdit is hidden, so only Open and keyXCD remain.
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    // keyXCD keeps its model index 3 even though it is the second shown action.
    EXPECT_EQ(chosen, (std::vector<QString>{"keyXCD@3/Open"}));
    form.Unload();
}

TEST_F(GuiTest, StatusBarPanelsAndLateView) {
    Form form;
    StatusBar sb("SB1");
    sb.SetContainer(&form);
    sb.SetVisible(false);
    // A new status bar already holds one panel, which is why the added panel gets index 2.
    EXPECT_EQ(sb.Count(), 1);
    sb.Panels(1)->SetText("Готово");
    sb.Panels(1)->SetAutoSize(1);
    sb.Add(-1, "time", "", sbrText)->SetText("x");
    EXPECT_EQ(sb.Panels("time")->Index(), 2);
    // With two panels, index 3 is out of range and gives nullptr.
    EXPECT_EQ(sb.Panels(3), nullptr);
    form.Show();
    sb.SetVisible(true);
    auto* view = qobject_cast<QStatusBar*>(sb.View());
    ASSERT_NE(view, nullptr);
    auto labels = view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "Готово");
    // Aligned to the bottom across the window.
    EXPECT_EQ(sb.Top() + sb.Height(), form.ScaleHeight());
    EXPECT_EQ(sb.Width(), form.ScaleWidth());
    // SetLeft is rejected with false, and Left stays 0, because the form sets the position.
    EXPECT_FALSE(sb.SetLeft(-10000)); // the window places it
    EXPECT_EQ(sb.Left(), 0);
    form.Unload();
}

// A panel's new text shows in its own label on a shown bar, whatever the other panels are (hidden,
// showing the time) and however often the text changes.
TEST_F(GuiTest, StatusBarShowsEachPanelsNewText) {
    Form form;
    StatusBar sb("SB1");
    sb.SetContainer(&form);
    sb.Panels(1)->SetText("Готово");
    sb.Add(-1, "hidden", "скрыто", sbrText)->SetVisible(false);
    sb.Add(-1, "time", "", sbrTime);
    sb.Add(-1, "last", "последняя", sbrText);
    form.Show();
    auto* view = qobject_cast<QStatusBar*>(sb.View());
    ASSERT_NE(view, nullptr);
    struct Case {
        QString key;
        int index;
        QString text;
    };
    // The repeated first case checks that setting the same text again still shows. The hidden
    // panel must take new text while staying hidden. The last case checks that empty text clears
    // the label.
    const Case cases[] = {{"", 1, "Раздел был добавлен."},
                          {"", 1, "Раздел был добавлен."},
                          {"last", 4, "конец"},
                          {"hidden", 2, "всё ещё скрыто"},
                          {"", 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Panel* panel = c.key.isEmpty() ? sb.Panels(c.index) : sb.Panels(c.key);
        ASSERT_NE(panel, nullptr);
        panel->SetText(c.text);
        const auto labels = view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Every panel keeps a label, hidden and time panels included, so label i-1 belongs to
        // panel i.
        ASSERT_EQ(labels.size(), 4);
        EXPECT_EQ(labels[c.index - 1]->text(), c.text);
        EXPECT_FALSE(labels[1]->isVisibleTo(view));
        EXPECT_TRUE(labels[3]->isVisibleTo(view));
    }
    // The last case cleared panel 1, while "last" keeps its earlier text.
    EXPECT_EQ(view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)[0]->text(), "");
    EXPECT_EQ(view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)[3]->text(), "конец");
    form.Unload();
}

// A status text wider than its panel: the label keeps the whole text, shows it to the panel's edge with
// "…" and gives it whole as its tooltip, unless the panel has a tooltip of its own; a text that fits has
// no tooltip. The label never runs past the bar.
TEST_F(GuiTest, StatusBarPanelGivesACutTextWholeAsItsTooltip) {
    Form form;
    // The narrow form makes the long text wider than the auto-sized panel.
    form.SetWidth(4500);
    StatusBar sb("SB1");
    sb.SetContainer(&form);
    sb.Panels(1)->SetAutoSize(1);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QStatusBar*>(sb.View());
    ASSERT_NE(view, nullptr);
    const QString long_ = QStringLiteral("Файл сохранен. Ошибок в протоколе формирования XML-файла нет, "
                                         "предупреждений в протоколе формирования XML-файла нет.");
    struct Case {
        QString text, ownTip, shownTip;
    };
    // The cases are: short text, no tooltip; long text, the whole text as tooltip; long text with
    // its own tooltip, which wins; short text with its own tooltip, still shown; empty text, no
    // tooltip.
    const Case cases[] = {{QStringLiteral("Готово"), {}, {}},
                          {long_, {}, long_},
                          {long_, QStringLiteral("Сообщения"), QStringLiteral("Сообщения")},
                          {QStringLiteral("Готово"), QStringLiteral("Сообщения"), QStringLiteral("Сообщения")},
                          {QString(), {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.ownTip).toStdString());
        sb.Panels(1)->SetToolTipText(c.ownTip);
        sb.Panels(1)->SetText(c.text);
        // Lets layout and resize events run, so the label's width and any cut are known before
        // checking.
        QApplication::processEvents();
        const auto labels = view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), c.text);
        // A tooltip wider than the screen comes in lines.
        EXPECT_EQ(labels[0]->toolTip().replace(QLatin1Char('\n'), QLatin1Char(' ')), c.shownTip);
        EXPECT_LE(labels[0]->geometry().right(), view->width());
    }
    // A text wider than the screen shows as a tooltip of lines broken at its blanks, none wider than the
    // screen.
    const QString longest = long_ + QStringLiteral(" ") + long_ + QStringLiteral(" ") + long_;
    sb.Panels(1)->SetToolTipText(QString());
    sb.Panels(1)->SetText(longest);
    QApplication::processEvents();
    {
        QLabel* label = view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)[0];
        const QString tip = label->toolTip();
        EXPECT_GT(tip.count(QLatin1Char('\n')), 0);
        EXPECT_EQ(QString(tip).replace(QLatin1Char('\n'), QLatin1Char(' ')), longest);
        const QFontMetrics fm(QToolTip::font());
        for (const QString& line : tip.split(QLatin1Char('\n')))
            EXPECT_LT(fm.horizontalAdvance(line), label->screen()->availableGeometry().width()) << line.toStdString();
    }
    // The window made wide enough, the whole text fits and needs no tooltip.
    sb.Panels(1)->SetToolTipText(QString());
    sb.Panels(1)->SetText(long_);
    // The text is set first and the window widened afterwards, so the tooltip must be worked out
    // again on resize and now be empty.
    form.SetWidth(30000);
    QApplication::processEvents();
    EXPECT_EQ(view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)[0]->toolTip(), QString());
    form.Unload();
}

} // namespace
