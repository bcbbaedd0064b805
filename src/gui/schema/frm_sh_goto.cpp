// The schema browser's jump to the main editor, and how the main window opens the browser.
#include "schema/frm_sh.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"
#include "xml/table_rows.h"

#include <QCoreApplication>
#include <memory>

namespace schema {

namespace {

// The first row whose XML paths (split at single blanks) hold the path, letter case counting; -1.
int RowOfPath(const std::vector<QString>& paths, const QString& path) {
    for (size_t r = 0; r < paths.size(); ++r) {
        if (paths[r].isEmpty()) continue;
        if (paths[r].split(QLatin1Char(' ')).contains(path)) return static_cast<int>(r);
    }
    return -1;
}

} // namespace

void FrmSH::GoToEditorField() {
    if (!main_) return;
    const QString path = NodePath(TreeView1.SelectedItem());
    if (path.isEmpty()) return;
    const editor::Definitions& defs = editor::Defs();

    bool column = false;
    int row = RowOfPath(defs.sXML, path);
    QString sectionKey, label, tableLabel;
    int elementRow = row;
    if (row >= 0) {
        sectionKey = defs.sR[static_cast<size_t>(row)];
        label = defs.sC[static_cast<size_t>(row)];
    } else {
        row = RowOfPath(defs.sXMLT, path);
        if (row < 0) return;
        column = true;
        sectionKey = defs.sZt[static_cast<size_t>(row)];
        label = defs.sCt[static_cast<size_t>(row)];
        const QString tableKey = defs.sRt[static_cast<size_t>(row)];
        elementRow = -1;
        for (size_t t = 0; t < defs.sI.size(); ++t) {
            if (defs.sI[t] == tableKey) {
                elementRow = static_cast<int>(t);
                tableLabel = defs.sC[t];
                break;
            }
        }
    }

    // The first tab of the section whose instance is present.
    int instance = 0;
    bool tabFound = false;
    for (int i = 1; i <= main_->TS1.Count() && !tabFound; ++i) {
        platform::Tab* tab = main_->TS1.Item(i);
        if (!tab || tab->Tag != sectionKey) continue;
        const int section = editor::НомерРаздела(tab->Tag);
        instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
        if (instance == 0) instance = 1;
        if (section >= 0 && section < document::kMaxSections && instance >= 1 && instance <= document::kMaxInstances &&
            document::Instances().InstancePresent[static_cast<size_t>(instance)][static_cast<size_t>(section)]) {
            main_->TS1.SetSelectedItem(tab);
            tabFound = true;
        }
    }
    if (!tabFound) {
        // The captions are named as the export protocol names them: without the mark of a required one.
        const QChar quote = QLatin1Char('"');
        QString message = QStringLiteral("Невозможно перейти к элементу ") + quote + xml::PlainLabel(label) + quote;
        if (column) message += QStringLiteral(" таблицы ") + quote + xml::PlainLabel(tableLabel) + quote;
        message += QStringLiteral(", так как раздел ") + quote + sectionKey.trimmed() + quote +
                   QStringLiteral(" не добавлен.");
        platform::MsgBox(message, platform::vbExclamation);
        return;
    }
    if (elementRow < 0) return;

    platform::Control* control = main_->Элемент(editor::ElementIdOf(instance, elementRow), 0);
    if (!control) return;
    platform::ScrollBar& vs = main_->VS1;
    for (int v = vs.Min(); v <= vs.Max() && !control->Visible(); ++v) {
        const int next = v + vs.SmallChange();
        if (next >= vs.Min() && next <= vs.Max()) vs.SetValue(next);
    }
    // The main window comes to the front as the active window with the keyboard focus in the field, or in the
    // grid of the column, so that the user sees where the jump led and types there.
    main_->ZOrder(0);
    if (!column) {
        control->SetFocus();
        main_->SetFocus();
        return;
    }
    auto* grid = dynamic_cast<platform::FlexGrid*>(control);
    if (!grid) return;
    bool selected = false;
    for (int c = 1; c < grid->Cols(); ++c) {
        if (grid->TextMatrix(0, c) == label) {
            startup::SetGridSelection(grid, 0, c, grid->Rows() - 1, c);
            selected = true;
        }
    }
    if (!selected) return;
    grid->SetFocus();
    main_->SetFocus();
}

namespace {
std::unique_ptr<FrmSH>& TheBrowser() {
    static std::unique_ptr<FrmSH> browser;
    return browser;
}
} // namespace

FrmSH* OpenSchemaBrowser() {
    FrmSH* browser = TheBrowser().get();
    return browser && browser->IsLoaded() ? browser : nullptr;
}

void CloseSchemaBrowser() {
    if (FrmSH* open = TheBrowser().get()) open->Unload();
    TheBrowser().reset();
}

void ShowSchemaBrowser(editor::Form1& mainWindow) {
    if (FrmSH* open = OpenSchemaBrowser()) {
        open->Show(false);
        open->ZOrder(0);
        return;
    }
    // The window and its views go while the application still exists.
    static const bool cleanup = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { CloseSchemaBrowser(); });
        return true;
    }();
    (void)cleanup;
    TheBrowser() = std::make_unique<FrmSH>(&mainWindow);
    TheBrowser()->Show(false);
    if (!TheBrowser()->IsLoaded()) platform::DeleteLater(std::move(TheBrowser()));
}

} // namespace schema
