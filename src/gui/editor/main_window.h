// The one main editor window of the run.
#pragma once

namespace editor {
// Makes the main window when there is none yet and shows it without waiting for it.
void ShowMainWindow();
// Destroys the main window and its views, if there is one; the start calls it before the application
// object ends, whether a window was shown or not.
void DestroyMainWindow();
} // namespace editor
