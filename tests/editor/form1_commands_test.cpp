// The commands of the main window: toolbar buttons, menu entries, shortcut keys and recent files.
#include "support/form1_fixture.h"

#include "platform/app.h"

using namespace editor;

namespace {

class Form1Commands : public testsupport::Form1Test {
protected:
    // Replaces each command routine with a lambda that records its name and arguments in calls, so
    // the tests can compare plain text. Boolean arguments appear as 0 and 1, as in
    // SaveCommand(0,1).
    void SetUp() override {
        Form1Test::SetUp();
        form().EnsureWindow();
        Routines& r = form().Routines;
        r.OpenCommand = [this] { calls << "OpenCommand"; };
        r.SaveCommand = [this](bool a, bool b) { calls << QStringLiteral("SaveCommand(%1,%2)").arg(a).arg(b); };
        r.SaveAsCommand = [this] { calls << "SaveAs"; };
        r.Открыть = [this](const QString& path, bool modified) {
            calls << QStringLiteral("Открыть(%1,%2)").arg(path).arg(modified);
        };
        r.XmlExport = [this](bool a, bool b) { calls << QStringLiteral("XmlExport(%1,%2)").arg(a).arg(b); };
        r.Sign = [this](int what) { calls << QStringLiteral("Sign(%1)").arg(what); };
        r.CheckSignature = [this] { calls << "CheckSignature"; };
        r.ZipArchive = [this] { calls << "Zip"; };
        r.PrintCurrentSection = [this] { calls << "PrintCurrentSection"; };
        r.PrintCurrentSectionWriter = [this] { calls << "PrintCurrentSectionWriter"; };
        r.PrintInWord = [this] { calls << "PrintInWord"; };
        r.FillInWriter = [this] { calls << "FillInWriter"; };
        r.JoinDocuments = [this](bool writer) { calls << QStringLiteral("Join(%1)").arg(writer); };
        r.Templates = [this] { calls << "Templates"; };
        r.CopySelection = [this] { calls << "Copy"; };
        r.Вставить = [this](bool flag) { calls << QStringLiteral("Вставить(%1)").arg(flag); };
        r.UndoEdit = [this] { calls << "Undo"; };
        r.InsertRows = [this] { calls << "InsertRows"; };
        r.DeleteRows = [this](bool block) {
            calls << QStringLiteral("DeleteRows(%1)").arg(block);
            // What DeleteRows gives back decides whether Delete stops at the window. With the
            // default true, the key is swallowed; with false, it reaches the grid.
            return deleteConcernsAGrid;
        };
        r.Расчет = [this] { calls << "Расчет"; };
        r.CopyFrom = [this](bool flag) { calls << QStringLiteral("CopyFrom(%1)").arg(flag); };
        r.ShowSymbolDialog = [this] { calls << "Symbol"; };
        r.OpenUserManual = [this] { calls << "Manual"; };
        r.OpenXmlEditor = [this] { calls << "XmlEditor"; };
        r.ShowSchemaBrowser = [this] { calls << "Schema"; };
        // Each test starts with an empty record.
        calls.clear();
    }
    using Routines = Form1Routines;

    // Runs a toolbar button's command by its key and returns the recorded calls joined by ";". An
    // empty string means the key ran no routine.
    QString Button(const QString& key) {
        calls.clear();
        form().RunButtonCommand(key);
        return calls.join(QStringLiteral(";"));
    }
    // Does the same as Button, but for a menu entry's key.
    QString Menu(const QString& key) {
        calls.clear();
        form().RunMenuCommand(key);
        return calls.join(QStringLiteral(";"));
    }
    // Presses a key with the focus on a control; gives back what reached the control (0: swallowed).
    int Press(platform::Control& focused, int code, int shift) {
        // The control gets the focus before the key is raised, so the window handles the key as
        // coming from that control. The record is cleared after the focus change, so only the
        // key's own effects are compared.
        focused.RaiseGotFocus();
        calls.clear();
        return focused.RaiseKeyDown(code, shift);
    }

