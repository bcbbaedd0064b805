// The keyboard's ring of the main window, with real keys on the shown window: Tab walks the stops of the
// tab in the order Enter follows (each field, and right after a field its button), then the document's
// name, then the section strip, and back to the tab's first stop; Shift+Tab walks the same ring backwards.
// Every stop shows that it holds the focus. A tab chosen on the strip leaves the focus there, where the
// arrow keys choose the next tab and letters change nothing.
#include "dialogs/frm_input.h"
#include "dialogs/small_dialogs.h"
#include "editor/definitions.h"
#include "editor/form1_user_edits_fixture.h"
#include "platform/units.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <algorithm>
#include <map>
#include <set>

using namespace editor;

namespace {

class TabRing : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        ASSERT_TRUE(QDir().mkpath(Registers()));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        name_ = form->TextFile.Text();
        ASSERT_FALSE(name_.isEmpty());
    }
    QString Registers() const { return HomePath() + QStringLiteral("/Реестры ЗЛТ"); }
    QStringList Documents() const {
        return QDir(Registers()).entryList({QStringLiteral("*.qdx")}, QDir::Files, QDir::Name);
    }
    QLineEdit* NameBox() const { return qobject_cast<QLineEdit*>(form->TextFile.View()); }
    QTabBar* Bar() const { return form->TS1.View() ? form->TS1.View()->findChild<QTabBar*>() : nullptr; }
    // The control that holds the keys: the grid whose cell editor has the focus, else the active control.
    platform::Control* Holder() {
        platform::Control* active = form->ActiveControl();
        if (active && IsEditor(active->Name)) return form->Элемент(Engine().FGIndex, 0);
        return active;
    }
    // Where a stop stands in the order of the ring's field stops: the field, then its button.
    int FieldOrder(const platform::Control* c) const {
        const int id = form->ЭлементНомер(c);
        return id < 0 ? -1 : 2 * id + (dynamic_cast<const platform::CommandButton*>(c) ? 1 : 0);
    }
    // Every control of the first instance of the section that the user sees and may work on at some scroll
    // position of its tab: shown, enabled, of some height, a field control or a button. The area is
    // scrolled through and back to its top.
    std::set<platform::Control*> UsableControls(const QString& section) {
        std::set<platform::Control*> usable;
        const Definitions& d = Defs();
        const int s = НомерРаздела(section);
        for (int v = 0; v <= form->VS1.Max(); ++v) {
            form->VS1.SetValue(v);
            QApplication::processEvents();
            for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row) {
                for (int part : {0, 3}) {
                    platform::Control* c = form->Элемент(ElementIdOf(1, row), part);
                    if (!c || dynamic_cast<platform::Label*>(c) || dynamic_cast<platform::Line*>(c)) continue;
                    if (c->View() && c->View()->isVisible() && c->Enabled() && c->Height() > 0) usable.insert(c);
                }
            }
        }
        form->VS1.SetValue(0);
        QApplication::processEvents();
        return usable;
    }
    // The focused widget is on the screen: visible, and for a field inside the visible part of the field
    // area (a cell editor stands over its grid, which is).
    void ExpectFocusOnScreen(const std::string& where) {
        QWidget* w = Focused();
        ASSERT_TRUE(w) << where;
        EXPECT_TRUE(w->isVisible()) << where;
        EXPECT_TRUE(form->View()->isAncestorOf(w)) << where;
        platform::Control* holder = Holder();
        if (!holder || form->ЭлементНомер(holder) < 0) return;
        if (holder->View() && !holder->View()->isAncestorOf(w) && holder->View() != w) w = holder->View();
        QWidget* area = form->Frame1.View();
        ASSERT_TRUE(area && area->isAncestorOf(w)) << where;
        EXPECT_TRUE(area->rect().contains(QRect(w->mapTo(area, QPoint(0, 0)), QSize(1, 1)))) << where;
    }
    // Presses Tab (Shift+Tab) until the focus is back on `start`; the stops in the order reached, each once
    // however many keys it took (the cells of a table). Each stop is checked to show the focus: its image
    // while it has the focus differs from its image once the focus has gone on.
    std::vector<platform::Control*> Walk(platform::Control* start, bool back) {
        std::vector<platform::Control*> stops{start};
        QWidget* shownWidget = Focused();
        QImage shown = shownWidget ? shownWidget->grab().toImage() : QImage();
        platform::Control* shownOwner = Holder();
        for (int step = 0; step < 600; ++step) {
            Key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            const std::string where = (back ? "Shift+Tab " : "Tab ") + std::to_string(step + 1);
            ExpectFocusOnScreen(where);
            platform::Control* at = Holder();
            if (!at) {
                ADD_FAILURE() << where << ": no control holds the focus";
                return stops;
            }
            // The control left still shows its view: it must look otherwise now.
            if (at != shownOwner && shownWidget && shownOwner && shownOwner->View() == shownWidget &&
                shownWidget->isVisible() && !IsEditor(shownWidget->objectName()) &&
                !dynamic_cast<platform::FlexGrid*>(shownOwner)) {
                EXPECT_NE(shownWidget->grab().toImage(), shown)
                    << where << ": " << shownOwner->Name.toStdString() << " showed no mark of the focus";
            }
            if (at != shownOwner) {
                shownWidget = Focused();
                shown = shownWidget ? shownWidget->grab().toImage() : QImage();
                shownOwner = at;
            }
            if (at == &form->TextFile) {
                EXPECT_EQ(NameBox()->selectedText(), form->TextFile.Text()) << where << ": the whole name selected";
            }
            if (at == start) return stops;
            if (at != stops.back()) stops.push_back(at);
        }
        ADD_FAILURE() << "the round does not close";
        return stops;
    }

    QString name_;
};

