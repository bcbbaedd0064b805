// The new-document command: an empty document with one tab per section, the values the user keeps in
// the settings store, the default rows of tables from "tabl.txt", and a name that no file has yet.
#include "editor/form1.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "settings/settings_fields.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

#include <algorithm>

namespace editor {

namespace {

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// The fields whose kept values a new document takes over: a section and the first field of its range,
// which runs to the end of the section.
struct TakenOver {
    const char* section;
    const char* firstField;
};
constexpr TakenOver kTakenOver[] = {
    {"Титульный", "XMLВложПапка"}, {"Настройки", "МППечататьПрочерки"}, {"Физлицо", "ШБФизлицо"},
    {"Юрлицо", "ШБЮрлицо"},        {"ОрганВласти", "ШБОрганВласти"},    {"Участки", "ШБУчастки"},
    {"Документы", "ШБДокументы"},
};

} // namespace

void Form1::СоздатьФайл() {
    if (СохранитьСпросить(DropFor::NewDocument) == platform::vbCancel) return;

    auto& layout = Layout();
    const auto& d = Defs();
    const auto& names = startup::Names();
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString appFolder = platform::AppFolder();

    ShowStatus(*this, QStringLiteral("Идет создание нового файла..."));
    ResetForm();
    BuildControls(false, 0);

    // Every instance hidden; the tab selected below is shown.
    {
        const ScopedFlag hidden(layout.nadomne, -1, 0);
        for (int i = 1; i <= TS1.Count(); ++i) {
            if (const platform::Tab* tab = TS1.Item(i)) {
                QString key = tab->Tag;
                int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
                LayoutTab(key, instance);
            }
        }
    }

    for (const auto& range : kTakenOver)
        ЗагрузитьЛист(QString::fromUtf8(range.section), QString::fromUtf8(range.firstField), QString());

    // Default rows of the tables.
    const QString defaultsPath = fs.BuildPath(appFolder, QStringLiteral("tabl.txt"));
    if (fs.FileExists(defaultsPath)) {
        for (const settings::TableDefaultsEntry& entry : settings::ParseTableDefaults(fs.ReadAll(defaultsPath))) {
            if (entry.Rows.empty()) continue;
            for (int row = 0; row < d.FieldCount(); ++row) {
                if (d.sI[row] != entry.Key) continue;
                auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(row, 0));
                if (!grid) continue;
                grid->SetRows(grid->Rows() + static_cast<int>(entry.Rows.size()) - 1);
                for (size_t r = 0; r < entry.Rows.size(); ++r) {
                    const QStringList& cells = entry.Rows[r];
                    const int last = std::min(static_cast<int>(cells.size()), grid->Cols() - 1);
                    for (int c = 1; c <= last; ++c) grid->SetTextMatrix(static_cast<int>(r) + 1, c, cells[c - 1]);
                }
                int id = -1;
                ПронумероватьСтроки(*grid, id);
            }
        }
    }

    if (platform::Tab* first = TS1.Item(1)) TS1.SetSelectedItem(first);

    const platform::Control* widthBox = Элемент(НомерЗакладки(QStringLiteral("МПШиринаГраф")), 0);
    if (!widthBox || widthBox->Value() == 0) FitColumnWidths(-1, true, false);

    // The folder and the first free number of the new document.
    const QString registers = fs.BuildPath(appFolder, names.RegistersFolder);
    QString folder;
    if (const platform::Control* path = Элемент(НомерЗакладки(QStringLiteral("МППутьФайлМП")), 0))
        folder = path->Text();
    if (folder.isEmpty() || !fs.FolderExists(folder)) folder = fs.FolderExists(registers) ? registers : appFolder;
    // The extension is compared without regard to case.
    const QString extension = names.ProjectCode.toLower();
    int n = 1;
    while (n < 1000000 &&
           !fs.FindFileWithExtension(
                  fs.BuildPath(folder, names.RegisterBaseName + QLatin1Char(' ') + QString::number(n)), extension)
                .isEmpty())
        ++n;
    const QString baseName = names.RegisterBaseName + QLatin1Char(' ') + QString::number(n);
    TextFile.SetText(folder == registers ? baseName : fs.BuildPath(folder, baseName));

    Flags().NoSave = false;
    ЗаголовокОкна();
    запомнитьПараметрыXML();
    ShowStatus(*this, QStringLiteral("Новый файл успешно создан."));
}

} // namespace editor
