// The page of the main window scrolled away from the field the user types in, with the wheel over the
// labels or by dragging the page's scroll bar: the field keeps the focus wherever the page goes and is not
// left (its leaving routine does not run); a key typed while it is out of view goes into it and brings it
// back into view; Tab goes on from it. The same for a table cell's editor.
#include "editor/form1_user_edits_fixture.h"
#include "support/wheel.h"

#include <QScrollBar>
#include <functional>

using namespace editor;

namespace {

// How the user moves the page: the wheel over the labels or the scroll bar's thumb dragged.
enum class Way { Wheel, Drag };

class ScrollFocus : public testsupport::UserEditsTest, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Физлицо")));
        prompts->VerifyAllAnswered();
    }
    QWidget* Area() const { return form->Frame1.View(); }
    // Moves the page by `notches` rows (down when positive) the way the test is about.
    void MovePage(int notches) {
        if (GetParam() == Way::Wheel) {
            for (int i = 0; i < std::abs(notches); ++i) {
                // Over the label column, halfway down the area: whatever label stands there now.
                const QPoint at(Area()->width() / 4, Area()->height() / 2);
                QWidget* label = Area()->childAt(at);
                testsupport::TurnWheel(label ? label : Area(), notches > 0 ? -120 : 120);
            }
            return;
        }
        auto* bar = qobject_cast<QScrollBar*>(form->VS1.View());
        ASSERT_TRUE(bar && bar->isVisible());
        // The thumb taken, moved row by row and let go.
        bar->setSliderDown(true);
        const int target = std::clamp(bar->value() + notches, bar->minimum(), bar->maximum());
        while (bar->value() != target) {
            bar->setValue(bar->value() + (target > bar->value() ? 1 : -1));
            QApplication::processEvents();
        }
        bar->setSliderDown(false);
        QApplication::processEvents();
    }
    // The rectangle of a widget in the window's coordinates.
    QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(form->View(), QPoint()), w->size()); }
    // A widget is in view: shown and lying whole within the visible field area.
    bool InView(const QWidget* w) const { return w && w->isVisible() && InWindow(Area()).contains(InWindow(w)); }
    bool OutOfView(const QWidget* w) const {
        return !w || !w->isVisible() || !InWindow(Area()).intersects(InWindow(w));
    }
    // Clicks into the middle of a control.
    static void ClickInto(platform::Control& c) {
        ASSERT_TRUE(c.View() && c.View()->isVisible());
        QTest::mouseClick(c.View(), Qt::LeftButton, {}, c.View()->rect().center());
        QApplication::processEvents();
    }
};

// The steps: "a" into "Место рождения"; the page ten rows down, the field out of view, "q"; ten
// rows up, "b"; Tab and "z". The field reads "aqb" (a trailing blank typed first stays: the field was never
// left), each key brought it back into view with the focus, and Tab went on to the next field, "! Вид
// документа", where "z" landed.
TEST_P(ScrollFocus, TheFieldKeepsTheFocusAndAKeyBringsItBack) {
    struct Case {
        const char* first;
        const char* result;
    };
    for (const Case& c : {Case{"a", "aqb"}, Case{"a ", "a qb"}}) {
        SCOPED_TRACE(std::string("first typed \"") + c.first + "\"");
        auto* place = dynamic_cast<platform::TextBox*>(Field("ИДМестоРождения"));
        auto* next = Field("ИДДокументКод");
        auto* surname = Field("ИДФамилия");
        ASSERT_TRUE(place && next && surname);
        form->VS1.SetValue(0);
        Flags().Loading = true;
        place->SetText(QString());
        surname->SetText(QString());
        Flags().Loading = false;
        QApplication::processEvents();
        ClickInto(*place);
        ASSERT_EQ(form->ActiveControl(), place);
        Type(QString::fromUtf8(c.first));
        ASSERT_EQ(place->Text(), QString::fromUtf8(c.first));
        QWidget* view = place->View();

        MovePage(10);
        ASSERT_EQ(form->VS1.Value(), 10) << "the page moved ten rows";
        EXPECT_TRUE(OutOfView(place->View())) << "the field left the view";
        EXPECT_EQ(form->ActiveControl(), place);
        EXPECT_TRUE(place->View() && Focused() == place->View()) << "the field keeps the focus";
        Type(QStringLiteral("q"));
        EXPECT_EQ(place->Text(), QString::fromUtf8(c.first) + QStringLiteral("q"));
        EXPECT_TRUE(InView(place->View())) << "the key brought the field back into view";
        EXPECT_EQ(Focused(), place->View());
        EXPECT_EQ(place->View(), view) << "the field kept its view";

        MovePage(-10);
        EXPECT_EQ(form->VS1.Value(), 0);
        Type(QStringLiteral("b"));
        EXPECT_EQ(place->Text(), QString::fromUtf8(c.result));
        EXPECT_TRUE(InView(place->View()));

        Key(Qt::Key_Tab);
        EXPECT_EQ(form->ActiveControl(), next) << "Tab goes on from the field";
        Type(QStringLiteral("z"));
        EXPECT_FALSE(surname->Text().contains(QLatin1Char('z'))) << "nothing lands in the section's first field";
        EXPECT_EQ(place->Text(), QString::fromUtf8(c.result).trimmed()) << "left by Tab, the field is cleaned";
    }
}

