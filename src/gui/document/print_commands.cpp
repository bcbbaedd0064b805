#include "document/print_commands.h"

#include "dialogs/frm_join_dial.h"
#include "dialogs/frm_ur_dial.h"
#include "dialogs/small_dialogs.h"
#include "document/document_folders.h"
#include "document/instance_state.h"
#include "document/printed_rows.h"
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "inherited/print_values.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "startup/paths.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace document {

namespace {

using editor::Form1;

// The text of a field's control as printed.
QString PrintedValue(platform::Control* c, const QString& kind) {
    if (!c) return {};
    if (auto* dt = dynamic_cast<platform::DatePicker*>(c))
        return dt->DateValue().isValid() ? dt->DateValue().date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    if (kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет"))
        return c->Value() == 1 ? QStringLiteral("Да") : QStringLiteral("Нет");
    return c->Text();
}

platform::PrintPage PageOf(Form1& form, int section, int instance, const editor::OutputReading& reading) {
    const editor::Definitions& d = editor::Defs();
    const QString separator = QStringLiteral("Разделитель");
    platform::PrintPage page;
    page.Title = d.SectionTitles[section];
    if (instance > 1) page.Title += QStringLiteral(" (") + QString::number(instance) + QStringLiteral(")");
    const QString& key = d.SectionKeys[section];
    const bool dashes = form.FieldTicked("МППечататьПрочерки", reading, true);
    std::vector<platform::PrintItem> items;
    std::vector<PrintRow> rows;
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.sR[row] != key) continue;
        const QString& kind = d.sE[row];
        if (kind == separator) {
            // The caption as the editor shows it over the block; without one, the editor's line across the page.
            platform::PrintItem heading;
            heading.IsHeading = true;
            heading.Label = d.sC[row].trimmed().isEmpty() ? QString() : d.sC[row];
            const bool group = row + 1 < d.FieldCount() && d.sR[row + 1] == key && d.sE[row + 1] == separator;
            items.push_back(heading);
            rows.push_back(heading.Label.isEmpty() ? PrintRow::Line
                           : group                 ? PrintRow::GroupHeading
                                                   : PrintRow::Heading);
            continue;
        }
        if (kind == QStringLiteral("Надпись")) continue;
        platform::Control* c = form.Элемент(editor::ElementIdOf(instance, row), 0);
        if (!c) continue;
        platform::PrintItem item;
        item.Label = d.sC[row];
        if (auto* g = dynamic_cast<platform::FlexGrid*>(c); g && kind == QStringLiteral("Таблица")) {
            item.IsTable = true;
            for (int col = 1; col < g->Cols(); ++col) item.Captions << g->TextMatrix(0, col);
            for (int r = 1; r < g->Rows(); ++r) {
                QStringList cells;
                bool any = false;
                for (int col = 1; col < g->Cols(); ++col) {
                    // A cell of nothing but spaces is empty: a dash when "Настройки" asks for one, else blank.
                    const QString text = g->TextMatrix(r, col);
                    const bool empty = text.trimmed().isEmpty();
                    cells << (!empty ? text : dashes ? QStringLiteral("-") : QString());
                    any = any || !empty;
                }
                if (any) item.Rows.push_back(cells);
            }
            if (item.Rows.empty()) continue;
        } else {
            item.Value = PrintedValue(c, kind);
            QString v = item.Value;
            if (startup::CleanText(v, true).isEmpty() || item.Label.trimmed().isEmpty()) continue;
        }
        items.push_back(item);
        rows.push_back(PrintRow::Value);
    }
    const std::vector<bool> printed = PrintedRows(rows);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!printed[i]) continue;
        // The editor's grid hides its own caption under the separator that shows it: the words stand once.
        if (items[i].IsTable && !page.Items.empty() && page.Items.back().IsHeading &&
            page.Items.back().Label.trimmed() == items[i].Label.trimmed())
            items[i].Label.clear();
        page.Items.push_back(std::move(items[i]));
    }
    return page;
}

// The folder of the printed files, as the settings place them.
QString PrintedFilesFolder(Form1& form) {
    return FolderOf(form, FileKind::PrintedFile);
}

