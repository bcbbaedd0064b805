// The postal index, OKATO and house lookup of the address dialog, the "Иное" command and OK.
#include "address/frm_adres.h"

#include "address/address_string.h"
#include "address/address_words.h"
#include "address/house_lookup.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "startup/text_routines.h"

namespace address {

// ZapIndex runs only with an open classifier and redoes its lookups only when the code parts'
// lookup key or any house, корпус or строение text (levels 7 to 9) differs from what the last
// lookup used. The Tag of each of those lists holds the text it had then. The key is stored and
// the layout reapplied either way.
void frmAdres::ZapIndex() {
    if (!DatabaseOpen) return;
    bool changed = Parts.LookupKey() != LastLookupKey;
    for (int level = 7; level <= 9; ++level) changed = changed || Com[level].Text() != Com[level].Tag;
    if (changed) {
        // The street's row, or the settlement's when no street is chosen.
        Label2.SetVisible(false);
        std::optional<KladrRow> found;
        // A street part other than "0000" means a street was chosen. Its row is the one whose item
        // equals the street text, so a street that matches no row's item empties the index and
        // both code fields.
        if (Parts.Street != QLatin1String("0000")) {
            if (auto rows = BDB.StreetRows(Parts)) {
                for (const KladrRow& row : *rows) {
                    if (row.Item() == Com[6].Text()) {
                        found = row;
                        break;
                    }
                }
            } else {
                TellLookupRefusal();
            }
        } else if (auto rows = BDB.SettlementRows(Parts)) {
            // Without a street, the first settlement row supplies the index and codes.
            if (!rows->empty()) found = rows->front();
        } else {
            TellLookupRefusal();
        }
        Index1.SetText(found ? found->Index : QString());
        Txt1.SetText(found ? found->Okato : QString());
        Txt2.SetText(found ? found->Code : QString());

        // The house row whose list holds the typed house.
        Label2.SetVisible(false);
        // The house part is reset before each lookup, so a house found earlier does not stay once
        // the typed house no longer matches.
        Parts.House = QStringLiteral("0000");
        // Mode 2 skips the house lookup and the note layout.
        if (Mode != 2) {
            const QString house = TrimBlanks(Com[7].Text());
            const QString korpus = TrimBlanks(Com[8].Text());
            const QString stroenie = TrimBlanks(Com[9].Text());
            // Recording the looked-up texts as Tags lets an unchanged house leave the next call's
            // changed check false.
            for (int level = 7; level <= 9; ++level) Com[level].Tag = Com[level].Text();
            // Texts that name no one building (a корпус in the house text and another in its own field, a word the
            // reader does not place) look up none.
            const QString typed = TypedHouseNumber(house, korpus, stroenie);
            if (!typed.isEmpty()) {
                auto rows = BDB.HouseRows(Parts);
                // A house table the store cannot read finds no house, and the user is told why.
                if (!rows) TellLookupRefusal();
                if (rows && !rows->empty()) {
                    std::vector<QString> lists;
                    lists.reserve(rows->size());
                    // Spaces are stripped from each row's Name before FindHouse matches the typed
                    // number, and the stripped list is what the note shows.
                    for (const KladrRow& row : *rows) lists.push_back(QString(row.Name).remove(QLatin1Char(' ')));
                    const int match = FindHouse(lists, typed);
                    if (match >= 0) {
                        const KladrRow& row = (*rows)[match];
                        Index1.SetText(row.Index);
                        Txt1.SetText(row.Okato);
                        Txt2.SetText(row.Code);
                        // The house part is the code from position 15 on, past the region,
                        // district, city, locality and street parts (2+3+3+3+4 = 15 characters).
                        Parts.House = row.Code.mid(15);
                        Label2.SetCaption(QStringLiteral("Дом в кладр (для сведения): ") + lists[match]);
                        Label2.SetVisible(true);
                    }
                }
            }
        }
    }
    LastLookupKey = Parts.LookupKey();
    if (Mode != 2) ApplyHouseNoteLayout();
}

void frmAdres::ApplyHouseNoteLayout() {
    // With the note shown, the frame, buttons and window grow by the note's height plus 100. For
    // example, a note 255 high puts the buttons at 4320+355 = 4675.
    const int extra = Label2.Visible() ? Label2.Height() + 100 : 0;
    Frame1.SetHeight(4215 + extra);
    for (platform::CommandButton* b : {&clear, &PasteOther, &Command1, &Command2}) b->SetTop(4320 + extra);
    SetHeight(5040 + extra);
}

void frmAdres::PasteOther_Click() {
    // Moving the address into "Иное" is offered only in mode 0.
    if (Mode == 1 || Mode == 2) return;
    auto& x = editor::AddressValues();
    x.AddressTypePrefixForced = false;
    x.AddressTypePrefix = false;
    if (editor::Form1* main = Editor()) {
        // The prefix flag comes from the main editor's prefix field when it exists: a nonzero
        // value or the text 1, -1 or True (any case) sets it, otherwise it stays false.
        const int row = editor::НомерЗакладки(QStringLiteral("МПАдресПреф"));
        if (platform::Control* flag = row >= 0 ? main->Элемент(row, 0) : nullptr) {
            const QString t = flag->Text().trimmed();
            x.AddressTypePrefix = flag->Value() != 0 || t == QLatin1String("1") || t == QLatin1String("-1") ||
                                  t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        }
    }
    const QString question = QStringLiteral(
        "Перенести введенный адрес в реквизит \"Иное\"?\r\nВ реквизит \"Иное\" вводится дополнительная или "
        "уточняющая информация об адресе объекта учета, а в \"Неформализованное описание\" - "
        "местоположение объекта, если отсутствует акт органа власти или местного самоуправления о "
        "присвоении адреса.\r\nПродолжить?");
    // Any answer but Yes leaves the dialog as it was.
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) != platform::vbYes) return;
    QStringList texts;
    for (auto& c : Com) texts << c.Text();
    const QString other = OtherTextOf(texts, x.AddressTypePrefix, x.AddressTypePrefixForced);
    // The lists are emptied quietly so that Com_Change starts no type-ahead on them.
    for (auto& c : Com) SetTextQuiet(c, {});
    Txt1.SetText({});
    Txt2.SetText({});
    Other.SetText(other);
    Label2.SetVisible(false);
    ApplyHouseNoteLayout();
}