    // Calls of the replaced routines, in order, as "Name(args)" text.
    QStringList calls;
    // The result every DeleteRows call returns. A test can set it to false between presses.
    bool deleteConcernsAGrid = true;
};

// Each key must run exactly the listed call. Keys with an empty call run nothing: "help" in lower
// case is not "Help", and an unknown key is ignored without error.
TEST_F(Form1Commands, ToolbarButtonsRunTheirCommands) {
    struct Case {
        const char* key;
        const char* call;
    };
    for (const Case& c : {Case{"Open", "OpenCommand"},
                          Case{"Save", "SaveCommand(0,1)"},
                          Case{"keyV", "XmlExport(1,1)"},
                          Case{"keyEDS1", "Sign(4)"},
                          Case{"keyZip", "Zip"},
                          Case{"Print", "PrintCurrentSection"},
                          Case{"Copy", "Copy"},
                          Case{"Paste", "Вставить(1)"},
                          Case{"Undo", "Undo"},
                          Case{"RowAdd", "InsertRows"},
                          Case{"RowDel", "DeleteRows(0)"},
                          Case{"Calculate", "Расчет"},
                          Case{"keyCopyFrom", "CopyFrom(0)"},
                          Case{"keySim", "Symbol"},
                          Case{"Help", "Manual"},
                          Case{"keyChange", ""},
                          Case{"keyMail", ""},
                          Case{"keyView", ""},
                          Case{"keyCopyXML", ""},
                          Case{"keyRed", ""},
                          Case{"keyPortal", ""},
                          Case{"help", ""},
                          Case{"Unknown", ""}})
        EXPECT_EQ(Button(QString::fromUtf8(c.key)), QString::fromUtf8(c.call)) << c.key;
}

// Several menu keys share one routine and differ only in its arguments. For example, all_InXML and
// keyVAll both give XmlExport(1,1), keyVSTD gives XmlExport(0,1) and keyVFD gives XmlExport(1,0).
// Sign takes 0, 1, 3 or 4 depending on the entry.
TEST_F(Form1Commands, MenuEntriesRunTheirCommands) {
    struct Case {
        const char* key;
        const char* call;
    };
    for (const Case& c : {Case{"Open", "OpenCommand"},
                          Case{"OpenEdit", "XmlEditor"},
                          Case{"keyXCD", "Schema"},
                          Case{"Save", "SaveCommand(0,1)"},
                          Case{"SaveAs", "SaveAs"},
                          Case{"all_InXML", "XmlExport(1,1)"},
                          Case{"keyVAll", "XmlExport(1,1)"},
                          Case{"keyVSTD", "XmlExport(0,1)"},
                          Case{"keyVFD", "XmlExport(1,0)"},
                          Case{"keyEDSMP", "Sign(1)"},
                          Case{"keyEDSApp", "Sign(3)"},
                          Case{"keyEDSAll", "Sign(4)"},
                          Case{"keyEDS", "Sign(0)"},
                          Case{"keyEDSF", "Sign(0)"},
                          Case{"keyREDS", "CheckSignature"},
                          Case{"keyZip", "Zip"},
                          Case{"PrintOne", "PrintCurrentSection"},
                          Case{"PrintOneOO", "PrintCurrentSectionWriter"},
                          Case{"Print", "PrintInWord"},
                          Case{"PrintOO", "FillInWriter"},
                          Case{"wStick", "Join(0)"},
                          Case{"wStickOO", "Join(1)"},
                          Case{"keyOpenTmp", "Templates"},
                          Case{"keyCopy", "Copy"},
                          Case{"keyP", "Вставить(1)"},
                          Case{"keyEDSReq", ""},
                          Case{"ImpXML", ""},
                          Case{"zav_InXML", ""}})
        EXPECT_EQ(Menu(QString::fromUtf8(c.key)), QString::fromUtf8(c.call)) << c.key;
}

// shift is the key's modifier mask: 0 means none, 1 Shift, 2 Ctrl and 3 Ctrl+Shift. F5 and F9
// (F1+4, F1+8) are swallowed without a command, and Shift+F12 saves. Ctrl+Z, Ctrl+Shift+C, a plain
// C, Delete and Insert reach the text box untouched.
TEST_F(Form1Commands, ShortcutKeysAreHandledBeforeTheFocusedControl) {
    // A text field of the first tab that is used as the focused control.
    platform::TextBox* box = form().Text[1].at(3);
    ASSERT_NE(box, nullptr);
    struct Case {
        int shift, code;
        const char* call;
        bool swallowed;
    };
    const int F1 = platform::vbKeyF1;
    for (const Case& c :
         {Case{0, F1, "Manual", true}, Case{0, F1 + 4, "", true}, Case{0, F1 + 8, "", true}, Case{2, 'C', "Copy", true},
          Case{2, platform::vbKeyInsert, "Copy", true}, Case{2, 'V', "Вставить(0)", true},
          Case{2, 'P', "PrintCurrentSection", true}, Case{2, 'O', "OpenCommand", true},
          Case{2, 'S', "SaveCommand(0,1)", true}, Case{1, platform::vbKeyInsert, "Вставить(1)", true},
          Case{1, F1 + 11, "SaveCommand(0,1)", true}, Case{2, 'Z', "", false}, Case{3, 'C', "", false},
          Case{0, 'C', "", false}, Case{0, platform::vbKeyDelete, "", false},
          Case{0, platform::vbKeyInsert, "", false}}) {
        // The value left for the control; 0 means the window swallowed the key.
        const int left = Press(*box, c.code, c.shift);
        EXPECT_EQ(calls.join(QStringLiteral(";")), QString::fromUtf8(c.call)) << c.shift << " " << c.code;
        EXPECT_EQ(left == 0, c.swallowed) << c.shift << " " << c.code;
    }
}

// In a grid, Delete runs DeleteRows(1). The key is swallowed only when the routine reports that
// the deletion concerned a grid; otherwise the grid receives vbKeyDelete itself.
TEST_F(Form1Commands, DeleteAndInsertInAGridRunTheRowCommands) {
    platform::FlexGrid* grid = form().FG[1].at(2);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Press(*grid, platform::vbKeyDelete, 0), 0);
    EXPECT_EQ(calls, QStringList{QStringLiteral("DeleteRows(1)")});
    // From here on, DeleteRows answers false, so the next Delete passes through to the grid.
    deleteConcernsAGrid = false;
    EXPECT_EQ(Press(*grid, platform::vbKeyDelete, 0), platform::vbKeyDelete);
    // Insert pressed in the cell editor runs InsertRows and is swallowed.
    EXPECT_EQ(Press(form().txtEdit, platform::vbKeyInsert, 0), 0);
    EXPECT_EQ(calls, QStringList{QStringLiteral("InsertRows")});
}

