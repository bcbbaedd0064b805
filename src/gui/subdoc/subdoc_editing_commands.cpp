// The editing commands of the second editor: copy and paste of the focused field or table, the move to
// the next field on Enter, the symbol insertion, and the clearing of the sub-document or of a group of
// its fields; and the test whether an instance of a section holds data.
#include "dialogs/frm_sim.h"
#include "dialogs/small_dialogs.h"
#include "editor/engine/edit_engine.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

namespace {

const QString kCopied = QStringLiteral("Копирование в буфер обмена выполнено.");
const QString kNotCopied = QStringLiteral("Копирование в буфер обмена не выполнено.");
const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kNotDate = QStringLiteral("Текст не является датой. Вставка не выполнена.");

bool IsCellEditor(const platform::Control* c) {
    if (!c) return false;
    const QString& n = c->Name;
    return n == QStringLiteral("ICm1") || n == QStringLiteral("CmU2") || n == QStringLiteral("CmT") ||
           n == QStringLiteral("txtEdit");
}

QString SelectedText(const platform::Control* c) {
    if (auto* t = dynamic_cast<const platform::TextBox*>(c)) return t->SelText();
    if (auto* cb = dynamic_cast<const platform::ComboBox*>(c)) return cb->SelText();
    return {};
}

// A text read as a date, invalid when it is none.
QDateTime DateOf(const QString& text) {
    const QString xml = startup::DateToXml(text);
    if (xml.isEmpty()) return {};
    return QDateTime(QDate::fromString(xml, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

} // namespace

void frmMDMulti::CopySelection() {
    platform::Control* active = ActiveControl();
    if (IsCellEditor(active)) {
        if (auto* g = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0))) CopyClipboard(*g);
        Status(kCopied);
        return;
    }
    if (active == &TS1) {
        if (platform::Tab* tab = TS1.SelectedItem()) platform::ClipboardSetText(tab->Caption());
        Status(kCopied);
        return;
    }
    const int id = ЭлементНомер(active);
    if (id < 0) {
        Status(kNotCopied);
        return;
    }
    const int row = id % 1000;
    const QString kind = row < DefsM.FieldCount() ? sEM[row] : QString();
    if (kind == QStringLiteral("Таблица")) {
        if (auto* g = dynamic_cast<platform::FlexGrid*>(Элемент(id, 0))) CopyClipboard(*g);
    } else if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") ||
               kind == QStringLiteral("Выбор") || kind == QStringLiteral("Комбо")) {
        platform::ClipboardSetText(SelectedText(active));
    } else if (kind == QStringLiteral("Дата")) {
        auto* dt = dynamic_cast<platform::DatePicker*>(active);
        if (!dt || !dt->DateValue().isValid()) {
            Status(kNotCopied);
            return;
        }
        platform::ClipboardSetText(dt->DateValue().date().toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        // A check box, a password and the like have nothing to copy: the status says so.
        Status(kNotCopied);
        return;
    }
    Status(kCopied);
}

void frmMDMulti::Вставить(bool insert) {
    QString text = platform::ClipboardGetText();
    if (text.isEmpty()) {
        Status(QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        return;
    }
    platform::Control* active = ActiveControl();
    if (IsCellEditor(active)) {
        auto* g = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0));
        if (!g) {
            Status(kNotPasted);
            return;
        }
        // A value says how it went itself; a block that went in is said here, a refused or cancelled one has said so.
        if (PasteClipboard(*g, text, active, insert)) Status(kPasted);
        return;
    }
    const int id = ЭлементНомер(active);
    if (id < 0) {
        Status(kNotPasted);
        return;
    }
    const int row = id % 1000;
    const QString kind = row < DefsM.FieldCount() ? sEM[row] : QString();
    if (kind == QStringLiteral("Таблица")) {
        auto* g = dynamic_cast<platform::FlexGrid*>(Элемент(id, 0));
        if (!g) {
            Status(kNotPasted);
            return;
        }
        УбратьКомбо();
        g->SetRedraw(false);
        const bool wasBusy = BusyM;
        BusyM = true;
        const bool blockWritten = PasteClipboard(*g, text, g, insert);
        BusyM = wasBusy;
        g->SetRedraw(true);
        if (blockWritten) {
            Editing().EnterCellAfterCommand(g);
            Status(kPasted);
        }
        return;
    }
    if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") || kind == QStringLiteral("Комбо") ||
        kind == QStringLiteral("Выбор")) {
        // A one-line field takes the text as one line, a multi-line one every kind of line break as one; the user's
        // clipboard stays as it was.
        const QString clipboard = text;
        text = editor::engine::EditEngine::AsFieldTakes(active, text);
        if (text.isEmpty()) {
            // Nothing but line breaks, which a one-line field does not take.
            if (!insert) swallowPasteM_ = true;
            Status(kNotPasted);
            return;
        }
        // A text longer than the field takes is refused whole, with a message; the field's own paste of
        // the key is dropped too.
        if (!active->Locked() && !editor::engine::EditEngine::PasteFitsField(active, text, sCM[row])) {
            if (!insert) swallowPasteM_ = true;
            Status(kNotPasted);
            return;
        }
        if (!insert) {
            // Ctrl+V: the field pastes the clipboard itself; a text that had to become one line is
            // inserted here instead and the field's own paste of this key is dropped.
            if (text == clipboard) {
                Status(kPasted);
                return;
            }
            swallowPasteM_ = true;
        }
        if (active->Locked()) {
            Status(kNotPasted);
            return;
        }
        Status(editor::engine::EditEngine::InsertAtCaret(active, text) ? kPasted : kNotPasted);
        return;
    }
    if (kind == QStringLiteral("Дата")) {
        auto* dt = dynamic_cast<platform::DatePicker*>(active);
        const QDateTime date = DateOf(text.trimmed());
        if (!dt || !date.isValid()) {
            Status(kNotDate);
            return;
        }
        dt->SetDateValue(date);
        Status(kPasted);
        return;
    }
    Status(kNotPasted);
}

