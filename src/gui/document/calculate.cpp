/*
 * Runs the calculation of a document field. Расчет takes the field of the command's element,
 * commits the cell being edited, and chooses a rule by the field's key. The rules fill the KLADR
 * path from the first existing candidate file and collect attached file names from the image
 * tables into the ZIP table. They also copy rows between the ИДДокументы and СДПриложения tables,
 * number the contents sheets from each section's page counts, or explain that page counts are
 * filled when printing. Each rule that changes fields calls Modified, and the command status
 * reports whether the calculation ended or was cancelled.
 */
#include "document/calculate.h"

#include "address/kladr.h"
#include "document/document_folders.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "platform/app.h"
#include "platform/runtime.h"
#include "startup/grid_helpers.h"
#include "startup/paths.h"
#include "startup/text_routines.h"

#include <QFileInfo>

namespace document {

namespace {

using editor::Form1;

// Keys whose calculation runs ContentsRule.
const QStringList kContentsKeys{
    "ЗДВсегоЛистов", "СДВсегоЛистов",     "СДТитульный",      "СДСодержание",  "СДИсходные",
    "СДИзмерения",   "СДМестоположение",  "СДХарактеристики", "СДЧасти",       "СДЗаключение",
    "СДПостроения",  "СДРасположение",    "СДЧертеж",         "СДПриложения",  "СДПлан",
    "СДОбъект",      "СДГраницы",         "СДСведения",       "СДСостав",      "СДПравообладатели",
    "СДСПлан",       "СДБлагоустройство", "СДППлан",          "СДЭкспликация", "СДОтметки"};
// Keys whose calculation only explains how the page count gets filled.
const QStringList kPageCountKeys{
    "КСТитульный",   "КССодержание",      "КСИсходные",      "КСИзмерения",       "КСОбразуемые",
    "КСИзмененные",  "КСДоступ",          "КСУточняемые",    "КСЧасти",           "КСЗаключение",
    "КСПостроения",  "КСРасположение",    "КСЧертеж",        "КСАбрисы",          "КСАкт",
    "КСИзвещение",   "КСПротокол",        "КСПояснительная", "КСГраницы",         "КСОбъект",
    "КСПлан",        "КССобственники",    "КССхемаМежЗн",    "КСАктСдачи",        "КССведения",
    "КССостав",      "КСПравообладатели", "КССПлан",         "КСБлагоустройство", "КСППлан",
    "КСЭкспликация", "КСОтметки"};
// Tables whose column 1 cells supply the attached file names for the ZIP table.
const char* const kImageTables[] = {"ИДДокументИзоТ",    "ИДДокументИзоТДов", "ЮЛДокументИзоТ",
                                    "ЮЛДокументИзоТДов", "ГДокументИзоТДов",  "ДокументИзоТ"};

// Every rule that changes a field ends here: it sets editor::Flags().NoSave and calls
// form.ЗаголовокОкна.
void Modified(Form1& form) {
    editor::Flags().NoSave = true;
    form.ЗаголовокОкна();
}

// The control of a field key in an instance (the first instance by default); null when there is none.
platform::Control* FieldOf(Form1& form, const QString& key, int instance = 1) {
    // An unknown key gives a negative row, so no control is looked up.
    const int row = editor::НомерЗакладки(key);
    if (row < 0) return nullptr;
    return form.Элемент(editor::ElementIdOf(instance, row), 0);
}

// Candidates are tried in the order KladrCalculationCandidates gives them, and the first existing
// file wins. If none exists, only a message is shown and the document stays unmodified. A null
// field still marks the document modified.
void KladrRule(Form1& form, platform::Control* field) {
    QString found;
    for (const QString& path : KladrCalculationCandidates()) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            found = path;
            break;
        }
    }
    if (found.isEmpty()) {
        platform::MsgBox(QStringLiteral("Адресный классификатор (КЛАДР) не найден."), platform::vbInformation);
        return;
    }
    if (field) field->SetText(found);
    Modified(form);
}