// Ctrl+N replaces the document's title text "Другой" with "Реестр 1". Once it returns, both
// Loading and NoSave are false.
TEST_F(Form1Commands, NewMakesANewDocumentWithLoadingSet) {
    form().TextFile.SetText(QStringLiteral("Другой"));
    Flags().NoSave = false;
    platform::TextBox* box = form().Text[1].at(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Press(*box, 'N', platform::vbCtrlMask), 0);
    EXPECT_EQ(form().TextFile.Text(), QStringLiteral("Реестр 1"));
    EXPECT_FALSE(Flags().Loading);
    EXPECT_FALSE(Flags().NoSave);
}

// Ctrl+N pressed from tab 2 with the scroll bar at 2 goes back to the first tab under the key
// "Титульный". It scrolls to 0, sets the frame caption, shows field 3 and hides the field at
// FirstFieldRow[1].
TEST_F(Form1Commands, NewFromAnotherScrolledTabShowsTheFirstTabFromTheTop) {
    SelectTab(2);
    form().VS1.SetValue(2);
    platform::TextBox* box = form().Text[1].at(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Press(*box, 'N', platform::vbCtrlMask), 0);
    EXPECT_EQ(form().TS1.SelectedItem(), form().TS1.Item(1));
    EXPECT_EQ(Layout().CurrentTabKey, QStringLiteral("Титульный"));
    EXPECT_EQ(form().VS1.Value(), 0);
    EXPECT_EQ(form().Frame1.Caption(), QStringLiteral("Титульный лист"));
    ASSERT_NE(form().Элемент(3, 0), nullptr);
    EXPECT_TRUE(form().Элемент(3, 0)->Visible());
    EXPECT_FALSE(form().Элемент(Defs().FirstFieldRow[1], 0)->Visible());
}

