// How the rest of the program reaches the classifier search window and the viewer: the routines it
// installs at start, the main window's "Открыть редактор XML..." command, the opening of an XML file
// chosen in the Open dialog, and the choice of "Найти..." in a field's classifier combo.
#pragma once

#include <QString>
#include <functional>

namespace platform {
class ComboBox;
}

namespace dialogs {

class frmEditor;

// Installs the classifier search window (for ChooseFromClassifier) and the viewer (for ShowTextEditor).
void InstallDialogWindows();

// A new viewer window, kept alive until it unloads (each use makes its own). Not yet loaded nor shown.
frmEditor* NewViewer();
// The viewer windows that are open.
int OpenViewerCount();

// The "Открыть редактор XML..." command: asks whether to open the last electronic document (the "User"
// value "LastFileXML"), a file to choose, or an empty viewer, and shows a modeless viewer as answered.
// `status` gets "Редактор XML открыт." when a viewer was opened.
void OpenXmlEditor(const std::function<void(const QString&)>& status = {});

// An XML file named to open in the main window (its Open dialog, the command line): shown in a new modeless
// viewer. A file that cannot be shown gives the viewer's message and no window; false then.
bool OpenXmlFile(const QString& path);
// The viewer window opened last that is still open; null when none is.
frmEditor* NewestViewer();

// The choice of an entry of a field's combo: when the field names a classifier list and the combo's text
// is "Найти...", runs the classifier search for it with the field's label as caption, with the editor's
// Loading flag set. True when the search ran.
bool ChooseInFieldCombo(platform::ComboBox& combo, int elementId);

} // namespace dialogs
