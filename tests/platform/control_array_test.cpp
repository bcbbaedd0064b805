#include "gui_fixture.h"

#include "controls/control_array.h"
#include "controls/fields/frame.h"
#include "controls/fields/label.h"
#include "controls/fields/textbox.h"

#include <malloc.h>

using namespace platform;

namespace {

class ControlArrayTest : public GuiTest {};

TEST_F(ControlArrayTest, LoadCopiesTheTemplateAndStartsHidden) {
    Form form;
    Frame frame("Frame1");
    frame.SetContainer(&form);
    ControlArray<TextBox> text("TextM1", true);
    TextBox& tmpl = text.Template();
    tmpl.SetContainer(&frame);
    tmpl.Move(100, 200, 3000, 600);
    tmpl.Tag = "t";
    tmpl.SetToolTipText("tip");
    tmpl.SetBackColor(0xC0FFFF);
    tmpl.SetFontBold(true);
    tmpl.SetScrollBars(2);
    tmpl.SetMaxLength(10);

    TextBox* e = text.Load(7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name, "TextM1");
    EXPECT_EQ(e->Index, 7);
    EXPECT_TRUE(e->MultiLine());
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(e->Container(), &frame);
    EXPECT_EQ(e->Left(), 100);
    EXPECT_EQ(e->Top(), 200);
    EXPECT_EQ(e->Width(), 3000);
    EXPECT_EQ(e->Height(), 600);
    EXPECT_EQ(e->Tag, "t");
    EXPECT_EQ(e->ToolTipText(), "tip");
    EXPECT_EQ(e->BackColor(), 0xC0FFFF);
    EXPECT_TRUE(e->FontBold());
    EXPECT_EQ(e->ScrollBars(), 2);
    EXPECT_EQ(e->MaxLength(), 10);
    EXPECT_FALSE(tmpl.Visible());
}

TEST_F(ControlArrayTest, LoadUnloadExistsAndBounds) {
    ControlArray<TextBox> text("Text1");
    EXPECT_TRUE(text.exists(0));
    EXPECT_FALSE(text.exists(3));
    EXPECT_EQ(text(3), nullptr);
    EXPECT_THROW(text[3], std::out_of_range);
    ASSERT_NE(text.Load(3), nullptr);
    EXPECT_EQ(text.Load(3), nullptr); // already loaded
    EXPECT_EQ(text.Load(-1), nullptr);
    ASSERT_NE(text.Load(12), nullptr);
    EXPECT_EQ(text.LBound(), 0);
    EXPECT_EQ(text.UBound(), 12);
    EXPECT_EQ(text.Count(), 3);
    std::vector<int> seen;
    for (TextBox& t : text) seen.push_back(t.Index);
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 12}));
    EXPECT_FALSE(text.Unload(0));
    EXPECT_TRUE(text.Unload(12));
    EXPECT_FALSE(text.Unload(12));
    EXPECT_FALSE(text.exists(12));
    EXPECT_EQ(text.UBound(), 3);
    EXPECT_NE(text.Load(12), nullptr); // an unloaded index can be loaded again
}

TEST_F(ControlArrayTest, EventsReachTheArrayWithTheIndex) {
    Form form;
    form.KeyPreview = true;
    ControlArray<TextBox> text("Text1");
    text.Template().SetContainer(&form);
    std::vector<int> changed;
    std::vector<std::pair<int, int>> keys;
    text.Change = [&](int index) { changed.push_back(index); };
    text.KeyDown = [&](int index, int& code, int&) {
        keys.emplace_back(index, code);
        if (code == vbKeyInsert) code = 0;
    };
    text.Load(5)->SetText("a");
    text.Template().SetText("b");
    EXPECT_EQ(changed, (std::vector<int>{5, 0}));
    EXPECT_EQ(text(5)->RaiseKeyDown(vbKeyInsert, 0), 0);
    EXPECT_EQ(text(5)->RaiseKeyDown(vbKeyReturn, 0), vbKeyReturn);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{5, vbKeyInsert}, {5, vbKeyReturn}}));
}

