# The suites of tests that show windows, per test program (tests/<folder>): they run a second time on
# an X server (CTest label "x11"). A test program run with ZELENTAR_SHOWN_WINDOWS_LOG=FILE lists in FILE
# every test that shows a window.
set(ZELENTAR_X11_SUITES_platform "KeysTest.*" "TextBoxTest.*" "TextBoxDrag.*" "ComboBoxTest.*" "GridViewTest.*"
  "TabStripViewTest.*" "TabStripPaintTest.*" "TabStripTest.*" "TabOrderTest.*" "PendingFocusTest.*"
  "FormModalShowTest.*" "ViewPool.*" "ToolbarTest.*" "ControlsTest.*" "Control.*" "ControlArrayTest.*"
  "DemoFormTest.*" "TreeViewTest.*" "FormWindowTest.*" "GuiTest.*" "QtPrompter.*" "WheelTest.*"
  "OtherWindows/WindowFocusTest.*" "WindowFocusLeaving.*" "PrintDialogTest.*")
set(ZELENTAR_X11_SUITES_editor "Form1Focus.*" "Form1View.*" "Form1TabViews.*" "Form1InstanceUnload.*" "FieldEvents.*"
  "RowCommands.*" "Cells.*" "LineCells.*" "PictureCells.*" "BlockCommands.*" "EditProperty.*" "EditsMarked.*"
  "Keyboard.*" "TabKeys.*" "Form1QuickClicks.*" "CommandFocus.*" "TabQuestionFocus.*" "AutoSave.*"
  "DeletedSectionFocus.*" "NameBoxGuard.*" "PasteQuestionPaint.*" "FieldWheel.*" "TabRing.*"
  "TabRingOfSection.*" "Sections/TabRingAfterDecline.*" "Ways/ScrollFocus.*" "OtherWindowKeys.*" "PasteLimits.*"
  "ListSearchCalledOff.*" "FieldInUse.*" "PasteWays.*" "KeysAfterCommand.*" "QuickDrag.*" "ListPasteWays.*"
  "PutWays.*")
set(ZELENTAR_X11_SUITES_subdoc "BothEditors/Shared.*" "SubdocCommandsTest.*" "SubdocDefinitionsTest.*"
  "SubdocEditingMends.*" "SubdocEditingWindow.*" "SubdocInstancesTest.*" "SubdocLayoutTest.*" "SubdocLifeTest.*"
  "SubdocNestedTest.*" "SubdocSaveTest.*" "SubdocCommandFocus.*" "SubdocTabKeys.*" "SubdocScrollFocus.*")
set(ZELENTAR_X11_SUITES_dialogs "ViewerWindowTest.*" "ClsfWindowTest.*" "ViewerQuickDrag.*")
set(ZELENTAR_X11_SUITES_document "PrintDialogFolders.*")
set(ZELENTAR_X11_SUITES_schema "SchemaTreeTest.*" "SchemaSearchTest.*" "SchemaOpenTest.*" "SchemaBoundsTest.*"
  "SchemaGotoFocus.*" "SchemaHintDrag.*")
set(ZELENTAR_X11_SUITES_address "FrmAdresView.*" "KladrStoreTest.*" "KladrNewSourceTest.*" "KladrImportWindow.*")
set(ZELENTAR_X11_SUITES_settings "BrowseView.*")
set(ZELENTAR_X11_SUITES_screens "MainWindowScreens.*" "SecondEditorScreens.*" "WindowScreens.*")
set(ZELENTAR_X11_SUITES_sign "ArchiveSignatureTest.*")
set(ZELENTAR_X11_SUITES_startup "PlacementTest.*" "SplashTest.*" "StartTest.*")
