// The main window's load, first activation, resize and close.
#include "support/form1_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QWidget>

using namespace editor;

namespace {

// The fixture's helpers store and read settings under the program's own name, and look up toolbar
// buttons and their drop-down entries by key or position, so each test can give its setup as
// stored values and its checks as control states.
class Form1Load : public testsupport::Form1Test {
protected:
    // Settings are kept per program name, so values stored here are in the same store the window
    // reads on load and writes on unload.
    QString AppName() const { return platform::ProgramName(); }
    void Store(const QString& section, const QString& key, const QString& value) {
        // An ASSERT inside a void helper returns only from the helper, but a failed save still
        // marks the calling test failed.
        ASSERT_TRUE(platform::SaveSetting(AppName(), section, key, value));
    }
    QString Stored(const QString& section, const QString& key) {
        return platform::GetSetting(AppName(), section, key, QStringLiteral("<none>"));
    }
    // Routines and stored values that a test needs must be set before this call, since the window
    // reads them while it is built.
    void Load() { form().EnsureWindow(); }
    // ToolbarStateAfterLoad checks the result against nullptr before using it; the other callers
    // use it directly.
    platform::ToolbarButton* Button(const char* key) { return form().Toolbar1.Buttons().Item(QString::fromUtf8(key)); }
    // Menu positions start at 1, as the loops from 1 to Count show.
    platform::ButtonMenu* Entry(const char* button, int position) {
        return Button(button)->ButtonMenus().Item(position);
    }
};

TEST_F(Form1Load, FirstRunMakesTheFoldersAndANewDocument) {
    Load();
    // A first run with nothing stored must still leave each working folder present under Home.
    for (const QString& folder : Form1::WorkingFolders())
        EXPECT_TRUE(QDir(Home() + QStringLiteral("/") + folder).exists()) << folder.toStdString();
    EXPECT_TRUE(form().WindowLoaded);
    // Loading is cleared once the load ends, and NoSave stays false, so the new document counts as
    // unmodified; the close tests rely on this.
    EXPECT_FALSE(Flags().Loading);
    EXPECT_FALSE(Flags().NoSave);
    // The "User" values take their defaults.
    EXPECT_EQ(User().sOpenPath, Home() + QStringLiteral("/Реестры ЗЛТ"));
    EXPECT_EQ(User().sOpenRisPath, Home() + QStringLiteral("/Растры"));
    EXPECT_EQ(User().sTmpPath, Home() + QStringLiteral("/Шаблоны ЗЛТ"));
    EXPECT_EQ(User().sOpenXMLPath, Home() + QStringLiteral("/Экспорт"));
    EXPECT_EQ(User().sTxtLineW, QStringLiteral("0,5"));
    // One tab per section, the first one shown with its title over the fields.
    ASSERT_EQ(form().TS1.Count(), 7);
    EXPECT_EQ(form().TS1.Item(1)->Caption(), QStringLiteral("Титульный"));
    EXPECT_EQ(form().TS1.Item(7)->Tag, QStringLiteral("Документы"));
    EXPECT_EQ(form().TS1.SelectedItem(), form().TS1.Item(1));
    EXPECT_EQ(form().Frame1.Caption(), QStringLiteral("Титульный лист"));
    EXPECT_EQ(Layout().CurrentTabKey, QStringLiteral("Титульный"));
    // Row 3 stands on the first tab, so its control is shown, while the row found by НомерЗакладки
    // for "МПГУИД" is not.
    EXPECT_TRUE(form().Элемент(3, 0)->Visible());
    EXPECT_FALSE(form().Элемент(НомерЗакладки(QStringLiteral("МПГУИД")), 0)->Visible());
    // The document is named, and the status bar says how the command ended.
    EXPECT_EQ(form().TextFile.Text(), QStringLiteral("Реестр 1"));
    EXPECT_TRUE(form().Caption().startsWith(QStringLiteral("Реестр 1 - ")));
    EXPECT_EQ(form().SB1.Panels(1)->Text(), QStringLiteral("Новый файл успешно создан."));
}

TEST_F(Form1Load, ToolbarStateAfterLoad) {
    Load();
    struct Case {
        const char* key;
        bool visible;
    };
    for (const Case& c :
         {Case{"New", true},        Case{"Open", true},      Case{"Save", true},        Case{"keyV", true},
          Case{"keyZip", true},     Case{"Print", true},     Case{"Copy", true},        Case{"RAdd", true},
          Case{"RowDel", true},     Case{"Calculate", true}, Case{"keyCopyFrom", true}, Case{"keySim", true},
          Case{"Help", true},       Case{"keyView", false},  Case{"keyRed", false},     Case{"keyPod", false},
          Case{"keyChange", false}, Case{"keyMail", false},  Case{"keyCopyXML", false}, Case{"keyPortal", false},
          Case{"keyEDS1", true}}) {
        // ASSERT ends the test at the first missing key, so the next line never reads through a
        // null pointer.
        ASSERT_NE(Button(c.key), nullptr) << c.key;
        EXPECT_EQ(Button(c.key)->Visible(), c.visible) << c.key;
    }
    // The check-style button starts unpressed, with its value at 0.
    EXPECT_EQ(Button("keyPod")->Value(), 0);
    EXPECT_EQ(Button("keyPod")->Style(), platform::tbrCheck);
    EXPECT_EQ(Button("Open")->Style(), platform::tbrDropdown);
    EXPECT_EQ(Button("New")->ToolTipText(), QStringLiteral("Создать (Ctrl+N)"));
    // Menus.
    EXPECT_EQ(form().OpenMenuBaseCount, 13);
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(Entry("Open", i)->Visible(), i <= 3) << i;
    EXPECT_EQ(Entry("Open", 13)->Text(), QStringLiteral("Вставить растр из плана (проекта, карты)... "));
    EXPECT_FALSE(Entry("Save", 4)->Visible());
    EXPECT_TRUE(Entry("Save", 5)->Visible());
    EXPECT_EQ(Entry("Save", 5)->Key(), QStringLiteral("all_InXML"));
    EXPECT_FALSE(Entry("Print", 4)->Visible());
    EXPECT_FALSE(Entry("Print", 5)->Visible());
    EXPECT_EQ(Button("keyEDS1")->ButtonMenus().Item(QStringLiteral("keyEDSMP"))->Text(),
              QStringLiteral("Подписать электронный документ (XML)"));
    // The document name stands after the "Help" button.
    EXPECT_TRUE(form().FrameFile.Visible() && form().TextFile.Visible() && form().LabelFile.Visible());
    // The file frame sits one and a half Help widths past Help's left edge: with Left 5000 and
    // Width 400 that is 5000 + 1200 / 2 = 5600.
    EXPECT_EQ(form().FrameFile.Left(), Button("Help")->Left() + Button("Help")->Width() * 3 / 2);
    EXPECT_EQ(form().LabelFile.Left(), 120);
    EXPECT_EQ(form().TextFile.Left(), 720);
    EXPECT_EQ(form().LabelFile.Caption(), QStringLiteral("Файл:"));
    EXPECT_EQ(form().TextFile.MaxLength(), 250);
}

// No office program prints here: every print goes through the system's print dialog. The entries say
// what they do, and those that would do the same as another are not offered.
TEST_F(Form1Load, PrintMenuNamesNoOfficeProgramAndOffersEachCommandOnce) {
    Load();
    // Only visible entries are collected, in menu order, so the comparison checks both their order
    // and that hidden entries leave no gap.
    QStringList shown;
    const platform::ButtonMenus& entries = Button("Print")->ButtonMenus();
    for (int i = 1; i <= entries.Count(); ++i)
        if (entries.Item(i)->Visible()) shown << entries.Item(i)->Text();
    EXPECT_EQ(shown,
              (QStringList{"Печать текущего раздела", "Печать...", "Соединить документы", "-", "Открыть шаблон"}));
    // These keys exist in the menu but stay hidden; Item looks them up by key rather than
    // position.
    for (const char* key : {"PrintOneOO", "PrintOO", "wStickOO", "sepExc"})
        EXPECT_FALSE(entries.Item(QString::fromUtf8(key))->Visible()) << key;
}

TEST_F(Form1Load, SigningIsOfferedOnlyWhileTheProgramCanSign) {
    struct Case {
        const char* button;
        const char* entry;
        bool withoutSigning, withSigning;
    };
    const Case cases[] = {
        {"keyEDS1", "keyEDSMP", true, true},
        {"keyEDS1", "keyEDSApp", true, true},
        {"keyEDS1", "keyEDSAll", true, true},
        {"keyEDS1", "keyEDSF", true, true},
        {"keyEDS1", "keyEDSReq", false, false},
        {"keyEDS1", "keyEDSAct", false, false},
        {"keyEDS1", "keyEDSZipAct", false, false},
        {"Save", "keyEDS", false, true},
        {"Save", "keyREDS", false, true},
        {"Save", "zav_InXML", false, false},
        {"Save", "keyZip", true, true},
    };
    auto entryVisible = [this](const Case& c) {
        return Button(c.button)->ButtonMenus().Item(QString::fromUtf8(c.entry))->Visible();
    };
    // A window whose signing routines are taken away offers no signing.
    form().Routines.Sign = nullptr;
    form().Routines.CheckSignature = nullptr;
    Load();
    EXPECT_FALSE(Button("keyEDS1")->Visible());
    for (const Case& c : cases) EXPECT_EQ(entryVisible(c), c.withoutSigning) << c.entry;

    // A new Form1 replaces the loaded one so the load runs again, this time with every routine the
    // test needs set to a lambda that does nothing; only the entries' visibility is checked.
    form_ = std::make_unique<Form1>();
    form().Routines.EndProgram = [] {};
    form().Routines.Sign = [](int) {};
    form().Routines.CheckSignature = [] {};
    Load();
    EXPECT_TRUE(Button("keyEDS1")->Visible());
    for (const Case& c : cases) EXPECT_EQ(entryVisible(c), c.withSigning) << c.entry;
}

TEST_F(Form1Load, HelpAndF1OpenTheUserManual) {
    Load();
    // No manual in the program folder: both ways end in the warning that names where it belongs.
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Руководство пользователя не найдено"));
    form().RunButtonCommand(QStringLiteral("Help"));
    platform::TextBox* box = form().Text[1].at(3);
    ASSERT_NE(box, nullptr);
    // The box gets focus first, so F1 is handled as a key pressed in a field the user is in.
    box->RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Руководство пользователя не найдено"));
    EXPECT_EQ(box->RaiseKeyDown(platform::vbKeyF1, 0), 0);
    EXPECT_EQ(prompts->Shown().size(), 2u);
}

TEST_F(Form1Load, TabStripAndScrollBarReachTheirHandlersFromTheStart) {
    // Controls built without a new document's reset: the window's own wiring alone.
    form().SetWidth(12000);
    form().SetHeight(9000);
    BuildNewDocument();
    SelectTab(2);
    EXPECT_EQ(Layout().CurrentTabKey, QStringLiteral("Настройки"));
    EXPECT_EQ(form().Frame1.Caption(), QStringLiteral("Настройки"));
    const int first = Defs().FirstFieldRow[1];
    ASSERT_TRUE(form().Элемент(first, 0)->Visible());
    // Scrolling to 3 moves the first field of the second tab out of view.
    form().VS1.SetValue(3);
    EXPECT_FALSE(form().Элемент(first, 0)->Visible());
    SelectTab(1);
    // After going back to the first tab, the value 3 is found kept by
    // document::Instances().Scroll(1, 1).
    EXPECT_EQ(document::Instances().Scroll(1, 1), 3);
    EXPECT_EQ(Layout().CurrentTabKey, QStringLiteral("Титульный"));
}

TEST_F(Form1Load, KeptUserValuesAreRead) {
    // Values stored before the load take the place of the defaults checked in the first-run test.
    Store(QStringLiteral("User"), QStringLiteral("sOpenPath"), QStringLiteral("/data/реестры"));
    Store(QStringLiteral("User"), QStringLiteral("sTxtLineW"), QStringLiteral("0,3"));
    Load();
    EXPECT_EQ(User().sOpenPath, QStringLiteral("/data/реестры"));
    EXPECT_EQ(User().sTxtLineW, QStringLiteral("0,3"));
}

TEST_F(Form1Load, RecentFilesFromTheKeyWithDigitZeroOn) {
    Store(QStringLiteral("User"), QStringLiteral("LastFiles0"), QStringLiteral("/a/Реестр 5.qdx"));
    Store(QStringLiteral("User"), QStringLiteral("LastFiles1"), QStringLiteral("/b/Реестр 2.qdx"));
    Store(QStringLiteral("User"), QStringLiteral("LastFiles3"), QStringLiteral("/c/after a gap.qdx"));
    Load();
    const platform::ButtonMenus& open = Button("Open")->ButtonMenus();
    // 16 = the 13 fixed entries + a separator + two files; reading stops at the missing
    // LastFiles2, so the entry after the gap is not listed.
    ASSERT_EQ(open.Count(), 16);
    EXPECT_EQ(open.Item(14)->Text(), QStringLiteral("-"));
    EXPECT_EQ(open.Item(15)->Text(), QStringLiteral("/a/Реестр 5.qdx"));
    EXPECT_EQ(open.Item(16)->Text(), QStringLiteral("/b/Реестр 2.qdx"));
    EXPECT_TRUE(open.Item(15)->Visible());
}

TEST_F(Form1Load, NoRecentFileWhenTheFirstKeyIsEmpty) {
    Store(QStringLiteral("User"), QStringLiteral("LastFiles1"), QStringLiteral("/b/Реестр 2.qdx"));
    Load();
    // Without LastFiles0 nothing is read, even with LastFiles1 present, so there is neither a
    // separator nor a file entry.
    EXPECT_EQ(Button("Open")->ButtonMenus().Count(), 13);
}

TEST_F(Form1Load, FirstActivationOpensTheFirstRegisterFileOnce) {
    Load();
    const QString path = Home() + QStringLiteral("/Реестры ЗЛТ/Реестр 1.qdx");
    QFile file(path);
    // An empty file is enough; the test needs only that it exists.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList opened;
    bool loadingWhileOpening = false;
    form().Routines.Открыть = [&](const QString& p, bool modified) {
        opened << p;
        // Loading is sampled inside the open routine to show that the open runs with it set.
        loadingWhileOpening = Flags().Loading;
        EXPECT_FALSE(modified);
    };
    form().Form_Activate();
    // The second activation must not open the file again, so the list holds the path just once.
    form().Form_Activate();
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_TRUE(loadingWhileOpening);
    EXPECT_FALSE(Flags().Loading);
}

TEST_F(Form1Load, FirstActivationFindsTheFirstRegisterFileWhateverTheCaseOfItsExtension) {
    Load();
    // The mixed-case extension only makes a difference on a file system whose names are
    // case-sensitive.
    const QString path = Home() + QStringLiteral("/Реестры ЗЛТ/Реестр 1.Qdx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList opened;
    form().Routines.Открыть = [&](const QString& p, bool) { opened << p; };
    form().Form_Activate();
    EXPECT_EQ(opened, QStringList{path});
}

TEST_F(Form1Load, FirstActivationWithoutARegisterFileOpensNothingLater) {
    Load();
    int opened = 0;
    form().Routines.Открыть = [&](const QString&, bool) { ++opened; };
    form().Form_Activate();
    QFile file(Home() + QStringLiteral("/Реестры ЗЛТ/Реестр 1.qdx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file now exists, but only the first activation looks for it, so nothing is opened.
    form().Form_Activate();
    EXPECT_EQ(opened, 0);
}

TEST_F(Form1Load, ResizeLaysOutOnlyALoadedWindow) {
    form().Form_Resize(); // before the load: nothing happens
    // Before the load, Frame1 keeps the width of a newly built Frame.
    EXPECT_EQ(form().Frame1.Width(), platform::Frame(QString()).Width());
    Load();
    QWidget* window = form().View();
    ASSERT_NE(window, nullptr);
    // The window grows by 100 so that Form_Resize has a real change to lay out.
    window->resize(window->width() + 100, window->height());
    form().Form_Resize();
    // The frame's width follows the window's scale width less a fixed 775, and the width stored
    // before the resize is reset to 0.
    EXPECT_EQ(form().Frame1.Width(), form().ScaleWidth() - 775);
    EXPECT_EQ(form().GridWidthBeforeResize, 0);
}

TEST_F(Form1Load, ClosingAnUnmodifiedDocumentAsksNothing) {
    Load();
    EXPECT_TRUE(form().Unload());
    EXPECT_EQ(prompts->Shown().size(), 0u);
}

TEST_F(Form1Load, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    Load();
    // NoSave set to true marks the document as modified, so closing it asks first.
    Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbCancel);
    // Cancel keeps the window loaded and the document still marked as modified; No then closes it
    // without saving.
    EXPECT_FALSE(form().Unload());
    EXPECT_TRUE(form().IsLoaded());
    EXPECT_TRUE(Flags().NoSave);
    prompts->ExpectMsgBox(platform::vbNo);
    EXPECT_TRUE(form().Unload());
}

TEST_F(Form1Load, UnloadKeepsPlacementAndUserValues) {
    Load();
    User().sExpPath = QStringLiteral("/export/here");
    EXPECT_TRUE(form().Unload());
    EXPECT_EQ(Stored(QStringLiteral("User"), QStringLiteral("sExpPath")), QStringLiteral("/export/here"));
    // sTxtLineW is written even though it was never changed, so unload stores its default value as
    // well.
    EXPECT_EQ(Stored(QStringLiteral("User"), QStringLiteral("sTxtLineW")), QStringLiteral("0,5"));
    // A window in its normal state is stored as "0", and a width is stored at all.
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("MainState")), QStringLiteral("0"));
    EXPECT_NE(Stored(QStringLiteral("Settings"), QStringLiteral("MainWidth")), QStringLiteral("<none>"));
}

} // namespace

namespace {

TEST_F(Form1Load, ClosingWhileMinimisedKeepsThePlaceAndStoresTheState) {
    Store(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1234"));
    Load();
    form().SetWindowState(1);
    EXPECT_TRUE(form().Unload());
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("MainState")), QStringLiteral("1"));
    // Closing while minimised stores state "1", and MainLeft keeps the value stored before the
    // load rather than a place read from the minimised window.
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1234"));
}

} // namespace
