// The write-back of a saved value into its owner: the print-only values into their mirrors, the value
// (or an empty text) where it lives, the summary of a declarant or a request. Every target is found
// first; only when all of them are there is anything written, so the owner changes all at once or not
// at all, and it is marked modified whenever it changed.
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_text.h"

namespace subdoc {

namespace {

const QString kNotXml = QStringLiteral("NotXML_");

struct Write {
    platform::Control* control = nullptr; // a field of the owner
    platform::FlexGrid* grid = nullptr;   // or a cell of the owner's grid
    int row = 0, col = 0;
    QString text;
};

} // namespace

bool frmMDMulti::WriteBack(bool electronic, const QString& fragment, QString& failure, const editor::OutputReading&) {
    const QString section = DefsM.SectionKeys.empty() ? QString() : DefsM.SectionKeys.front();
    const bool gridParent = rowMain != -1;
    if (!OwnerMain && !OwnerWindow) {
        failure = QStringLiteral("2 окно, открывшее этот документ, не найдено");
        return false;
    }
    auto ownerElement = [&](int id) -> platform::Control* {
        if (id < 0) return nullptr;
        return OwnerMain ? OwnerMain->Элемент(id, 0) : OwnerWindow->Элемент(id, 0);
    };
    if (gridParent && (!OwnerGrid || rowMain < 1 || rowMain >= OwnerGrid->Rows())) {
        failure = QStringLiteral("3 строка таблицы, открывшей этот документ, не найдена");
        return false;
    }
    std::vector<Write> writes;
    const SubdocModel model = FragmentModel();

    // 1. Print-only values.
    const editor::Definitions& od = OwnerMain ? editor::Defs() : OwnerWindow->DefsM;
    QString summaryText;
    bool summaryFromPrint = false;
    for (int i = 0; i < model.FieldCount(); ++i) {
        if (!sIM[i].startsWith(kNotXml)) continue;
        for (int e = 1; e <= model.Instances(); ++e) {
            if (!model.Present(e)) continue;
            platform::Control* c = Элемент((e - 1) * 1000 + i, 0);
            QString text = c ? c->Text() : QString();
            const QString value = startup::CleanText(text, true);
            if (!gridParent) {
                // The summary shows the last print-only value that is not empty.
                if (!value.isEmpty() || !summaryFromPrint) summaryText = value;
                summaryFromPrint = summaryFromPrint || !value.isEmpty();
                continue;
            }
            const int tableRow = kMain % 1000;
            const QString table = tableRow >= 0 && tableRow < od.FieldCount() ? od.sI[tableRow] : QString();
            const QString mirror = sIM[i].mid(kNotXml.size());
            const int column = OwnerMain ? editor::НомерГрафы(table, mirror) : OwnerWindow->НомерГрафы(table, mirror);
            if (column > 0 && column < OwnerGrid->Cols())
                writes.push_back({nullptr, OwnerGrid, rowMain, column, value});
        }
    }
    bool hasPrintField = false;
    for (int i = 0; i < model.FieldCount(); ++i) hasPrintField = hasPrintField || sIM[i].startsWith(kNotXml);
    if (!gridParent && hasPrintField) {
        platform::Control* summary = ownerElement(kMain);
        if (kMain >= 0 && !summary) {
            failure = QStringLiteral("4 поле, в которое записывается печатное значение, не найдено");
            return false;
        }
        if (summary) writes.push_back({summary, nullptr, 0, 0, summaryText});
    }

    // 2. and 4. The value, or an empty text without electronic data.
    const QString value = electronic ? fragment : QString();
    if (gridParent) {
        writes.push_back({nullptr, OwnerGrid, rowMain, OwnerGrid->Cols() - 1, value});
        // A row whose print cell would stay empty shows the readable text of its value.
        for (int c = 1; c < OwnerGrid->Cols() - 1; ++c) {
            const int tableRow = kMain % 1000;
            const QString table = tableRow >= 0 && tableRow < od.FieldCount() ? od.sI[tableRow] : QString();
            const int first = OwnerMain ? editor::НомерНачальныйТаблицы(table, false).value_or(-1)
                                        : OwnerWindow->НомерНачальныйТаблицы(table).value_or(-1);
            const int k = first + c - 1;
            if (first < 0 || k >= od.ColumnCount() || platform::Val(QStringLiteral("0") + od.ICm[k]) != 20) continue;
            bool written = false;
            for (const Write& w : writes)
                if (w.grid && w.col == c && !w.text.isEmpty()) written = true;
            if (!written && electronic) writes.push_back({nullptr, OwnerGrid, rowMain, c, ReadableFragmentText(value)});
        }
    } else {
        platform::Control* target = ownerElement(qMain);
        if (!target) {
            failure = QStringLiteral("4 поле, в котором хранятся сведения, не найдено");
            return false;
        }
        writes.push_back({target, nullptr, 0, 0, value});
    }

    // 3. The summary of a declarant or a request.
    if (!gridParent && (section == QStringLiteral("Declarant") || section == QStringLiteral("Requests_GZK_Realty"))) {
        platform::Control* summary = ownerElement(kMain);
        if (summary) {
            QString text;
            if (electronic)
                text = section == QStringLiteral("Requests_GZK_Realty") ? QStringLiteral("заявление заполнено")
                       : naturalPersonAtSave_ ? QStringLiteral("Физическое лицо")
                                              : QStringLiteral("Организация");
            writes.push_back({summary, nullptr, 0, 0, text});
        }
    }

    // All targets are there: write.
    bool changed = false;
    for (const Write& w : writes) {
        if (w.grid) {
            changed = changed || w.grid->TextMatrix(w.row, w.col) != w.text;
            w.grid->SetTextMatrix(w.row, w.col, w.text);
        } else {
            changed = changed || w.control->Text() != w.text;
            w.control->SetText(w.text);
        }
    }
    if (changed || electronic) {
        if (OwnerMain) {
            editor::Flags().NoSave = true;
            OwnerMain->ЗаголовокОкна();
        } else {
            OwnerWindow->NoSaveM = true;
            OwnerWindow->ЗаголовокОкна();
        }
    }
    return true;
}

} // namespace subdoc