// Returns false only when the user cancels; a null table counts as done. Answering "Yes" clears
// the non-empty table first, and "No" appends to it.
bool ZipRule(Form1& form, platform::FlexGrid* t) {
    if (!t) return true;
    if (!startup::GridIsEmpty(*t)) {
        const int answer = platform::MsgBox(
            QStringLiteral("Таблица файлов, вложенных в ZIP-архив, не пуста. Очистить таблицу? - \"Да\", добавить "
                           "новые строки - \"Нет\", отменить расчет - \"Отмена\"."),
            platform::vbYesNoCancel | platform::vbExclamation);
        if (answer == platform::vbCancel) return false;
        if (answer == platform::vbYes) form.ОчиститьТаблицу(t);
    }
    form.УбратьКомбо();
    QStringList known;
    for (int r = 1; r < t->Rows(); ++r) {
        const QString v = t->TextMatrix(r, 1);
        if (!v.isEmpty() && v != QStringLiteral("-")) known << v;
    }
    QStringList skipped;
    const editor::Definitions& d = editor::Defs();
    for (const char* key : kImageTables) {
        const int row = editor::НомерЗакладки(QString::fromUtf8(key));
        if (row < 0) continue;
        // Only tabs whose Tag equals d.sR[row] belong to this table. The instance is read from the
        // digits of the tab caption, where 0 means 1, and absent instances are skipped.
        for (int i = 1; i <= form.TS1.Count(); ++i) {
            const platform::Tab* tab = form.TS1.Item(i);
            if (!tab || tab->Tag != d.sR[row]) continue;
            const int section = editor::НомерРаздела(tab->Tag);
            int instance = int(startup::DigitsValue(tab->Caption()));
            if (instance == 0) instance = 1;
            if (!Instances().Present(instance, section)) continue;
            auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(editor::ElementIdOf(instance, row), 0));
            if (!g || startup::GridIsEmpty(*g)) continue;
            for (int r = 1; r < g->Rows(); ++r) {
                const QString cell = g->TextMatrix(r, 1);
                if (cell.isEmpty() || cell == QStringLiteral("-")) continue;
                // One cell may list several files separated by '|'; each is trimmed and handled
                // alone.
                for (QString part : cell.split(QLatin1Char('|'))) {
                    part = part.trimmed();
                    if (part.isEmpty()) continue;
                    // A bare name stands for the file where every reader of attached names finds it.
                    if (!part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')))
                        part = AttachedFilePath(form, part);
                    if (known.contains(part, Qt::CaseInsensitive)) continue;
                    // Only files that exist go into the archive's table; a relative name lies beside the
                    // document's file, as the archive reads it.
                    if (!QFileInfo(AttachedFilePath(form, part)).isFile()) {
                        // A missing file is listed once and reported after the whole pass, not per
                        // cell.
                        if (!skipped.contains(part, Qt::CaseInsensitive)) skipped << part;
                        continue;
                    }
                    // An empty last row is reused; otherwise a row is appended for the name.
                    if (!startup::GridRowIsEmpty(*t, t->Rows() - 1)) t->SetRows(t->Rows() + 1);
                    t->SetTextMatrix(t->Rows() - 1, 1, part);
                    known << part;
                }
            }
        }
    }
    Modified(form);
    int id = -1;
    form.ПронумероватьСтроки(*t, id);
    if (!skipped.isEmpty())
        platform::MsgBox(QStringLiteral("Не найдены файлы, они не вложены в ZIP-архив:\r\n") +
                             skipped.join(QStringLiteral("\r\n")),
                         platform::vbExclamation);
    return true;
}

// The columns of the document tables: first, second, then the block of 13.
QList<int> DocumentColumns(const QString& key) {
    QList<int> cols;
    const bool id = key == QStringLiteral("ИДДокументы");
    cols << (id ? 2 : 1) << (id ? 1 : 3);
    for (int k = 0; k < 13; ++k) cols << (id ? 3 : 4) + k;
    return cols;
}