// The button's value decides the panel: 1 shows Frm2 and shortens TS1 by Frm2's height, placing
// Frm2 80 below TS1's new bottom; 0 hides it and restores the height. For example, with TS1 at
// 5000 and Frm2 at 1000, TS1 becomes 4000 and Frm2's top is TS1.Top + 4080.
TEST_F(Form1Commands, InformationPanelFollowsItsButton) {
    platform::ToolbarButton* pod = form().Toolbar1.Buttons().Item(QStringLiteral("keyPod"));
    ASSERT_NE(pod, nullptr);
    const int fullHeight = form().TS1.Height();
    pod->SetValue(1);
    form().RunButtonCommand(QStringLiteral("keyPod"));
    EXPECT_TRUE(form().Frm2.Visible());
    EXPECT_EQ(form().TS1.Height(), fullHeight - form().Frm2.Height());
    EXPECT_EQ(form().Frm2.Top(), form().TS1.Top() + form().TS1.Height() + 80);
    pod->SetValue(0);
    form().RunButtonCommand(QStringLiteral("keyPod"));
    EXPECT_FALSE(form().Frm2.Visible());
    EXPECT_EQ(form().TS1.Height(), fullHeight);
}

// RecentFilePath trims the text and adds ".qdx" when the name has none. An existing extension in
// any letter case is kept as written. A bare name is placed under Home()/Реестры ЗЛТ/, and blank
// text gives an empty path.
TEST_F(Form1Commands, RecentFilePathOfAMenuEntry) {
    const QString registers = Home() + QStringLiteral("/Реестры ЗЛТ/");
    struct Case {
        const char* text;
        QString path;
    };
    for (const Case& c : {Case{"/home/u/Реестр 5", "/home/u/Реестр 5.qdx"},
                          Case{"Реестр 7", registers + QStringLiteral("Реестр 7.qdx")},
                          Case{"  /home/u/Реестр 5.QdX ", "/home/u/Реестр 5.QdX"}, Case{"   ", ""}})
        EXPECT_EQ(Form1::RecentFilePath(QString::fromUtf8(c.text)), c.path) << c.text;
}

// Entries 1 to 14, including the separator added at 14, open no file. Entry 15, a recent file,
// calls Открыть with its path and modified false.
TEST_F(Form1Commands, OnlyRecentFileEntriesOpenAFile) {
    platform::ButtonMenus& open = form().Toolbar1.Buttons().Item(QStringLiteral("Open"))->ButtonMenus();
    form().AddOpenMenuEntry(14, QStringLiteral("-"));
    form().AddOpenMenuEntry(15, QStringLiteral("/a/Реестр 3.qdx"));
    calls.clear();
    for (int i = 1; i <= 14; ++i) form().Toolbar1_ButtonMenuClick(*open.Item(i));
    EXPECT_FALSE(calls.join(";").contains(QStringLiteral("Открыть"))) << calls.join(";").toStdString();
    calls.clear();
    form().Toolbar1_ButtonMenuClick(*open.Item(15));
    EXPECT_EQ(calls, QStringList{QStringLiteral("Открыть(/a/Реестр 3.qdx,0)")});
}