void frmMDMulti::FocusNextField(int elementId) {
    auto candidate = [&]() -> int {
        for (int n = elementId + 1; n <= LastPlacedElement; ++n) {
            const int row = n % 1000;
            if (row < DefsM.FieldCount() && sEM[row] != QStringLiteral("Разделитель")) return n;
        }
        return -1;
    };
    int next = elementId < LastPlacedElement ? candidate() : -1;
    while (next < 0 && VS1.Value() < VS1.Max()) {
        VS1.SetValue(VS1.Value() + 1);
        next = candidate();
    }
    // The field found gets the focus (not merely the last field in view).
    if (next >= 0)
        if (platform::Control* c = Элемент(next, 0)) c->SetFocus();
}

void frmMDMulti::ShowSymbolDialog() {
    if (auto* combo = dynamic_cast<platform::ComboBox*>(ActiveControl())) {
        SavedSelStart = combo->SelStart();
        SavedSelLength = combo->SelLength();
    }
    editor::Dialogs().DialogResult = false;
    dialogs::frmSim picker;
    picker.Form_Load();
    dialogs::ShowModal(picker);
    if (editor::Dialogs().DialogResult) ВставитьСИМВ(dialogs::Picks().ChosenSymbol);
}

void frmMDMulti::ВставитьСИМВ(const QString& symbol) {
    platform::Control* active = ActiveControl();
    if (!active) return;
    const QString n = active->Name.toUpper();
    if (n.size() < 3) return;
    // The grid entered last counts only while it lies on the tab shown.
    auto shownGrid = [this]() -> platform::FlexGrid* {
        auto* g = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0));
        const platform::Tab* tab = TS1.SelectedItem();
        const int row = FGIndexM % 1000;
        if (!g || !tab || row >= DefsM.FieldCount() || sRM[row] != tab->Tag) return nullptr;
        int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
        if (instance == 0) instance = 1;
        return FGIndexM / 1000 + 1 == instance ? g : nullptr;
    };
    platform::FlexGrid* g = nullptr;
    const bool textLike =
        n.startsWith(QStringLiteral("TEXT")) || n.startsWith(QStringLiteral("CM")) || n == QStringLiteral("TXTEDIT");
    if (textLike) {
        g = shownGrid();
        if (g && g->Row() == g->RowSel() && g->Col() == g->ColSel()) g = nullptr;
    } else if (n.startsWith(QStringLiteral("DT"))) {
        auto* dt = dynamic_cast<platform::DatePicker*>(active);
        const QDateTime date = DateOf(symbol);
        if (!dt || !date.isValid()) {
            Status(kNotPasted);
            return;
        }
        dt->SetDateValue(date);
        Status(kPasted);
        return;
    } else if (n.startsWith(QStringLiteral("FG"))) {
        g = dynamic_cast<platform::FlexGrid*>(active);
    } else if (n == QStringLiteral("CMU2") || n == QStringLiteral("ICM1")) {
        g = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0));
    } else {
        Status(kNotPasted);
        return;
    }
    if (g) {
        int r1 = g->Row(), r2 = g->RowSel(), c1 = g->Col(), c2 = g->ColSel();
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        startup::SetGridSelection(g, r1, c1, r2, c2);
        УбратьКомбо();
        if ((r1 != r2 || c1 != c2) && platform::MsgBox(QStringLiteral("Вставить символ в выделенные ячейки?"),
                                                       platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
            const bool wasBusy = BusyM;
            BusyM = true;
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c) {
                    g->SetTextMatrix(r, c, symbol);
                    g->SetCellPicture(r, c, QPixmap());
                }
            BusyM = wasBusy;
            startup::SetGridSelection(g, r1, c1, r2, c2);
            NoSaveM = true;
            ЗаголовокОкна();
            Status(kPasted);
            return;
        }
    }
    if (dynamic_cast<platform::ComboBox*>(active)) {
        auto* combo = dynamic_cast<platform::ComboBox*>(active);
        combo->SetSelStart(SavedSelStart);
        combo->SetSelLength(SavedSelLength);
    }
    if (active->Locked()) {
        Status(kNotPasted);
        return;
    }
    // A symbol that would take the field past its limit is refused and told, as a paste too long for it is.
    if (!Editing().SymbolFits(*active, symbol)) return;
    Status(editor::engine::EditEngine::InsertAtCaret(active, symbol) ? kPasted : kNotPasted);
}

