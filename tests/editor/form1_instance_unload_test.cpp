// A deleted section instance gives its controls back: the elements of its fields, captions, hints and
// buttons are unloaded, the other instances keep theirs and their values, and adding goes on as before.
#include "support/form1_tabs_fixture.h"

#include "platform/app.h"
#include "controls/memory_trim.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace editor;

namespace {

class Form1InstanceUnload : public testsupport::Form1TabsTest {
protected:
    void SetUp() override {
        Form1TabsTest::SetUp();
        prompts->SetMsgBoxFallback(std::nullopt);
        Turn();
    }
    static void Turn() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int TabOf(const QString& caption) {
        for (int i = 1; i <= form().TS1.Count(); ++i)
            if (form().TS1.Item(i)->Caption() == caption) return i;
        return 0;
    }
    void Click(int tab) {
        form().TS1.ClickTab(tab);
        Turn();
    }
    void Add() {
        form().RunButtonCommand(QStringLiteral("RAdd"));
        Turn();
    }
    void Delete() {
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Удалить текущий раздел?"));
        form().RunButtonCommand(QStringLiteral("RDel"));
        Turn();
    }
    // The loaded controls (field, caption, hint, button) of an instance of a section.
    int ControlsOf(const QString& key, int instance) {
        return Form1TabsTest::ControlsOf(key, instance, [](platform::Control&) { return true; });
    }
};

TEST_F(Form1InstanceUnload, ADeletedInstanceHasNoControlsAndTheOthersKeepTheirValues) {
    Click(LastTab(parcels));
    Add(); // revives instance 1 on its own tab
    Add();
    Add();
    const int s = Section(parcels);
    ASSERT_TRUE(document::Instances().Present(3, s));
    const int row = FirstTextRow(parcels);
    ASSERT_GE(row, 0);
    form().Элемент(ElementIdOf(1, row), 0)->SetText(QStringLiteral("первый"));
    form().Элемент(ElementIdOf(3, row), 0)->SetText(QStringLiteral("третий"));
    const int perInstance = ControlsOf(parcels, 2);
    ASSERT_GT(perInstance, 0);
    EXPECT_EQ(ControlsOf(parcels, 3), perInstance);
    const int loaded = form().LoadedElements();

    Click(TabOf(QStringLiteral("Участки (2)")));
    Delete();
    EXPECT_FALSE(document::Instances().Present(2, s));
    EXPECT_EQ(ControlsOf(parcels, 2), 0);
    EXPECT_EQ(form().LoadedElements(), loaded - perInstance);
    EXPECT_EQ(ControlsOf(parcels, 1), perInstance);
    EXPECT_EQ(ControlsOf(parcels, 3), perInstance);
    EXPECT_EQ(form().Элемент(ElementIdOf(1, row), 0)->Text(), QStringLiteral("первый"));
    EXPECT_EQ(form().Элемент(ElementIdOf(3, row), 0)->Text(), QStringLiteral("третий"));

    // The next add makes instance 4 with controls of its own, shown on its tab.
    Add();
    EXPECT_EQ(form().TS1.SelectedItem()->Caption(), QStringLiteral("Участки (4)"));
    EXPECT_EQ(ControlsOf(parcels, 4), perInstance);
    platform::Control* added = form().Элемент(ElementIdOf(4, row), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text(), QString());
    // Instance 3, shown again, shows its value.
    Click(TabOf(QStringLiteral("Участки (3)")));
    platform::Control* third = form().Элемент(ElementIdOf(3, row), 0);
    EXPECT_EQ(third->Text(), QStringLiteral("третий"));
}

TEST_F(Form1InstanceUnload, AddingAndDeletingBackLeavesTheControlsOfTheStart) {
    for (const QString& key : {person, parcels}) {
        Click(LastTab(key));
        Add(); // revives instance 1 on its own tab
        const int loaded = form().LoadedElements();
        const int trims = platform::MemoryTrims();
        for (int i = 0; i < 12; ++i) Add();
        // Enough instances of the heavy section for their memory to be given back when they go.
        while (key == person && form().LoadedElements() - loaded <= platform::kUnloadedBeforeTrim) Add();
        EXPECT_GT(form().LoadedElements(), loaded) << key.toStdString();
        // Deletes from the section's last tab back to its bare first one.
        // The user does not wait for the memory to be given back: no click's turn returns it.
        while (form().TS1.Item(LastTab(key))->Caption() != key) {
            Click(LastTab(key));
            Delete();
            EXPECT_EQ(platform::MemoryTrims(), trims) << key.toStdString();
        }
        EXPECT_EQ(form().LoadedElements(), loaded) << key.toStdString();
        // Enough controls went for their memory to be given back once the user pauses.
        if (key == person) {
            EXPECT_TRUE(platform::MemoryReturnPending());
            QElapsedTimer idle;
            idle.start();
            while (platform::MemoryTrims() == trims && idle.elapsed() < 10 * platform::kIdleMsBeforeTrim) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            EXPECT_GT(platform::MemoryTrims(), trims);
            EXPECT_GE(idle.elapsed(), platform::kIdleMsBeforeTrim / 2);
            EXPECT_FALSE(platform::MemoryReturnPending());
        }
        // The last instance left is emptied, not unloaded: its tab stays and shows its fields.
        EXPECT_GT(ControlsOf(key, 1), 0) << key.toStdString();
        Click(LastTab(key));
        Delete();
        EXPECT_FALSE(document::Instances().Present(1, Section(key)));
        EXPECT_EQ(form().LoadedElements(), loaded) << key.toStdString();
        EXPECT_GT(LastTab(key), 0);
    }
}

} // namespace