// Shift+Tab from a field scrolled out of view goes on to the field before it, in view.
TEST_P(ScrollFocus, ShiftTabGoesOnFromTheFieldOutOfView) {
    auto* place = Field("ИДМестоРождения");
    auto* before = Field("ИДДатаРождения");
    ASSERT_TRUE(place && before);
    ClickInto(*place);
    ASSERT_EQ(form->ActiveControl(), place);
    MovePage(10);
    ASSERT_TRUE(OutOfView(place->View()));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form->ActiveControl(), before);
    EXPECT_TRUE(InView(before->View()));
}

// The field kept out of view goes from the window while the user is in it (its control unloaded): the window
// forgets it.
TEST_P(ScrollFocus, AFieldKeptOutOfViewIsForgottenWhenItGoes) {
    auto* place = Field("ИДМестоРождения");
    ASSERT_TRUE(place);
    ClickInto(*place);
    MovePage(10);
    ASSERT_TRUE(OutOfView(place->View()));
    ASSERT_EQ(form->KeptOutOfView(), place);
    bool unloaded = false;
    for (int k = 1; k <= 10 && !unloaded; ++k)
        for (auto* set : {&form->Text[k], &form->TextM[k]})
            if (!unloaded && set->at(place->Index) == place) unloaded = set->Unload(place->Index);
    ASSERT_TRUE(unloaded);
    EXPECT_EQ(form->KeptOutOfView(), nullptr);
    Type(QStringLiteral("q"));
}

// A cell's editor of "Изображения документа": text typed, the page moved until the table leaves the view
// downwards and then upwards; each key goes into the cell and brings the editor back over it, in view.
TEST_P(ScrollFocus, ACellEditorKeepsTheFocusAndAKeyBringsItBack) {
    platform::FlexGrid& g = GridOf("ИДДокументИзоТ");
    const int row = IdOf("ИДДокументИзоТ");
    const int first = Defs().FirstFieldRow[НомерРаздела(QStringLiteral("Физлицо"))];
    // A window low enough that the table, below the view at the top of the page, can leave it either way.
    form->View()->resize(1100, 600);
    QApplication::processEvents();
    // The table's row at the top of the area.
    form->VS1.SetValue(row - first);
    QApplication::processEvents();
    ASSERT_TRUE(g.View() && g.View()->isVisible());
    ClickCell(g, 1, 2);
    platform::Control* editor = form->ActiveControl();
    ASSERT_TRUE(editor && IsEditor(editor->Name) && editor->Visible());
    Type(QStringLiteral("a"));
    ASSERT_EQ(g.TextMatrix(1, 2), QStringLiteral("a"));
    struct Step {
        int notches;
        const char* key;
        const char* cell;
    };
    // Down: the table goes out at the top; up, from the top of the page: it stays below the view.
    for (const Step& s : {Step{10, "q", "aq"}, Step{-1000, "b", "aqb"}}) {
        SCOPED_TRACE(s.key);
        if (s.notches > 0) {
            MovePage(s.notches);
        } else {
            MovePage(-form->VS1.Value());
        }
        EXPECT_TRUE(OutOfView(g.View())) << "the table left the view";
        EXPECT_EQ(form->ActiveControl(), editor) << "the editor keeps the focus";
        EXPECT_TRUE(OutOfView(editor->View())) << "nothing of the editor shows outside the field area";
        Type(QString::fromUtf8(s.key));
        EXPECT_EQ(g.TextMatrix(1, 2), QString::fromUtf8(s.cell));
        EXPECT_EQ(form->ActiveControl(), editor);
        ASSERT_TRUE(InView(g.View())) << "the key brought the table back into view";
        EXPECT_TRUE(InWindow(g.View()).contains(InWindow(editor->View()))) << "the editor stands over its table";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ScrollFocus, ::testing::Values(Way::Wheel, Way::Drag),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return info.param == Way::Wheel ? std::string("Wheel") : std::string("Drag");
                         });

} // namespace