// Makes the folder of the printed files when a file is about to be written into it; false, said in the status
// bar, when it cannot be made. A file the user chose in another folder is the print dialog's business.
bool MakePrintedFilesFolder(Form1& form, const QString& folder, const QString& file) {
    if (file.isEmpty() || QFileInfo(file).absolutePath() != folder || QFileInfo(folder).isDir()) return true;
    if (QDir().mkpath(folder)) return true;
    editor::ShowCommandStatus(form, QStringLiteral("Печать не выполнена: не удалось создать папку \"") + folder +
                                        QStringLiteral("\"."));
    return false;
}

// The base name of the printed files: the base name of the document's file, without folder and extension
// however the name box writes them.
QString PrintedFilesBaseName(Form1& form) {
    const QString file = form.DocumentPathOfName(form.TextFile.Text());
    const QString name = file.isEmpty() ? QString() : startup::TheFileSystem().GetBaseName(file);
    return name.isEmpty() ? startup::Names().RegisterBaseName : name;
}

// The file a new print of an instance writes in a folder. With copies kept the earlier files stay and the next
// numbered copy is written; else the newest of them is written over, so that the join still finds the newest print.
QString FileOfNewPrint(const QString& folder, const QString& baseName, int section, int instance, bool keepCopies) {
    QString file = dialogs::frmJoinDial::PrintedFile(folder, baseName, section, instance);
    if (keepCopies) return startup::NextNumberedCopy(file);
    startup::LatestNumberedCopy(file);
    return file;
}

} // namespace

bool PrintSections(Form1& form, bool onlyMarked) {
    // The field the user is still in is printed as leaving it makes it.
    const editor::WindowCore::ReadForOutput output(form);
    if (!onlyMarked) {
        dialogs::frmUrDial window;
        window.Form_Load();
        dialogs::ShowModal(window);
        if (!editor::Dialogs().DialogResult) return false;
    }
    const editor::Definitions& d = editor::Defs();
    SectionInstanceState& st = Instances();
    inherited::ComputePrintValues(form, 0, output.Reading());
    std::vector<platform::PrintPage> pages;
    std::vector<std::pair<int, int>> printed; // section and instance of each page
    for (int s = 0; s < d.SectionCount(); ++s)
        for (int v = 1; v <= st.Count(s); ++v)
            if (st.Present(v, s) && st.Printed(v, s) && d.SectionKeys[s] != QStringLiteral("Настройки")) {
                pages.push_back(PageOf(form, s, v, output.Reading()));
                printed.emplace_back(s, v);
            }
    if (pages.empty()) {
        platform::MsgBox(QStringLiteral("Не выбрано ни одного раздела для печати."), platform::vbExclamation);
        return false;
    }
    // Each instance printed to PDF goes into a file of its own, where the join finds it. The print dialog proposes
    // the first of them, the file that will be written.
    const QString folder = PrintedFilesFolder(form);
    const QString baseName = PrintedFilesBaseName(form);
    const bool keepCopies = form.FieldTicked("МПСохранятьКопии", output.Reading(), true);
    platform::PrintTarget target;
    target.OutputFile = FileOfNewPrint(folder, baseName, printed[0].first, printed[0].second, keepCopies);
    const QString proposed = target.OutputFile;
    if (!platform::ChoosePrintTarget(target)) {
        editor::ShowCommandStatus(form, QStringLiteral("Печать отменена."));
        return false;
    }
    if (!MakePrintedFilesFolder(form, folder, target.OutputFile)) return false;
    QString error;
    bool done = true;
    const QFileInfo chosen(target.OutputFile);
    if (target.OutputFile.isEmpty() || pages.size() == 1 || chosen.fileName() != QFileInfo(proposed).fileName()) {
        // A printer, one instance, or a file of the user's own naming: one job, every page in it.
        done = platform::PrintPages(pages, target, form.TextFile.Text(), &error);
    } else {
        // The proposed name, perhaps in another folder: the first instance goes into the chosen file, each of the
        // others into the file a new print of it writes there.
        for (size_t i = 0; i < pages.size() && done; ++i) {
            platform::PrintTarget one;
            one.OutputFile = i == 0 ? target.OutputFile
                                    : FileOfNewPrint(chosen.absolutePath(), baseName, printed[i].first,
                                                     printed[i].second, keepCopies);
            done = platform::PrintPages({pages[i]}, one, form.TextFile.Text(), &error);
        }
    }
    if (!done) {
        // The folders the print dialog made for the print are not left behind empty.
        platform::RemoveMadeFolders(target);
        platform::MsgBox(QStringLiteral("Печать не выполнена. ") + error, platform::vbExclamation);
        editor::ShowCommandStatus(form, QStringLiteral("Печать не выполнена."));
        return false;
    }
    editor::ShowCommandStatus(form, QStringLiteral("Печать выполнена."));
    return true;
}