// With NoSave set, opening a recent file asks first. Cancel stops the opening, and No opens the
// file without saving. Each click shows one prompt, two in all.
TEST_F(Form1Commands, ARecentFileAsksToSaveAModifiedDocumentFirst) {
    platform::ButtonMenus& open = form().Toolbar1.Buttons().Item(QStringLiteral("Open"))->ButtonMenus();
    form().AddOpenMenuEntry(14, QStringLiteral("-"));
    form().AddOpenMenuEntry(15, QStringLiteral("/a/Реестр 3.qdx"));
    Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Сохранить изменения?"));
    calls.clear();
    form().Toolbar1_ButtonMenuClick(*open.Item(15));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(";").toStdString();
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Сохранить изменения?"));
    form().Toolbar1_ButtonMenuClick(*open.Item(15));
    EXPECT_EQ(calls, QStringList{QStringLiteral("Открыть(/a/Реестр 3.qdx,0)")});
    EXPECT_EQ(prompts->Shown().size(), 2u);
}

// With the copy and paste routines set to null, Ctrl+C, Ctrl+Insert, Ctrl+V and Shift+Insert are
// not swallowed: each press returns its own key code to the field.
TEST_F(Form1Commands, ClipboardKeysReachTheFieldWhileTheirCommandsAreMissing) {
    form().Routines.CopySelection = nullptr;
    form().Routines.Вставить = nullptr;
    platform::TextBox* box = form().Text[1].at(3);
    ASSERT_NE(box, nullptr);
    struct Case {
        int shift, code;
    };
    for (const Case& c : {Case{platform::vbCtrlMask, 'C'}, Case{platform::vbCtrlMask, platform::vbKeyInsert},
                          Case{platform::vbCtrlMask, 'V'}, Case{platform::vbShiftMask, platform::vbKeyInsert}})
        EXPECT_EQ(Press(*box, c.code, c.shift), c.code) << c.shift << " " << c.code;
    // The other keys of the window are its own whether their commands are there or not.
    form().Routines.PrintCurrentSection = nullptr;
    EXPECT_EQ(Press(*box, 'P', platform::vbCtrlMask), 0);
}

} // namespace

// Every visible, non-separator toolbar button must have a button handler. Every visible entry of
// each drop-down menu must have a menu handler. Each missing key is collected as "button" or
// "button/entry" and reported all at once.
TEST_F(Form1Commands, EveryShownButtonAndMenuEntryHasAHandlerInItsRow) {
    const platform::Buttons& buttons = form().Toolbar1.Buttons();
    ASSERT_GT(buttons.Count(), 0);
    ASSERT_FALSE(buttons.Item(QStringLiteral("keyChange"))->Visible()); // the window's load hid what has no work
    QStringList missing;
    // Buttons and menu entries are indexed from 1 to Count.
    for (int i = 1; i <= buttons.Count(); ++i) {
        const platform::ToolbarButton* b = buttons.Item(i);
        if (b->Style() == platform::tbrSeparator) continue;
        if (b->Visible() && !Form1::HasButtonCommand(b->Key())) missing << b->Key();
        // A button's menu is shown only by a drop-down button; its entries are checked even while the
        // button waits for its routine (signing).
        if (b->Style() != platform::tbrDropdown) continue;
        const platform::ButtonMenus& entries = b->ButtonMenus();
        // The "Open" menu's recent files after its own entries open through their text.
        const int own = b->Key() == QStringLiteral("Open") ? form().OpenMenuBaseCount : entries.Count();
        ASSERT_GT(own, 0) << b->Key().toStdString();
        // The loop is bounded by both own and Count, so a base count larger than the menu cannot
        // index past its end.
        for (int e = 1; e <= own && e <= entries.Count(); ++e) {
            const platform::ButtonMenu* entry = entries.Item(e);
            // Hidden entries and "-" separators need no handler.
            if (!entry->Visible() || entry->Text() == QStringLiteral("-")) continue;
            if (!Form1::HasMenuCommand(entry->Key())) missing << b->Key() + "/" + entry->Key();
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // A key without work has no handler, so the check can fail.
    EXPECT_FALSE(Form1::HasButtonCommand(QStringLiteral("keyChange")));
    EXPECT_FALSE(Form1::HasMenuCommand(QStringLiteral("ImpToch")));
}
