# The suites of tests that drive shown windows with keys, focus and painting, per test program
# (tests/<folder>): they run a second time on an X server (CTest label "x11"). A test program run with
# ZELENTAR_SHOWN_WINDOWS_LOG=FILE lists in FILE every test that shows a window.
set(ZELENTAR_X11_SUITES_platform "KeysTest.*" "TextBoxTest.*" "ComboBoxTest.*" "GridViewTest.*" "TabStripViewTest.*"
  "TabStripPaintTest.*" "TabOrderTest.*" "PendingFocusTest.*" "FormWindowTest.*" "ViewPool.*" "ToolbarTest.*")
set(ZELENTAR_X11_SUITES_editor "Form1Focus.*" "Form1View.*" "Cells.*" "LineCells.*" "PictureCells.*")
set(ZELENTAR_X11_SUITES_subdoc "SubdocEditingWindow.*")
set(ZELENTAR_X11_SUITES_dialogs "ViewerWindowTest.*")
set(ZELENTAR_X11_SUITES_schema "SchemaTreeTest.*")
set(ZELENTAR_X11_SUITES_address "FrmAdresView.*")
set(ZELENTAR_X11_SUITES_settings "BrowseView.*")