TEST_F(ControlArrayTest, AnElementMayUnloadItselfInsideItsOwnEvent) {
    ControlArray<TextBox> text("Text1");
    text.Load(2);
    text.Change = [&](int index) { text.Unload(index); };
    text(2)->SetText("gone");
    EXPECT_FALSE(text.exists(2));
    QCoreApplication::processEvents();
}

TEST_F(ControlArrayTest, ThirtyThousandIndicesCostOnlyTheElementsLoaded) {
    Form form;
    ControlArray<TextBox> text("Text1");
    text.Template().SetContainer(&form);
    form.Show();
    for (int i = 1; i < 30000; i += 1000) text.Load(i);
    text.Load(29999);
    EXPECT_EQ(text.Count(), 32);
    EXPECT_EQ(text.UBound(), 29999);
    // Hidden elements have no views.
    int views = 0;
    for (TextBox& t : text) views += t.HasView() ? 1 : 0;
    EXPECT_EQ(views, 0);
    text.UnloadAll();
    EXPECT_EQ(text.Count(), 1);
    form.Unload();
}

// Elements are found and listed in the order of their indices, whether they lie near each other, far apart
// or far beyond the indices a window uses; an index that goes and comes back is an element again.
TEST_F(ControlArrayTest, ElementsNearAndFarAreFoundAndListedInOrder) {
    ControlArray<Label> labels("Label1");
    for (int i : {70000, 5, 200000, 64, 63, 1 << 30}) ASSERT_NE(labels.Load(i), nullptr) << i;
    EXPECT_EQ(labels.Load(64), nullptr);
    EXPECT_TRUE(labels.Unload(64));
    EXPECT_FALSE(labels.Unload(64));
    EXPECT_TRUE(labels.Unload(63)); // its block is empty now
    EXPECT_EQ(labels(63), nullptr);
    EXPECT_EQ(labels.at(-3), nullptr);
    EXPECT_EQ(labels.Indices(), (std::vector<int>{0, 5, 70000, 200000, 1 << 30}));
    std::vector<int> seen;
    for (Label& l : labels) seen.push_back(l.Index);
    EXPECT_EQ(seen, labels.Indices());
    EXPECT_EQ(labels.Count(), 5);
    EXPECT_EQ(labels.LBound(), 0);
    EXPECT_EQ(labels.UBound(), 1 << 30);
    labels.Unload(1 << 30);
    labels.Unload(200000);
    labels.Unload(70000);
    EXPECT_EQ(labels.UBound(), 5);
    ASSERT_NE(labels.Load(63), nullptr);
    EXPECT_EQ(labels(63)->Index, 63);
    labels.UnloadAll();
    EXPECT_EQ(labels.Indices(), std::vector<int>{0});
    EXPECT_EQ(labels.UBound(), 0);
    QCoreApplication::processEvents();
}

// The memory the window keeps to list its controls (its tab order, a frame's children) shrinks again when
// most of them are unloaded: deleting a large part of a document gives back what listing it took.
TEST_F(ControlArrayTest, UnloadingMostElementsGivesBackTheirListsMemory) {
    Form form;
    Frame frame("Frame1");
    frame.SetContainer(&form);
    ControlArray<Label> labels("Label1");
    labels.Template().SetContainer(&frame);
    ControlArray<TextBox> text("Text1");
    text.Template().SetContainer(&frame);
    auto heapInUse = [] {
        QCoreApplication::processEvents(); // unloaded elements are deleted when the event loop turns
        const struct mallinfo2 heap = mallinfo2();
        return static_cast<long long>(heap.uordblks + heap.hblkhd); // mapped blocks too
    };
    // Grown once before the measure, so that what the test itself keeps is counted in both figures.
    for (int i = 1; i <= 10; ++i) labels.Load(i), text.Load(i);
    (void)frame.Children();
    const long long before = heapInUse();
    for (int i = 11; i <= 40000; ++i) labels.Load(i), text.Load(i);
    for (int i = 40000; i > 10; --i) labels.Unload(i), text.Unload(i);
    (void)frame.Children();
    EXPECT_EQ(text(5)->TabIndex() - labels(5)->TabIndex(), 1);
    EXPECT_LT(heapInUse() - before, 64 * 1024);
    EXPECT_EQ(frame.Children().size(), 22u);
}

} // namespace
