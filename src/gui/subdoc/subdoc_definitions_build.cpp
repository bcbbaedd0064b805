// The window's own definition tables, built once while it loads for the section it is opened for.
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "platform/filesystem.h"
#include "platform/runtime.h"
#include "startup/quoted_values.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

#include <cmath>

namespace subdoc {

namespace {

// The hint that every print-only row added by PrintRow carries.
const QString kPrintHint = QStringLiteral("(обязательно заполняется, только для печатного документа)");

// Rows of n values of a definition text.
std::vector<std::vector<QString>> Rows(const QString& text, int n) {
    // Values that do not fill a whole row are dropped: 14 values with n = 6 give two rows and
    // leave 2 unused.
    const std::vector<QString> values = editor::SplitDefinitionLiteral(text);
    std::vector<std::vector<QString>> rows;
    for (size_t at = 0; at + n <= values.size(); at += n)
        rows.emplace_back(values.begin() + at, values.begin() + at + n);
    return rows;
}

std::vector<QString> SeparatorRow(const QString& key, const QString& caption) {
    // Six values whose kind is "Разделитель" and whose lines are "1"; the key ties the separator
    // to the section.
    return {key, QString(), caption, QString(), QStringLiteral("Разделитель"), QStringLiteral("1")};
}

std::vector<QString> PrintRow(const QString& key, const QString& ownerKey, const QString& label) {
    // The "NotXML_" prefix on the owner's key is what ClearFieldGroup uses to tell print-only
    // fields apart.
    return {key,
            QStringLiteral("NotXML_") + ownerKey,
            label,
            kPrintHint,
            QStringLiteral("Текст"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QString(),
            QString(),
            QStringLiteral("1")};
}

// The number a size line gives: the number at the start of the text, a half to the even neighbour.
QString WholeLines(const QString& text) {
    bool ok = true;
    // nearbyint follows the default rounding mode, which rounds a half to the even neighbour:
    // "2.5" gives 2, "3.5" gives 4.
    double value = std::nearbyint(startup::LeadingNumber(text, &ok));
    // Text that does not start with a number, and infinite, NaN, zero or negative values, all give
    // 0.
    if (!ok || !std::isfinite(value) || value <= 0) value = 0;
    // The count is capped at kMaxFieldLines and written with no decimals.
    value = std::min(value, static_cast<double>(editor::kMaxFieldLines));
    return QString::number(value, 'f', 0);
}

QString Collapsed(QString text) {
    return startup::CollapseSpaces(text);
}

} // namespace

// Returns true and builds nothing when no catalogue section matches sRVers; returns false once the
// tables are built.
bool frmMDMulti::BuildDefinitions() {
    const SubdocCatalogue& cat = Catalogue();
    // 1. The section.
    int chosen = -1;
    for (size_t s = 0; s < cat.SectionKeys.size(); ++s) {
        // The match ignores case, and the first matching section wins.
        if (cat.SectionKeys[s].compare(sRVers, Qt::CaseInsensitive) == 0) {
            chosen = static_cast<int>(s);
            break;
        }
    }
    if (chosen < 0) return true;

    // 2. Only the chosen section stays.
    DefsM.Clear();
    // A catalogue list shorter than the list of section keys gives the fallback instead of reading
    // past its end.
    auto pick = [chosen](const auto& values, auto fallback) {
        return chosen < static_cast<int>(values.size()) ? values[chosen] : fallback;
    };
    const QString key = cat.SectionKeys[chosen];
    DefsM.SectionKeys = {key};
    DefsM.SectionTitles = {pick(cat.SectionTitles, QString())};
    DefsM.SectionCaptions = {pick(cat.SectionCaptions, QString())};
    DefsM.SectionExtraFlag1 = {pick(cat.SectionExtraFlag1, QString())};
    DefsM.SectionExtraFlag2 = {pick(cat.SectionExtraFlag2, QString())};
    DefsM.SectionMandatory = {pick(cat.SectionMandatory, false)};
    DefsM.SectionMultiple = {pick(cat.SectionMultiple, false)};
    DefsM.SectionTemplateLock = {false};
    LastSectionHit = 0;
    const bool plain = IsPlainSection(key);

    // 3. The separator over the print-only fields.
    if (!plain) AppendFieldRow(DefsM, SeparatorRow(key, QStringLiteral("Поля для печатного документа")));

    // 4. The owner, and one print-only field per value written back into it for printing.
    OwnerWindow = nullptr;
    OwnerGrid = nullptr;
    OwnerMain = nullptr;
    // An opener is cast to both window types; whichever cast fails stays null.
    if (Opener) {
        OwnerMain = dynamic_cast<editor::Form1*>(Opener);
        OwnerWindow = dynamic_cast<frmMDMulti*>(Opener);
    } else {
        // Without an opener, the owner is found by its caption with spaces collapsed. The main
        // window is tried first, then the other loaded second editors, and this window is skipped.
        const QString owner = Collapsed(isOwner);
        if (editor::MainForm() && Collapsed(editor::MainForm()->Caption()) == owner) {
            OwnerMain = editor::MainForm();
        } else {
            for (frmMDMulti* w : LoadedSubEditors()) {
                if (w != this && Collapsed(w->Caption()) == owner) {
                    OwnerWindow = w;
                    break;
                }
            }
        }
    }
    if (OwnerMain || OwnerWindow) {
        const editor::Definitions& od = OwnerMain ? editor::Defs() : OwnerWindow->DefsM;
        if (rowMain == -1) {
            // With rowMain at -1 the owner's field is a plain one: its row is kMain % 1000. The
            // row must exist in both the field count and sC.
            const int r = kMain < 0 ? -1 : kMain % 1000;
            if (!plain && r >= 0 && r < od.FieldCount() && r < static_cast<int>(od.sC.size()))
                AppendFieldRow(DefsM, PrintRow(key, od.sI[r], od.sC[r]));
        } else {
            platform::Control* grid = OwnerMain ? OwnerMain->Элемент(kMain, 0) : OwnerWindow->Элемент(kMain, 0);
            // The owner's grid is kept even for a plain section; only the print rows depend on
            // plain.
            OwnerGrid = dynamic_cast<platform::FlexGrid*>(grid);
            if (!plain && qMain >= 0 && qMain < od.FieldCount()) {
                const QString table = od.sI[qMain];
                // When the table's first column is not found, the search starts at column 0.
                const int start = OwnerMain ? editor::НомерНачальныйТаблицы(table, false).value_or(0)
                                            : OwnerWindow->НомерНачальныйТаблицы(table).value_or(0);
                for (int c = start; c < od.ColumnCount(); ++c) {
                    // A table's columns lie next to each other, so the scan stops at the first
                    // column of another table.
                    if (od.sRt[c] != table) break;
                    // The leading "0" makes an empty ICm read as 0. Only columns whose value is 20
                    // get a print-only row, e.g. "20" reads as "020", which is 20.
                    if (platform::Val(QStringLiteral("0") + od.ICm[c]) == 20)
                        AppendFieldRow(DefsM, PrintRow(key, od.sIt[c], od.sCt[c]));
                }
            }
        }
    }

    // 5. The separator over the fields of the electronic document.
    if (!plain)
        AppendFieldRow(DefsM, SeparatorRow(key, QStringLiteral("Поля для электронного документа (XML-документа)")));

    // 6., 7. The section's own rows.
    for (const auto& row : Rows(cat.FieldText, kSubdocFieldValues)) {
        // Field rows are matched by the section key before step 11 replaces it with the alias.
        if (row[0] == key) AppendFieldRow(DefsM, row);
    }

    // 8. Nested editing is offered when a field opens a nested window or a grid marks its print columns.
    bool nested = false;
    for (int r = 0; r < DefsM.FieldCount(); ++r) {
        // One field of kind "Исправить", or one field whose ior holds a '1', is enough to show the
        // "keyRed" button.
        if (DefsM.sE[r].contains(QStringLiteral("Исправить")) || DefsM.ior[r].contains(QLatin1Char('1'))) nested = true;
    }
    if (platform::ToolbarButton* b = Toolbar1.Buttons().Item(QStringLiteral("keyRed"))) b->SetVisible(nested);

    // 9. First rows: the one section starts at row 0.
    DefsM.FirstFieldRow = {0, DefsM.FieldCount()};

    // 10. The declarant buttons.
    if (key == QStringLiteral("Declarant") || key == QStringLiteral("DeclarantD")) {
        if (auto* b = Toolbar1.Buttons().Item(QStringLiteral("keySepDecl"))) b->SetVisible(true);
    }
    if (key == QStringLiteral("Declarant")) {
        if (auto* b = Toolbar1.Buttons().Item(QStringLiteral("keyDeclarant"))) b->SetVisible(true);
    }

    // 11. The alias.
    const QString alias = SectionAlias(key);
    // From here on the section is known by its alias, which is why the column rows below are
    // matched on the alias rather than the key.
    DefsM.SectionKeys[0] = alias;
    for (QString& section : DefsM.sR) section = alias;

    // 12. Column rows of the section.
    for (const auto& row : Rows(cat.ColumnText, kSubdocColumnValues)) {
        if (row[0] == alias) AppendColumnRow(DefsM, row);
    }

    // 13. Classifier rows.
    for (const auto& row : Rows(cat.ClassifierText, kSubdocClassifierValues)) {
        // Every classifier row is kept; none are filtered by section.
        DefsM.sIdSpr.push_back(row[0]);
        DefsM.sKodXML.push_back(row[1]);
        DefsM.sTSpr.push_back(row[2]);
        DefsM.sKT.push_back(row[3]);
    }

    // 14. Remembered numbers of lines.
    const platform::FileSystem fs;
    const QString sizes = SizeFilePathM();
    if (fs.FileExists(sizes)) {
        bool ok = true;
        const QStringList lines = fs.ReadLines(sizes, platform::TextEncoding::Ansi, &ok);
        // A failed read loops over an empty list, so the remembered sizes are ignored.
        for (const QString& line : ok ? lines : QStringList()) {
            const QStringList values = startup::ParseQuotedValues(line);
            if (values.isEmpty() || values[0] != QStringLiteral("Размер")) continue;
            // A "Размер" line needs a field key in its second value and a count in its third;
            // lines with unknown keys or too few values are skipped.
            const int r = values.size() >= 2 ? НомерЗакладки(values[1]) : -1;
            if (r < 0 || values.size() < 3) continue;
            DefsM.iH[r] = WholeLines(values[2]);
        }
    }
    // Types are parsed only after the remembered line counts are set in iH.
    DefsM.ParseTypes();

    // 15. Where each table's columns start.
    for (int r = 0; r < DefsM.FieldCount(); ++r) {
        // Fields that are not tables get -1; a table whose first column is not found gets 0.
        DefsM.iIt[r] = -1;
        if (DefsM.sE[r] == QStringLiteral("Таблица")) DefsM.iIt[r] = НомерНачальныйТаблицы(DefsM.sI[r]).value_or(0);
    }

    // 16. Remembered column widths.
    ЗагрузитьНастройкиТаблиц();
    return false;
}

} // namespace subdoc