void frmMDMulti::ClearFields(int mode) {
    if (platform::MsgBox(QStringLiteral("Данное действие невозможно отменить. Очистить поля?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    Status(QStringLiteral("Идет удаление сведений..."));
    if (mode == -1) {
        const bool wasLoading = LoadingM;
        LoadingM = true;
        СоздатьФайл();
        LoadingM = wasLoading;
    } else {
        ClearFieldGroup(mode);
    }
    Status(QStringLiteral("Поля успешно очищены."));
    NoSaveM = true;
    ЗаголовокОкна();
}

void frmMDMulti::ClearFieldGroup(int mode) {
    if (mode != 0 && mode != 1) return;
    static const QStringList textKinds{QStringLiteral("Текст"), QStringLiteral("ТекстДата"), QStringLiteral("ТекстН"),
                                       QStringLiteral("Комбо"), QStringLiteral("Обзор"),     QStringLiteral("Шрифт"),
                                       QStringLiteral("Цвет"),  QStringLiteral("Исправить"), QStringLiteral("Расчет")};
    for (int t = 1; t <= TS1.Count(); ++t) {
        platform::Tab* tab = TS1.Item(t);
        if (!tab) continue;
        const int section = НомерРаздела(tab->Tag);
        int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
        if (instance == 0) instance = 1;
        if (section < 0 || !InstancesM.Present(instance, section)) continue;
        for (int row = 0; row < DefsM.FieldCount(); ++row) {
            if (sRM[row] != tab->Tag) continue;
            const bool printOnly = sIM[row].left(7) == QStringLiteral("NotXML_");
            if (printOnly != (mode == 0)) continue;
            const int id = (instance - 1) * 1000 + row;
            platform::Control* c = Элемент(id, 0);
            if (!c) continue;
            if (sEM[row] == QStringLiteral("Таблица"))
                ОчиститьТаблицу(c);
            else if (textKinds.contains(sEM[row]))
                c->SetText(QString());
        }
    }
}

bool frmMDMulti::InstanceHasData(const QString& sectionKey, int instance) {
    if (instance < 1) instance = 1;
    for (int row = 0; row < DefsM.FieldCount(); ++row) {
        if (sRM[row] != sectionKey) continue;
        const int first = НомерЗакладки(sIM[row]);
        const int examined = first >= 0 ? first : row;
        const QString& kind = sEM[examined];
        if (kind == QStringLiteral("Надпись") || kind == QStringLiteral("Разделитель") ||
            kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет"))
            continue;
        const int id = (instance - 1) * 1000 + examined;
        platform::Control* c = Элемент(id, 0);
        if (!c) continue;
        if (kind == QStringLiteral("Таблица")) {
            if (auto* g = dynamic_cast<platform::FlexGrid*>(c); g && !startup::GridIsEmpty(*g)) return true;
        } else if (kind == QStringLiteral("Дата")) {
            // A date holds data when the user set one, or when it holds another day than the one a
            // cleared picker shows.
            auto* dt = dynamic_cast<platform::DatePicker*>(c);
            if (dt && dt->DateValue().isValid() &&
                (userDatesM_.count(id) != 0 || dt->DateValue().date() != QDate::currentDate()))
                return true;
        } else if (!c->Text().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace subdoc
