# The suites of tests that show windows, per test program (tests/<folder>): they run a second time on
# an X server (CTest label "x11"). A test program run with ZELENTAR_SHOWN_WINDOWS_LOG=FILE lists in FILE
# every test that shows a window.
set(ZELENTAR_X11_SUITES_platform "KeysTest.*" "TextBoxTest.*" "ComboBoxTest.*" "GridViewTest.*" "TabStripViewTest.*"
  "TabStripPaintTest.*" "TabStripTest.*" "TabOrderTest.*" "PendingFocusTest.*"
  "FormModalShowTest.*" "ViewPool.*" "ToolbarTest.*" "ControlsTest.*" "Control.*" "ControlArrayTest.*"
  "DemoFormTest.*" "TreeViewTest.*")
set(ZELENTAR_X11_SUITES_editor "Form1Focus.*" "Form1View.*" "Form1TabViews.*" "Form1InstanceUnload.*" "FieldEvents.*"
  "RowCommands.*" "Cells.*" "LineCells.*" "PictureCells.*")
# On an X server with a window manager a form's geometry and maximised state come back from the window
# manager (frame, timing), so the form window tests (FormWindowTest) are left out until they allow for it.
# On an X server the second editor's grid cells do not take the in-cell editor or a selection as they
# do offscreen (SubdocEditingWindow fails there): left out until that is mended.
set(ZELENTAR_X11_SUITES_dialogs "ViewerWindowTest.*" "ClsfWindowTest.*")
set(ZELENTAR_X11_SUITES_schema "SchemaTreeTest.*" "SchemaSearchTest.*" "SchemaOpenTest.*")
set(ZELENTAR_X11_SUITES_address "FrmAdresView.*")
set(ZELENTAR_X11_SUITES_settings "BrowseView.*")