void PrintCurrentSection(Form1& form, bool writer) {
    SectionInstanceState& st = Instances();
    const auto saved = st.PrintFlags;
    const platform::Tab* tab = form.TS1.SelectedItem();
    const int s = tab ? editor::НомерРаздела(tab->Tag) : -1;
    int n = tab ? int(startup::DigitsValue(tab->Caption())) : 1;
    if (n == 0) n = 1;
    for (auto& row : st.PrintFlags) row.fill(false);
    st.SetPrinted(n, s, true);
    const bool settings = s >= 0 && editor::Defs().SectionKeys[s] == QStringLiteral("Настройки");
    if (s >= 0 && !settings && st.Present(n, s)) {
        const QString question = writer ? QStringLiteral("Печатать текущий раздел в Writer (OpenOffice.org)?")
                                        : QStringLiteral("Печатать текущий раздел?");
        if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
            PrintSections(form, true);
    } else if (settings && st.Present(n, s)) {
        platform::MsgBox(QStringLiteral("Данный раздел не предназначен для печати."), platform::vbInformation);
    } else {
        platform::MsgBox(QStringLiteral("Данный раздел невозможно распечатать, так как он не добавлен в \"Зелентарь\". "
                                        "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните "
                                        "раздел, затем выполните печать."),
                         platform::vbExclamation);
    }
    st.PrintFlags = saved;
}

void JoinDocuments(Form1& form, bool writer) {
    const std::optional<QString> folder =
        platform::BrowseForFolder(QStringLiteral("Выберите папку:"), PrintedFilesFolder(form));
    if (!folder || folder->isEmpty()) return;
    dialogs::frmJoinDial window;
    window.sdir = *folder;
    window.sfl = PrintedFilesBaseName(form);
    window.isOO = writer;
    window.Form_Load();
    if (window.BoxCount() < 2) return;
    dialogs::ShowModal(window);
    if (!editor::Dialogs().DialogResult) return;
    const QStringList files = window.ChosenFiles();
    for (const QString& file : files) {
        if (QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
            platform::MsgBox(QStringLiteral("Файл \"") + file +
                                 QStringLiteral("\" не является файлом PDF. Соединить можно только файлы PDF."),
                             platform::vbExclamation);
            return;
        }
    }
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Сохранить соединенный документ");
    request.filter = QStringLiteral("Файлы PDF (*.pdf)|*.pdf");
    request.initialFolder = *folder;
    request.fileName = window.sfl + QStringLiteral(".pdf");
    request.defaultExtension = QStringLiteral("pdf");
    request.confirmOverwrite = true;
    const platform::FileDialogResult chosen = platform::ShowSave(request);
    if (chosen.cancelled || chosen.file().isEmpty()) return;
    QString error;
    if (!platform::JoinPdfFiles(files, chosen.file(), &error)) {
        platform::MsgBox(QStringLiteral("Документы не соединены. ") + error, platform::vbExclamation);
        return;
    }
    editor::ShowCommandStatus(form, QStringLiteral("Документы соединены."));
}

QString ConvertToUrl(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.startsWith(QStringLiteral("file:///"))) return p;
    return QUrl::fromLocalFile(p.startsWith(QLatin1Char('/')) ? p : QStringLiteral("/") + p)
        .toString(QUrl::FullyEncoded);
}

QString GetFileNameWithoutExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1) return name;
    return name.left(dot);
}

QString GetFileNameFromPath(const QString& path) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || slash == path.size() - 1) return {};
    return path.mid(slash + 1);
}

platform::PrintPage PrintedPage(Form1& form, int section, int instance, const editor::OutputReading& reading) {
    return PageOf(form, section, instance, reading);
}

void InstallPrintCommands(Form1& form) {
    editor::Form1Routines& r = form.Routines;
    r.PrintCurrentSection = [&form] { PrintCurrentSection(form, false); };
    r.PrintCurrentSectionWriter = [&form] { PrintCurrentSection(form, true); };
    r.PrintInWord = [&form] { PrintSections(form, false); };
    r.FillInWriter = [&form] { PrintSections(form, false); };
    r.JoinDocuments = [&form](bool writer) { JoinDocuments(form, writer); };
}

} // namespace document