void frmAdres::Command1_Click() {
    auto& x = editor::AddressValues();
    AddressFields f;
    f.Kladr = Txt2.Text();
    f.Okato = Txt1.Text();
    f.Index = Index1.Text();
    for (int level = 0; level < kLevels; ++level) f.Levels[level] = Com[level].Text();
    f.Note = Note.Text();
    f.Other = Other.Text();
    f.NameCons = Name_Cons.Text();
    f.Oktmo = txt3.Text();

    // In OKATO-only mode the result is the OKATO text alone and AddressTextResult is not rebuilt.
    const QString result = x.AddressOkatoOnly ? Txt1.Text() : BuildAddressString(f, Mode);
    // An address emptied in the dialog replaces a filled one only when the user says so.
    const bool wasFilled = !x.AddressSource.trimmed().remove(QLatin1Char('\'')).trimmed().isEmpty();
    const bool nowEmpty = QString(result).remove(QLatin1Char('\'')).trimmed().isEmpty();
    if (Mode != 1 && Mode != 2 && wasFilled && nowEmpty &&
        platform::MsgBox(QStringLiteral("Адрес не заполнен. Заменить прежний адрес пустым?"),
                         platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2) != platform::vbYes)
        return;

    if (!x.AddressOkatoOnly) x.AddressTextResult = BuildDisplayText(f, x.AddressCodesInText);
    x.AddressResult = result;
    editor::Dialogs().ChosenValue = x.AddressResult;

    editor::Form1* main = Editor();
    // The main editor's fields are written only in mode 0 without codes in the text, and only when
    // its caption equals isOwner after spaces are collapsed.
    if (main && Mode != 1 && Mode != 2 && !x.AddressCodesInText) {
        QString mainCaption = main->Caption();
        QString owner = isOwner;
        if (startup::CollapseSpaces(mainCaption) == startup::CollapseSpaces(owner)) {
            if (platform::Control* value = main->Элемент(x.AddressValueElement, 0)) value->SetText(x.AddressResult);
            if (!x.AddressOkatoOnly) {
                if (platform::Control* text = main->Элемент(x.AddressTextElement, 0))
                    text->SetText(DisplayFieldText(x.AddressTextResult));
            }
        }
    }
    // DialogResult is set only on this path; Cancel and Esc leave it untouched.
    editor::Dialogs().DialogResult = true;
    Unload();
    closed_ = true;
}

} // namespace address
