/*
 * Keeps the open viewer windows alive in one static list and offers the entry points that create
 * viewers for the rest of the program. NewViewer appends each viewer to the list and ties its
 * unload to Forget, which takes it out and hands it to platform::DeleteLater. The first call also
 * registers a post-routine that empties the list as the application ends. OpenXmlEditor and
 * OpenXmlFile create a viewer first and Forget it again when the file cannot be opened.
 * InstallDialogWindows connects the classifier search window and the text-editor opener to their
 * callers.
 */
#include "dialogs/dialog_windows.h"

#include "dialogs/classifier_filler.h"
#include "dialogs/frm_clsf.h"
#include "dialogs/frm_editor.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "controls/fields/combobox.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "startup/paths.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace dialogs {

namespace {
// A function-local static, built on first use; new viewers go to the back, which NewestViewer
// relies on.
std::vector<std::unique_ptr<frmEditor>>& Viewers() {
    static std::vector<std::unique_ptr<frmEditor>> viewers;
    return viewers;
}

// A viewer that unloaded leaves the list; it is deleted once its own event has ended.
void Forget(frmEditor* viewer) {
    // The pointer is moved out before the erase because Forget runs inside the viewer's own
    // UnloadEvent, so the viewer must outlive its removal from the list; a viewer not in the list
    // is left alone.
    auto& all = Viewers();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->get() == viewer) {
            std::unique_ptr<frmEditor> gone = std::move(*it);
            all.erase(it);
            platform::DeleteLater(std::move(gone));
            return;
        }
    }
}
} // namespace

frmEditor* NewViewer() {
    auto viewer = std::make_unique<frmEditor>();
    frmEditor* raw = viewer.get();
    // The lambda captures the raw pointer, which stays valid while the list or the deferred delete
    // owns the window.
    raw->UnloadEvent = [raw](int&) { Forget(raw); };
    Viewers().push_back(std::move(viewer));
    // The post-routine is registered once, with the first viewer made.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The windows go while the application still exists (also when it ends without its loop).
        qAddPostRoutine([] { Viewers().clear(); });
    }
    return raw;
}

int OpenViewerCount() {
    return static_cast<int>(Viewers().size());
}

frmEditor* NewestViewer() {
    return Viewers().empty() ? nullptr : Viewers().back().get();
}

void InstallDialogWindows() {
    SetClassifierSearchWindow(
        [](const QString& caption, const editor::Definitions* source) { ShowClassifierSearch(caption, source); });
    startup::SetTextEditorOpener([](const startup::TextEditorRequest& r) {
        frmEditor* viewer = NewViewer();
        viewer->txt = r.txt;
        viewer->sd = r.sd;
        viewer->sfl = r.sfl;
        viewer->sLog = r.sLog;
        viewer->sAct = r.sAct;
        viewer->sEncode = r.sEncode;
        // showMode 1 shows the viewer modally; any other value shows it modeless.
        viewer->Show(r.showMode == 1);
    });
}

void OpenXmlEditor(const std::function<void(const QString&)>& status) {
    const QString last =
        platform::GetSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("LastFileXML"));
    const QString first = QStringLiteral("Нажмите для открытия редактора электронных документов: \r\n");
    const int style = platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2;
    // The two message boxes map their buttons differently. With an existing last file, Yes, No and
    // Cancel mean open last, choose, empty. Without one they mean choose, empty, nothing. For
    // example, a last file that was deleted from disk leads to the second box, where No gives
    // Empty.
    enum { OpenLast, Choose, Empty, None } what = None;
    if (!last.isEmpty() && platform::FileSystem().FileExists(last)) {
        const int answer = platform::MsgBox(
            first + QStringLiteral("\"Да\" - открыть последний сформированный электронный документ, \"Нет\" - выбрать "
                                   "файл открываемого документа, \"Отмена\" - открыть пустое окно редактора."),
            style);
        what = answer == platform::vbYes ? OpenLast : answer == platform::vbNo ? Choose : Empty;
    } else {
        const int answer = platform::MsgBox(
            first + QStringLiteral("\"Да\" - выбрать файл открываемого документа, \"Нет\" - открыть пустое окно "
                                   "редактора, \"Отмена\" - не открывать."),
            style);
        what = answer == platform::vbYes ? Choose : answer == platform::vbNo ? Empty : None;
    }
    if (what == None) return;
    frmEditor* viewer = NewViewer();
    if (what == OpenLast) {
        // The last file is opened before the window is shown, so a failure removes the viewer
        // without it ever appearing; the other two paths show the window first and then run the
        // open dialog or the new document inside it.
        if (!viewer->ОткрытьФайл(last)) {
            Forget(viewer);
            return;
        }
        viewer->Show(false);
    } else {
        viewer->Show(false);
        if (what == Choose) {
            viewer->Открыть();
        } else {
            viewer->Создать();
        }
    }
    // The status callback defaults to empty and is called only when one was passed.
    if (status) status(QStringLiteral("Редактор XML открыт."));
}

bool OpenXmlFile(const QString& path) {
    frmEditor* viewer = NewViewer();
    if (!viewer->ОткрытьФайл(path)) {
        Forget(viewer);
        return false;
    }
    viewer->Show(false);
    return true;
}

bool ChooseInFieldCombo(platform::ComboBox& combo, int elementId) {
    // Only the "Найти..." entry starts a search; any other choice returns false so the caller
    // handles it as an ordinary value.
    if (combo.Text() != SearchItemText()) return false;
    const editor::Definitions& d = editor::Defs();
    const int row = editor::AddressOfElement(elementId).Row;
    // The element's row must index both the field count and idCS; sC may be shorter, and then the
    // caption is empty.
    if (row < 0 || row >= d.FieldCount() || row >= static_cast<int>(d.idCS.size())) return false;
    const QString list = d.idCS[static_cast<size_t>(row)];
    if (list.isEmpty()) return false;
    const QString caption = row < static_cast<int>(d.sC.size()) ? d.sC[static_cast<size_t>(row)] : QString();
    auto& flags = editor::Flags();
    // Loading is restored to its earlier value rather than to false, so a call made while already
    // loading keeps the flag set.
    const bool loading = flags.Loading;
    flags.Loading = true;
    ChooseFromClassifier(combo, caption, list, QString());
    flags.Loading = loading;
    return true;
}

} // namespace dialogs