// From a tab chosen on the strip, Tab goes into the tab; from its first stop Tab and Shift+Tab each go round
// the whole window: every field, every field's button, the document's name and the section strip once, in
// that order, and back to where they started. On a tab whose section is not added no stop of the tab takes
// input.
TEST_F(TabRing, TabAndShiftTabGoRoundTheWholeWindowFromEachSection) {
    struct Case {
        const char* section;
        int answer; // to "Добавить раздел сейчас?"; 0 when not asked
    };
    const Case cases[] = {
        {"Титульный", 0},
        {"Настройки", 0},
        {"Физлицо", platform::vbYes},
        {"Юрлицо", platform::vbNo},
        {"ОрганВласти", platform::vbYes},
        {"Участки", platform::vbYes},
        {"Документы", platform::vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const QString section = QString::fromUtf8(c.section);
        if (c.answer) prompts->ExpectMsgBox(c.answer, QStringLiteral("Добавить раздел сейчас?"));
        ClickTab(section);
        prompts->VerifyAllAnswered();
        ASSERT_EQ(Holder(), &form->TS1) << "a tab chosen on the strip leaves the focus there";
        const std::set<platform::Control*> usable = UsableControls(section);
        // A section not added takes no input: what stays enabled of it only shows a text.
        if (c.answer == platform::vbNo) {
            for (const platform::Control* u : usable) EXPECT_TRUE(u->Locked()) << u->Name.toStdString();
        }
        Key(Qt::Key_Tab);
        platform::Control* start = Holder();
        ASSERT_TRUE(start);
        const std::vector<platform::Control*> round = Walk(start, false);
        // Each stop once, the window's own controls last: the name, then the strip.
        std::set<platform::Control*> reached(round.begin(), round.end());
        EXPECT_EQ(reached.size(), round.size()) << "a stop reached twice in one round";
        ASSERT_GE(round.size(), 2u);
        EXPECT_EQ(round[round.size() - 2], &form->TextFile);
        EXPECT_EQ(round.back(), &form->TS1);
        std::set<platform::Control*> want = usable;
        want.insert(&form->TextFile);
        want.insert(&form->TS1);
        EXPECT_EQ(reached, want);
        for (size_t i = 1; i + 2 < round.size(); ++i)
            EXPECT_LT(FieldOrder(round[i - 1]), FieldOrder(round[i])) << "in the order Enter follows";
        // Backwards: the same round reversed.
        const std::vector<platform::Control*> back = Walk(start, true);
        std::vector<platform::Control*> reversed{start};
        reversed.insert(reversed.end(), round.rbegin(), round.rend() - 1);
        EXPECT_EQ(back, reversed);
        // The keys typed on the strip rename nothing.
        form->TS1.SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(Holder(), &form->TS1);
        Type(QStringLiteral("х"));
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_EQ(Documents(), QStringList{name_ + QStringLiteral(".qdx")});
    }
}

// A round of Tab (Shift+Tab) from the section strip that holds the focus: each stop of the section's tab once,
// in the order Enter follows, every one shown, and the window's own controls.
class TabRingOfSection : public TabRing {
protected:
    void ExpectOneWholeRound(const QString& section, bool back) {
        ASSERT_EQ(Holder(), &form->TS1);
        const std::vector<platform::Control*> round = Walk(&form->TS1, back);
        const std::set<platform::Control*> reached(round.begin(), round.end());
        EXPECT_EQ(reached.size(), round.size()) << "a stop reached twice in one round";
        // The stops are what the user can work on anywhere in the tab, and the window's own controls.
        std::set<platform::Control*> want = UsableControls(section);
        want.insert(&form->TextFile);
        want.insert(&form->TS1);
        EXPECT_EQ(reached, want);
        std::vector<int> order;
        for (const platform::Control* c : round)
            if (FieldOrder(c) >= 0) order.push_back(FieldOrder(c));
        if (back) std::reverse(order.begin(), order.end());
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "in the order Enter follows";
    }
};

// A section declined at «Добавить раздел сейчас?» is laid out as not added as far as it is in view; the very
// first round of the keys after the question, with the rest of the tab never scrolled to yet, passes the
// fields that take no input and shows every stop it reaches. Which field first comes into view on its own
// depends on the window's height: two heights.
struct DeclinedCase {
    const char* section;
    bool back; // Shift+Tab
    int height;
};
void PrintTo(const DeclinedCase& c, std::ostream* out) {
    *out << c.section << (c.back ? ", Shift+Tab, " : ", Tab, ") << c.height << " pixels high";
}

class TabRingAfterDecline : public TabRingOfSection, public ::testing::WithParamInterface<DeclinedCase> {};

TEST_P(TabRingAfterDecline, TheFirstRoundReachesEachStopOnceAndShowsIt) {
    const QString section = QString::fromUtf8(GetParam().section);
    form->View()->resize(1100, GetParam().height);
    QApplication::processEvents();
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Добавить раздел сейчас?"));
    ClickTab(section);
    prompts->VerifyAllAnswered();
    ExpectOneWholeRound(section, GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(Sections, TabRingAfterDecline,
                         ::testing::Values(DeclinedCase{"Юрлицо", false, 600}, DeclinedCase{"Юрлицо", false, 820},
                                           DeclinedCase{"Юрлицо", true, 820}, DeclinedCase{"ОрганВласти", false, 600},
                                           DeclinedCase{"ОрганВласти", false, 820},
                                           DeclinedCase{"ОрганВласти", true, 820}));

// A section added after a round of it as declined: the rows that were out of view when it was added take input
// again, and Tab reaches each of them.
TEST_F(TabRingOfSection, TabReachesEveryFieldOfASectionAddedAfterARoundOfItDeclined) {
    const QString section = QStringLiteral("Юрлицо");
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Добавить раздел сейчас?"));
    ClickTab(section);
    prompts->VerifyAllAnswered();
    Walk(&form->TS1, false);
    PressButton(QStringLiteral("Добавить раздел"));
    form->TS1.SetFocus();
    QApplication::processEvents();
    ExpectOneWholeRound(section, false);
}

// The applicant's address has no text box to type into: its button "Заполнить" is the stop after the
// field before it, and Space presses it.
TEST_F(TabRing, TheAddressIsReachedAtItsButtonAndSpacePressesIt) {
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ClickTab(QStringLiteral("Физлицо"));
    prompts->VerifyAllAnswered();
    const int address = НомерЗакладки(QStringLiteral("ИДАдресФЛXML"));
    platform::Control* button = form->Элемент(address, 3);
    ASSERT_TRUE(button);
    int pressed = 0;
    auto click = form->Cmd[1].Click;
    form->Cmd[1].Click = [&](int index) {
        if (index == address) ++pressed;
    };
    Key(Qt::Key_Tab);
    ASSERT_EQ(Holder(), form->Элемент(НомерЗакладки(QStringLiteral("ИДФамилия")), 0));
    for (int i = 0; i < 60 && Holder() != button; ++i) Key(Qt::Key_Tab);
    ASSERT_EQ(Holder(), button);
    EXPECT_EQ(Focused(), button->View());
    Key(Qt::Key_Space);
    EXPECT_EQ(pressed, 1);
    form->Cmd[1].Click = click;
    // Shift+Tab from the button: the field before the address.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Holder(), form->Элемент(НомерЗакладки(QStringLiteral("ИДДокументПодраздел")), 0));
}

// On the strip the arrow keys choose the neighbouring tab and keep the focus; Shift+Tab from the tab's
// first field reaches the strip.
TEST_F(TabRing, ShiftTabFromTheFirstFieldReachesTheStripWhoseArrowsChooseTabs) {
    ClickTab(QStringLiteral("Титульный"));
    Key(Qt::Key_Tab);
    platform::Control* first = Holder();
    ASSERT_TRUE(first && form->ЭлементНомер(first) >= 0);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Holder(), &form->TS1);
    ASSERT_EQ(Focused(), Bar());
    Key(Qt::Key_Right);
    EXPECT_EQ(form->TS1.SelectedItem()->Tag, QStringLiteral("Настройки"));
    EXPECT_EQ(Holder(), &form->TS1);
    Type(QStringLiteral("abc"));
    EXPECT_EQ(form->TextFile.Text(), name_);
    Key(Qt::Key_Left);
    EXPECT_EQ(form->TS1.SelectedItem()->Tag, QStringLiteral("Титульный"));
    EXPECT_EQ(Holder(), &form->TS1);
}

// A control draws a mark while it holds the focus: its image with the focus differs from its image without.
TEST_F(TabRing, ACheckBoxAMultiLineBoxAButtonAndTheStripShowTheFocus) {
    struct Case {
        const char* section;
        const char* field; // nullptr: the section strip
        int part;
        bool frameOnly; // only the outermost pixels count: the caret inside a text is no mark
    };
    const Case cases[] = {
        {"Настройки", "МППечататьПрочерки", 0, false},
        {"Титульный", "ТЛОтметки", 0, true},
        {"Титульный", "ШБТитульный", 3, false},
        {"Титульный", nullptr, 0, false},
    };
    auto picture = [](QWidget* w, bool frameOnly) {
        QImage image = w->grab().toImage();
        if (frameOnly) {
            for (int y = 1; y + 1 < image.height(); ++y)
                for (int x = 1; x + 1 < image.width(); ++x) image.setPixel(x, y, 0);
        }
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field ? c.field : "the strip");
        ASSERT_TRUE(ShowOnTab(QString::fromUtf8(c.section)));
        platform::Control* control = &form->TS1;
        QWidget* view = Bar();
        if (c.field) {
            const int id = НомерЗакладки(QString::fromUtf8(c.field));
            control = form->Элемент(id, c.part);
            ASSERT_TRUE(control);
            while (!control->Visible() && form->VS1.Value() < form->VS1.Max())
                form->VS1.SetValue(form->VS1.Value() + 1);
            view = control->View();
        }
        ASSERT_TRUE(view && view->isVisible());
        form->View()->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(view->hasFocus());
        const QImage without = picture(view, c.frameOnly);
        ASSERT_TRUE(control->SetFocus());
        QApplication::processEvents();
        ASSERT_TRUE(view->hasFocus());
        EXPECT_NE(picture(view, c.frameOnly), without);
    }
}

// A click on a tab leaves the focus on the strip, so that "Копировать из другой вкладки..." copies every
// field of the instance from the one picked, in a picker wide enough for its caption.
TEST_F(TabRing, ACopyAfterAClickOnATabCopiesAllFields) {
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ClickTab(QStringLiteral("Физлицо"));
    prompts->VerifyAllAnswered();
    const int place = НомерЗакладки(QStringLiteral("ИДМестоРождения"));
    const int phone = НомерЗакладки(QStringLiteral("ИДТелефон"));
    form->Элемент(place, 0)->SetText(QStringLiteral("Тверь"));
    form->Элемент(phone, 0)->SetText(QStringLiteral("123"));
    PressButton(QStringLiteral("Добавить раздел"));
    ASSERT_EQ(form->TS1.SelectedItem()->Caption(), QStringLiteral("Физлицо (2)"));
    // The first instance's tab, then the second's, chosen with the mouse.
    for (const QString& caption : {QStringLiteral("Физлицо"), QStringLiteral("Физлицо (2)")}) {
        QTabBar* bar = Bar();
        ASSERT_TRUE(bar);
        QApplication::processEvents();
        int index = -1;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) index = i;
        ASSERT_GE(index, 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(form->TS1.SelectedItem()->Caption(), caption);
        ASSERT_EQ(Holder(), &form->TS1) << caption.toStdString();
    }
    QString caption;
    int width = 0;
    struct ShowerBack {
        ~ShowerBack() { dialogs::SetModalShower(nullptr); }
    } back;
    dialogs::SetModalShower([&](platform::Form& window) {
        auto& picker = dynamic_cast<dialogs::frmInput&>(window);
        caption = picker.Caption();
        width = platform::TwipsToPixelsX(picker.Width());
        picker.bPrint_Click();
    });
    PressButton(QStringLiteral("Копировать из другой вкладки"));
    EXPECT_EQ(caption, QStringLiteral("Копировать все поля из раздела..."));
    QFont title = QApplication::font();
    title.setBold(true);
    EXPECT_GT(width, QFontMetrics(title).horizontalAdvance(caption) + 100) << "room for the whole caption";
    EXPECT_EQ(form->Элемент(1000 + place, 0)->Text(), QStringLiteral("Тверь"));
    EXPECT_EQ(form->Элемент(1000 + phone, 0)->Text(), QStringLiteral("123"));
}

} // namespace