// The source is the other key's table of the first instance. A non-empty destination is offered
// for clearing first, and a cancel returns false before anything changes.
bool DocumentTableRule(Form1& form, platform::FlexGrid* dest, const QString& key) {
    if (!dest) return true;
    const QString otherKey =
        key == QStringLiteral("ИДДокументы") ? QStringLiteral("СДПриложения") : QStringLiteral("ИДДокументы");
    auto* src = dynamic_cast<platform::FlexGrid*>(FieldOf(form, otherKey));
    if (!startup::GridIsEmpty(*dest)) {
        const int answer =
            platform::MsgBox(QStringLiteral("Выбранная таблица не пуста. Очистить таблицу? - \"Да\", добавить новые "
                                            "строки - \"Нет\", отменить расчет - \"Отмена\"."),
                             platform::vbYesNoCancel | platform::vbExclamation);
        if (answer == platform::vbCancel) return false;
        if (answer == platform::vbYes) form.ОчиститьТаблицу(dest);
    }
    if (!src) return true;
    const QList<int> from = DocumentColumns(otherKey);
    const QList<int> to = DocumentColumns(key);
    // Every source row from 1 is copied, empty or not. It fills the destination's last row when
    // that row is empty, else a new row.
    for (int r = 1; r < src->Rows(); ++r) {
        if (!startup::GridRowIsEmpty(*dest, dest->Rows() - 1)) dest->SetRows(dest->Rows() + 1);
        const int last = dest->Rows() - 1;
        for (int k = 0; k < from.size(); ++k) dest->SetTextMatrix(last, to[k], src->TextMatrix(r, from[k]));
    }
    int id = -1;
    form.ПронумероватьСтроки(*dest, id);
    // The copied rows change the document.
    Modified(form);
    return true;
}

// Reads the first instance's control; a missing control counts as unticked.
bool Ticked(Form1& form, const QString& key) {
    platform::Control* c = FieldOf(form, key);
    return c && c->Value() == 1;
}

