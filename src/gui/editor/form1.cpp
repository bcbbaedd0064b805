#include "editor/form1.h"
#include "editor/engine/field_set_controls.h"

#include "dialogs/dialog_windows.h"

#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "platform/units.h"
#include "settings/browse_buttons.h"
#include "schema/frm_sh.h"
#include "sign/sign_command.h"
#include "xml/export.h"
#include "xml/zip_archive.h"
#include "startup/colours.h"
#include "startup/paths.h"

namespace editor {

namespace {
constexpr int kDesignWidth = 9630;
constexpr int kDesignHeight = 6255;
} // namespace

Form1::Form1()
    : WindowCore(QStringLiteral("Form1")), FrameFile(QStringLiteral("FrameFile")),
      LabelFile(QStringLiteral("LabelFile")), TextFile(QStringLiteral("TextFile")),
      frmPortal(QStringLiteral("frmPortal")), Timer1(QStringLiteral("Timer1")),
      TimerAvtoObn(QStringLiteral("TimerAvtoObn")) {
    // The bars along the window's edges and the document name in the toolbar.
    SetUpWindow(kDesignWidth, kDesignHeight);
    BuildToolbar();
    // Narrower, the toolbar and the document name box no longer fit beside each other.
    SetMinimumSize(11700, 7200);
    FrameFile.SetBorderStyle(0);
    FrameFile.SetContainer(this);
    FrameFile.SetVisible(false);
    FrameFile.Move(0, 30, 6000, 330);
    LabelFile.SetCaption(QStringLiteral("Файл:"));
    LabelFile.Move(120, 60, 600, 255);
    LabelFile.SetContainer(&FrameFile);
    LabelFile.SetVisible(false);
    TextFile.SetMaxLength(250);
    TextFile.SetToolTipText(QStringLiteral("Введите имя файла"));
    // Only the user gives the document's name the keys: what a command or a vanished control leaves there
    // would rename the document and make the next save write a second file.
    TextFile.SetFocusFromUserOnly(true);
    TextFile.Move(720, 0, 5200, 315);
    TextFile.SetContainer(&FrameFile);
    TextFile.SetVisible(false);
    // The status bar, the tab strip, the field frame with its scroll bars and the information panel.
    editor::engine::SetUpWindowFrame(*this);
    frmPortal.SetVisible(false);
    frmPortal.SetContainer(this);
    Timer1.SetContainer(this);
    TimerAvtoObn.SetContainer(this);
    TimerAvtoObn.TimerEvent = [this] { AutoSaveTick(); };
    StartAutoSaveClock();

    // The in-cell editors, on the window outside the field frame.
    editor::engine::SetUpCellEditors(*this);

    // Templates of the field sets lie in the field frame; their elements are made there.
    for (int k = 1; k <= 10; ++k) {
        editor::engine::SetUpFieldSetTemplates(*this, k);
        // The button beside a field hands its ElementId to the browse routine.
        Cmd[k].Click = [this, k](int index) {
            if (Routines.Cmd_Click) Routines.Cmd_Click(index + (k - 1) * 30000);
        };
        // "Найти..." in a classifier combo opens the classifier search.
        Cm[k].Click = [this, k](int index) {
            if (platform::ComboBox* c = Cm[k].at(index)) dialogs::ChooseInFieldCombo(*c, index + (k - 1) * 30000);
        };
        RegisterArray(Text[k]);
        RegisterArray(TextM[k]);
        RegisterArray(Cm[k]);
        RegisterArray(DT[k]);
        RegisterArray(Ch[k]);
        RegisterArray(FG[k]);
        RegisterArray(Line[k]);
        RegisterArray(Label[k]);
        RegisterArray(LabelH[k]);
        RegisterArray(Cmd[k]);
    }
    RegisterArray(CmT);
    RegisterArray(ICm1);

    // The tab strip and the scroll bar of the field rows.
    WireTabStrip();

    // The user manual is there from the start; the other commands come with their own parts.
    Routines.OpenUserManual = [] { startup::OpenUserManual(); };
    // Browse buttons beside the fields, and the choices of files, folders and addresses in list cells.
    settings::InstallBrowseRoutines(*this);
    // The electronic document: the first option shows the protocol, the second writes the file.
    Routines.XmlExport = [this](bool check, bool write) { xml::XmlExportCommand(*this, check, write); };
    Routines.ZipArchive = [this] { xml::ZipArchiveCommand(*this); };
    // Signing of the document and its files, and the signature check; the viewer's sign and ZIP commands.
    sign::InstallSigning(*this);
    xml::InstallViewerCommands(*this);
    Routines.OpenCommand = [this] { OpenCommand(); };
    // An XML file named to open is shown in a viewer of its own.
    Routines.OpenXmlFile = [this](const QString& path) {
        const bool shown = dialogs::OpenXmlFile(path);
        if (platform::Panel* panel = SB1.Panels(1))
            panel->SetText(shown ? QStringLiteral("Редактор XML открыт.") : QStringLiteral("Файл не открыт."));
    };
    Routines.SaveCommand = [this](bool first, bool second) { SaveCommand(first, second); };
    Routines.SaveAsCommand = [this] { SaveAsCommand(); };
    Routines.Открыть = [this](const QString& path, bool modified) {
        QString p = path;
        Открыть(p, modified);
    };
    Routines.ОткрытьСписки = [this](bool oneSection, int section) { ОткрытьСписки(oneSection, section); };
    Routines.ОткрытьСпискиТаблиц = [this] { ОткрытьСпискиТаблиц(); };
    // Copy, paste, symbols, undo, copy from another instance, calculate and printing.
    InstallEditCommands(*this);
    Routines.ShowSchemaBrowser = [this] { schema::ShowSchemaBrowser(*this); };

    // The window's events.
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    UnloadEvent = [this](int& cancel) { Form_Unload(cancel); };
    KeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };

    // Field and table editing.
    WireEditing();
}

Form1::~Form1() {
    xml::ForgetViewerCommands(*this);
}

} // namespace editor
