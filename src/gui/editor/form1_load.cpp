/*
 * Runs Form1's start-up, first activation, resizing and shutdown. Form_Load creates any missing
 * working folders under the program folder and restores the window placement. It hides controls,
 * reads the seven "User" values through kUserValueSlots, and fills the picture combos and the
 * recent-files part of the open menu. It then builds the definitions and a new file, selects the
 * tab and sets WindowLoaded. Form_Resize lays out the current tab only once WindowLoaded is set.
 * Form_Unload saves the placement and writes the same slots back before ending the program.
 */
#include "address/abbreviations.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "settings/setting_keys.h"
#include "startup/colours.h"
#include "startup/placement.h"
#include "startup/program_names.h"

#include <QCoreApplication>

#include <algorithm>

namespace editor {

namespace {

// The seven "User" values, in the order the unload writes them.
struct UserValueSlot {
    // The accessor that returns the setting key, called each time the value is read or written.
    const settings::SettingKey& (*key)();
    // A pointer to the UserValues member, so that one table drives both the load and the unload.
    QString UserValues::*value;
};
// Form_Load reads every entry with key().Read() and Form_Unload writes every entry with
// key().Write(), so a slot added here is both restored and saved.
constexpr UserValueSlot kUserValueSlots[] = {
    {&settings::keys::OpenPath, &UserValues::sOpenPath}, {&settings::keys::OpenRisPath, &UserValues::sOpenRisPath},
    {&settings::keys::ImpPath, &UserValues::sImpPath},   {&settings::keys::ExpPath, &UserValues::sExpPath},
    {&settings::keys::TmpPath, &UserValues::sTmpPath},   {&settings::keys::OpenXMLPath, &UserValues::sOpenXMLPath},
    {&settings::keys::TxtLineW, &UserValues::sTxtLineW},
};

} // namespace

// Six folder names: the registers and documents folders come from the program names, and the other
// four are fixed.
QStringList Form1::WorkingFolders() {
    const startup::ProgramNames& names = startup::Names();
    return {names.RegistersFolder,    QStringLiteral("Растры"),  names.DocumentsFolder,
            QStringLiteral("Импорт"), QStringLiteral("Экспорт"), QStringLiteral("Архив")};
}

void Form1::Form_Load() {
    // 1.
    Dialogs().ChosenValue.clear();
    // 2. Working folders under the program folder.
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString app = platform::AppFolder();
    // An existing folder is left as it is; only a missing one is created.
    for (const QString& folder : WorkingFolders()) {
        const QString path = app + QStringLiteral("/") + folder;
        if (!fs.FolderExists(path)) fs.CreateFolder(path);
    }
    // 3.
    startup::RestorePlacement(*this, QStringLiteral("Main"));
    // 4. Nothing is seen that the layout does not place again.
    static const QStringList kept{"ImageList", "Line", "CommonDialog", "Timer", "Menu"};
    // A control whose TypeName is not in `kept` is moved 10000 twips left of the form, out of
    // sight, until the layout places it.
    for (platform::Control* c : Controls()) {
        if (!kept.contains(c->TypeName())) c->SetLeft(-10000);
    }
    // 5., 6.
    address::FillAddressAbbreviations();
    // 7.
    UserValues& user = User();
    // user.*slot.value selects the member through the slot's pointer-to-member.
    for (const UserValueSlot& slot : kUserValueSlots) user.*slot.value = slot.key().Read();
    // 8.
    Flags().NoSave = false;
    // 9.
    ApplyToolbarStateAfterLoad();
    // 10.
    if (auto* c = ICm1.at(1)) startup::FillPointMarkCombo(*c);
    if (auto* c = ICm1.at(2)) startup::FillLineTypeCombo(*c);
    if (auto* c = ICm1.at(3)) startup::FillColorCombo(*c);
    // 11.
    OpenMenuBaseCount = OpenMenuCount();
    // 12. Recent files, from the key with the digit 0 on; the first empty key ends them.
    for (int i = 0; i <= 9; ++i) {
        const QString path = settings::keys::LastFiles().Suffixed(QString::number(i)).Read();
        if (path.isEmpty()) break;
        // The separator is added only when there is at least one recent file.
        if (i == 0) AddOpenMenuEntry(OpenMenuBaseCount + 1, QStringLiteral("-"));
        AddOpenMenuEntry(OpenMenuBaseCount + 2 + i, path);
    }
    // 13.
    {
        // The block scope limits this flag holder on Flags().Loading to building the definitions
        // and creating the file.
        const ScopedFlag loading(Flags().Loading, true, false);
        BuildDefinitions();
        // Runs after BuildDefinitions, which it depends on for the field tables.
        СоздатьФайл();
    }
    // 14.
    TS1_Click();
    // 15.
    WindowLoaded = true;
}

void Form1::Form_Activate() {
    // The register file is opened only on the first activation; the flag below is set whether or
    // not a file was found.
    if (!ActivatedOnce) {
        const QString path = FirstRegisterFile();
        // Nothing is opened when no matching file exists or no open routine is installed.
        if (!path.isEmpty() && Routines.Открыть) {
            const ScopedFlag loading(Flags().Loading, true, false);
            Routines.Открыть(path, false);
        }
    }
    ActivatedOnce = true;
}

QString Form1::FirstRegisterFile() const {
    const startup::ProgramNames& names = startup::Names();
    platform::FileSystem& fs = startup::TheFileSystem();
    // For example, <program folder>/<registers folder>/<register base name> 1, looked up with
    // ProjectCode as its extension.
    const QString base = platform::AppFolder() + QStringLiteral("/") + names.RegistersFolder + QStringLiteral("/") +
                         names.RegisterBaseName + QStringLiteral(" 1");
    // The extension is compared without regard to case.
    return fs.FindFileWithExtension(base, names.ProjectCode);
}

void Form1::FitDocumentNameBox() {
    // Example: ScaleWidth 9000 and frame left 500 give 8440, clamped to 6000, so the text box gets
    // 5200; a narrow window gets 1500 and a 700-wide text box.
    const int width = std::clamp(ScaleWidth() - FrameFile.Left() - 60, 1500, 6000);
    FrameFile.SetWidth(width);
    TextFile.SetWidth(width - 800);
}

void Form1::Form_Resize() {
    FitDocumentNameBox();
    // Before Form_Load finishes, only the name box is fitted and the tab is not laid out.
    if (!WindowLoaded) return;
    // LayoutTab can read the grid width from before the resize; it is reset to 0 right after.
    GridWidthBeforeResize = CurrentGridWidth();
    LayoutState& layout = Layout();
    LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
    GridWidthBeforeResize = 0;
}

void Form1::Form_QueryUnload(int& Cancel, int) {
    // The save question is asked only while NoSave is set.
    if (!Flags().NoSave) return;
    // An answer of 2 from the save question cancels the close.
    if (СохранитьСпросить(DropFor::Closing) == 2) Cancel = 1;
}

void Form1::Form_Unload(int&) {
    startup::SavePlacement(*this, QStringLiteral("Main"));
    const UserValues& user = User();
    // Writes the same seven slots that Form_Load read.
    for (const UserValueSlot& slot : kUserValueSlots) slot.key().Write(user.*slot.value);
    // An installed EndProgram routine takes over the shutdown; without one, the Qt application is
    // asked to quit.
    if (Routines.EndProgram) {
        Routines.EndProgram();
    } else {
        QCoreApplication::quit();
    }
}

} // namespace editor