// Example: sections with 1, 3, 0 and 2 pages get first sheets 1, 2, "" and 5, and next ends at 7.
// With ranges ticked, the fields become "1", "2-4" and "5-6", since a single-sheet section keeps
// its bare number.
void ContentsRule(Form1& form) {
    if (platform::MsgBox(QStringLiteral("Рассчитать номера листов Содержания?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    const editor::Definitions& d = editor::Defs();
    const bool ranges = Ticked(form, QStringLiteral("СДПечататьСтрКакПопало"));
    int next = 1;
    std::vector<std::pair<platform::Control*, int>> firsts; // contents field and its first page
    for (int s = 0; s < d.SectionCount(); ++s) {
        const QString caption = d.SectionCaptions[s];
        int pages = 0;
        const int countRow = editor::НомерЗакладки(QStringLiteral("КС") + caption);
        for (int i = 1; i <= Instances().Count(s); ++i) {
            if (!Instances().Present(i, s) || countRow < 0) continue;
            platform::Control* c = form.Элемент(editor::ElementIdOf(i, countRow), 0);
            if (!c) continue;
            bool ok = false;
            // The "0" prefix makes an empty field parse as 0, which still counts one sheet; text
            // that is not a number (e.g. "-5" becomes "0-5") skips the instance.
            const int n = (QStringLiteral("0") + c->Text().trimmed()).toInt(&ok);
            if (!ok) continue;
            pages += n > 1 ? n : 1;
        }
        platform::Control* contents = FieldOf(form, QStringLiteral("СД") + caption);
        if (contents) {
            contents->SetText(pages > 0 ? QString::number(next) : QString());
            if (pages > 0) firsts.push_back({contents, next});
        }
        next += pages;
    }
    if (ranges) {
        for (size_t k = 0; k < firsts.size(); ++k) {
            const int p = firsts[k].second;
            const int q = k + 1 < firsts.size() ? firsts[k + 1].second - 1 : next - 1;
            if (q != p) firsts[k].first->SetText(QString::number(p) + QStringLiteral("-") + QString::number(q));
        }
    }
    // Appendix sheets from column 2 only raise the total; they are counted after the ranges, so
    // they never change a section's numbers.
    if (auto* applied = dynamic_cast<platform::FlexGrid*>(FieldOf(form, QStringLiteral("СДПриложения")))) {
        for (int r = 1; r < applied->Rows(); ++r) {
            bool ok = false;
            const int n = applied->TextMatrix(r, 2).trimmed().toInt(&ok);
            if (ok) next += n;
        }
    }
    if (platform::Control* total = FieldOf(form, QStringLiteral("СДВсегоЛистов")))
        total->SetText(QString::number(Ticked(form, QStringLiteral("МППлюсОдин")) ? next : next - 1));
    Modified(form);
}

} // namespace

// The order is the ProgramFiles folder, the personal documents folder (both with the same fixed
// tail and skipped when empty), then two names in the program's folder. KladrRule takes the first
// that is an existing file.
QStringList KladrCalculationCandidates() {
    QStringList out;
    const QString tail = QStringLiteral("/Гранвел ФИАС/kladr.mdb");
    const QString programFiles = qEnvironmentVariable("ProgramFiles");
    if (!programFiles.isEmpty()) out << programFiles + tail;
    const QString documents = startup::SpecialFolderPath(startup::CSIDL_PERSONAL);
    if (!documents.isEmpty()) out << documents + tail;
    out << platform::AppFolder() + QStringLiteral("/kladr");
    out << platform::AppFolder() + QStringLiteral("/") + address::StoreFileName();
    return out;
}

void Расчет(Form1& form) {
    const int id = editor::CommandElement(form);
    if (id < 0) {
        editor::ShowCommandStatus(form, QStringLiteral("Расчет не выполнен."));
        platform::MsgBox(QStringLiteral("Сначала выберите показатель для расчета."), platform::vbExclamation);
        return;
    }
    // The calculation reads the table of the cell the user is typing in as leaving the cell makes it; the
    // current cell takes the keys typed after it.
    const editor::engine::EditEngine::EnterCellAfter after(form.Editing());
    form.Editing().LeaveCellInUse();
    const editor::Definitions& d = editor::Defs();
    // The field row is the id's last three digits, e.g. 2015 gives 15. A row beyond FieldCount
    // gives an empty key, which reaches the unsupported branch.
    const int row = id % 1000;
    const QString key = row < d.FieldCount() ? d.sI[row] : QString();
    platform::Control* field = form.Элемент(id, 0);
    // The status tells how the calculation ended, whatever an earlier command left there.
    const QString done = QStringLiteral("Готово."), notDone = QStringLiteral("Расчет не выполнен.");
    if (key == QStringLiteral("ПутьККладр")) {
        KladrRule(form, field);
        editor::ShowCommandStatus(form, done);
    } else if (key == QStringLiteral("XMLДопФайлы") || key == QStringLiteral("XMLДопФайлыАкт")) {
        const bool calculated = ZipRule(form, dynamic_cast<platform::FlexGrid*>(field));
        editor::ShowCommandStatus(form, calculated ? done : notDone);
        // A cancelled table rule returns here, so the final УбратьКомбо is skipped; the guard
        // still goes out of scope.
        if (!calculated) return;
    } else if (key == QStringLiteral("ИДДокументы") || key == QStringLiteral("СДПриложения")) {
        const bool calculated = DocumentTableRule(form, dynamic_cast<platform::FlexGrid*>(field), key);
        editor::ShowCommandStatus(form, calculated ? done : notDone);
        if (!calculated) return;
    } else if (kContentsKeys.contains(key)) {
        ContentsRule(form);
        editor::ShowCommandStatus(form, done);
    } else if (kPageCountKeys.contains(key)) {
        platform::MsgBox(
            QStringLiteral("Количество страниц вписывается в это поле автоматически после формирования документа в "
                           "Word или Writer. Нажмите кнопку \"Печать\", после чего будет сформирован документ и "
                           "вписано количество страниц в это поле. В разделе \"Содержание\" при выполнении расчета "
                           "номеров страниц кнопкой \"Рассчитать / заполнить\" это количество страниц будет учтено."),
            platform::vbInformation);
        editor::ShowCommandStatus(form, done);
    } else {
        editor::ShowCommandStatus(form, notDone);
        platform::MsgBox(QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."),
                         platform::vbExclamation);
    }
    // Runs after every rule except a cancelled table rule.
    form.УбратьКомбо();
}

} // namespace document
