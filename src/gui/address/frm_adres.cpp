/*
 * Builds and runs the address dialog: a postal index, eleven level combo boxes, the code boxes and
 * three boxes of several lines, laid out in two columns on Frame1. Form_Load locates the
 * classifier, may offer to import a source into a store, opens the store through BDB and picks the
 * caption from the result. It then spreads an incoming address, either apostrophe-separated parts
 * or an OKATO code, over the controls and cuts the KLADR code into Parts. Mode, taken from the
 * editor's dialog choice, decides which parts are filled and where Enter moves. The close paths
 * set closed_; Form_Unload also closes the store.
 */
#include "address/frm_adres.h"

#include "address/kladr_import.h"
#include "address/kladr_import_ui.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/settings_fields.h"

#include <QFileInfo>

namespace address {

namespace {

// The fixed lists of the house, корпус, строение and квартира levels.
const std::array<QStringList, 4> kFixedLists = {
    QStringList{"_ д", "_ ГСК", "_ казарма", "_ уч", "_ вл", "_ бокс", "_ в/ч", "_ сооружение"},
    QStringList{"_ корп", "_ д", "_ уч", "_ вл", "_ гараж", "_ бокс", "_ строение", "_ сооружение"},
    QStringList{"_ строен", "_ корп", "_ блок", "_ литера"},
    QStringList{"_ кв", "_ бокс", "_ к", "_ пом"},
};

// The distance between the tops of the boxes of several lines.
constexpr int kMemoPitch = 780;

// Captions by level index: level i gets label i+1, because label 0 belongs to the postal index.
const char* const kLevelCaptions[frmAdres::kLevels] = {
    "Регион:", "Район:", "Город:",  "Городской район:", "Сельсовет:", "Населенный пункт:",
    "Улица:",  "Дом:",   "Корпус:", "Строение:",        "Квартира:",
};

} // namespace

// The controls exist before the Load and Unload handlers are hooked.
frmAdres::frmAdres() : Form(QStringLiteral("frmAdres")) {
    BuildControls();
    Load = [this] { Form_Load(); };
    UnloadEvent = [this](int& cancel) { Form_Unload(cancel); };
}

frmAdres::~frmAdres() = default;

// The caption goes to the left of the field, and both are placed inside Frame1.
void frmAdres::PlaceField(int labelIndex, const QString& caption, platform::Control& field, int left, int top,
                          int width, int height) {
    platform::Label& label = Labels[labelIndex];
    label.Name = QStringLiteral("Label1");
    label.Index = labelIndex;
    label.SetContainer(&Frame1);
    label.SetCaption(caption);
    // The right column's captions are longer.
    const int captionWidth = left > 5000 ? 2130 : 1880;
    label.SetWordWrap(height > 600);
    // A caption beside a box of several lines wraps; it reaches down to the next caption, or for the
    // last box of the column to the frame's bottom edge.
    int labelHeight = 300;
    // For Other at top 1680: 1680+780=2460 is below 4215-750=3465, so the caption is 780 tall. For
    // Name_Cons at 3240 the test fails, and the caption is 4215-3240-90=885 tall.
    if (height > 600) labelHeight = top + kMemoPitch < Frame1.Height() - 750 ? kMemoPitch : Frame1.Height() - top - 90;
    label.Move(left, top + 30, captionWidth, labelHeight);
    field.SetContainer(&Frame1);
    // The field starts 20 right of its caption and gives up the caption's extra width. In the
    // right column this means 5280+2130+20=7430 with width 3200-250=2950, so the field ends at
    // 10380, inside the 10530-wide frame.
    field.Move(left + captionWidth + 20, top, width - (captionWidth - 1880), height);
}

void frmAdres::BuildControls() {
    SetCaption(QString::fromUtf8(kCaption));
    SetBorderStyle(platform::vbFixedToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(platform::vbStartUpOwner);
    Move(0, 0, 10650, 5040);

    Frame1.Name = QStringLiteral("Frame1");
    Frame1.SetContainer(this);
    Frame1.Move(60, 0, 10530, 4215);

    Index1.Name = QStringLiteral("Index1");
    Index1.SetMaxLength(6);
    Txt1.Name = QStringLiteral("Txt1");
    Txt1.SetMaxLength(11);
    Txt2.Name = QStringLiteral("Txt2");
    Txt2.SetMaxLength(20);
    txt3.Name = QStringLiteral("txt3");
    txt3.SetMaxLength(11);
    Other.SetMaxLength(2500);
    Note.SetMaxLength(4000);
    Name_Cons.SetMaxLength(4000);
    for (platform::TextBox* memo : {&Other, &Note, &Name_Cons}) memo->SetScrollBars(2);

    // Left column: the index and the levels down to the корпус; right column: the rest.
    const int row = 390, leftX = 60, rightX = 5280, fieldW = 3200;
    // The index takes label 0 and the top row of the left column.
    PlaceField(0, QStringLiteral("Почтовый индекс:"), Index1, leftX, 120, 1200, 315);
    for (int level = 0; level < kLevels; ++level) {
        platform::ComboBox& c = Com[level];
        c.Name = QStringLiteral("Com");
        c.Index = level;
        const bool left = level <= 8;
        // Levels 0–8 sit on rows 1–9 of the left column, so level 0 is at 510 and level 8 at 3630.
        // Levels 9 and 10 open the right column at 120 and 510.
        const int top = left ? 120 + (level + 1) * row : 120 + (level - 9) * row;
        PlaceField(level + 1, QString::fromUtf8(kLevelCaptions[level]), c, left ? leftX : rightX, top, fieldW, 315);
        // Levels 7–10 get the fixed lists, kFixedLists[level-7].
        if (level >= 7)
            for (const QString& item : kFixedLists[level - 7]) c.AddItem(item);
    }
    // The code boxes continue the right column below levels 9 and 10, at 900 and 1290.
    PlaceField(12, QStringLiteral("Код ОКАТО:"), Txt1, rightX, 120 + 2 * row, 1700, 315);
    PlaceField(13, QStringLiteral("Код КЛАДР:"), Txt2, rightX, 120 + 3 * row, 2800, 315);
    PlaceField(14, QStringLiteral("Иное:"), Other, rightX, 120 + 4 * row, fieldW, 690);
    PlaceField(15, QStringLiteral("Неформализованное описание:"), Note, rightX, 120 + 4 * row + kMemoPitch, fieldW,
               690);
    PlaceField(16, QStringLiteral("Наименование некоммерческого объединения граждан:"), Name_Cons, rightX,
               120 + 4 * row + 2 * kMemoPitch, fieldW, 690);
    // 1560 is 2*kMemoPitch, so txt3 gets the same top as Name_Cons, 3240. It and its caption start
    // hidden, and txt3 starts disabled.
    PlaceField(17, QStringLiteral("ОКТМО:"), txt3, rightX, 120 + 4 * row + 1560, 1700, 315);
    txt3.SetVisible(false);
    txt3.SetEnabled(false);
    Labels[17].SetVisible(false);
    Labels[18].SetContainer(&Frame1); // spare caption, kept hidden
    Labels[18].SetVisible(false);

    Label2.Name = QStringLiteral("Label2");
    Label2.SetContainer(&Frame1);
    Label2.SetWordWrap(true);
    // Label2 lies across the bottom of the frame and starts hidden.
    Label2.Move(120, 4000, 10300, 375);
    Label2.SetVisible(false);

    // Buttons sit on the form at 4320, just below the frame's bottom edge at 4215.
    auto button = [this](platform::CommandButton& b, const char* name, const QString& caption, int left, int width) {
        b.Name = QString::fromLatin1(name);
        b.SetContainer(this);
        b.SetCaption(caption);
        b.Move(left, 4320, width, 375);
    };
    button(clear, "clear", QStringLiteral("Очистить"), 120, 1215);
    button(PasteOther, "PasteOther", QStringLiteral("Заполнить \"Иное\""), 1455, 1900);
    button(Command1, "Command1", QStringLiteral("ОК"), 8040, 1215);
    button(Command2, "Command2", QStringLiteral("Отмена"), 9375, 1215);

    // Tab order.
    int tab = 0;
    // Tab order: the index, the combos by level, then the rest as listed.
    Index1.SetTabIndex(tab++);
    for (auto& c : Com) c.SetTabIndex(tab++);
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Other, &Note, &Txt1, &Txt2, &txt3, &Name_Cons, &Command1, &Command2, &clear, &PasteOther})
        c->SetTabIndex(tab++);

    // Events.
    for (int level = 0; level < kLevels; ++level) {
        platform::ComboBox& c = Com[level];
        // Each handler carries its level; leaving a combo runs Com_Validate for that level.
        c.GotFocus = [this, level] { Com_GotFocus(level); };
        c.LostFocus = [this, level] { Com_Validate(level); };
        c.Change = [this, level] { Com_Change(level); };
        c.Click = [this, level] { Com_Click(level); };
        c.KeyDown = [this, level](int& code, int&) { Com_KeyDown(level, code); };
        c.KeyPress = [this, level](int& ascii) { Com_KeyPress(level, ascii); };
    }
    // Index1 selects all its text on each focus; the other boxes select only when they hold text.
    // The handler keeps a reference to the member box, which lives as long as the dialog.
    auto selectAll = [](platform::TextBox& t, bool always) {
        t.GotFocus = [&t, always] {
            if (always || !t.Text().isEmpty()) {
                t.SetSelStart(0);
                t.SetSelLength(int(t.Text().size()));
            }
        };
    };
    selectAll(Index1, true);
    for (platform::TextBox* t : {&Note, &Other, &Txt1, &Txt2, &txt3}) selectAll(*t, false);
    // Enter moves to next and is swallowed; with no next control, Enter passes through unchanged.
    // Esc is swallowed and closes the dialog.
    auto keys = [this](platform::TextBox& t, platform::Control* next) {
        t.KeyDown = [this, next](int& code, int&) {
            if (code == platform::vbKeyReturn && next) {
                code = 0;
                next->SetFocus();
            }
        };
        t.KeyPress = [this](int& ascii) {
            if (ascii == platform::vbKeyEscape) {
                ascii = 0;
                CloseByEsc();
            }
        };
    };
    keys(Index1, &Com[0]);
    keys(Txt1, &Txt2);
    keys(txt3, &Command1);
    keys(Note, nullptr);
    keys(Name_Cons, nullptr);
    keys(Txt2, nullptr);
    // Replaces the KeyDown that keys() just gave Txt2, so this assignment must come after that
    // call; Txt2 keeps its Esc handler. In modes 1 and 2 Enter goes to txt3, otherwise to
    // Name_Cons.
    Txt2.KeyDown = [this](int& code, int&) {
        if (code != platform::vbKeyReturn) return;
        code = 0;
        if (Mode == 1 || Mode == 2) {
            txt3.SetFocus();
        } else {
            Name_Cons.SetFocus();
        }
    };
    // Esc on OK or Cancel also closes the dialog.
    for (platform::CommandButton* b : {&Command1, &Command2}) {
        b->KeyPress = [this](int& ascii) {
            if (ascii == platform::vbKeyEscape) {
                ascii = 0;
                CloseByEsc();
            }
        };
    }
    clear.Click = [this] { clear_Click(); };
    PasteOther.Click = [this] { PasteOther_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

// The editor passed to ShowAddressDialog wins over the main form.
editor::Form1* frmAdres::Editor() const {
    return MainEditor ? MainEditor : editor::MainForm();
}

// Gives the current text of the part-0 control of a settings field in the editor. It is empty when
// there is no editor, the key has no row, or the control is missing.
QString frmAdres::SettingsFieldText(const QString& key) const {
    editor::Form1* main = Editor();
    const int row = editor::НомерЗакладки(key);
    if (!main || row < 0) return {};
    platform::Control* field = main->Элемент(row, 0);
    return field ? field->Text() : QString();
}

// Puts the store path into the on-screen settings field when one exists, and always saves it under
// the field-values section before telling the user.
void frmAdres::UseImportedStore(const QString& store) {
    const QString key = QStringLiteral("ПутьККладр");
    editor::Form1* main = Editor();
    const int row = editor::НомерЗакладки(key);
    if (platform::Control* field = main && row >= 0 ? main->Элемент(row, 0) : nullptr) field->SetText(store);
    platform::SaveSetting(platform::ProgramName(), settings::FieldValuesSection(), key, store);
    platform::MsgBox(QStringLiteral("Адресный классификатор импортирован в \"") + store +
                         QStringLiteral("\". Теперь на него указывает \"Путь к адресному классификатору (КЛАДР)\" "
                                        "в разделе \"Настройки\"."),
                     platform::vbInformation);
}

// One static record shared by every dialog, so what was told lasts from one opening to the next.
AddressNotes& Notes() {
    static AddressNotes notes;
    return notes;
}

// Tells once per path that the configured source is gone while the imported store is in use. When
// the test fails the memory is cleared, so a path that reappears and then vanishes again is
// reported again.
void frmAdres::TellMissingSource(const QString& opened) {
    QString& told = Notes().MissingSourceTold;
    const bool missing =
        !KladrPath.isEmpty() && !QFileInfo::exists(KladrPath) && DatabaseOpen && opened == DefaultImportTarget();
    if (!missing) {
        told.clear();
        return;
    }
    if (told == KladrPath) return;
    told = KladrPath;
    if (editor::Form1* main = Editor())
        main->Status(QStringLiteral("Источник классификатора \"") + KladrPath +
                     QStringLiteral("\" не найден, используется импортированный классификатор."));
}

// State is reset first because the same object can be loaded again after an Unload.
void frmAdres::Form_Load() {
    closed_ = false;
    DatabaseOpen = false;
    Mode = editor::Dialogs().DialogChoice;
    for (auto& rows : LevelRows) rows.clear();

    // Locating and opening the classifier.
    KladrPath = SettingsFieldText(QStringLiteral("ПутьККладр"));
    // The located path may differ from the setting, for example when the program's own store
    // stands first.
    QString path = LocateKladr(KladrPath);
    bool notImported = false;
    // The store stands before the source the setting names; a source it was not imported from is offered.
    if (path != KladrPath && IsImportSource(KladrPath) && path == DefaultImportTarget() &&
        OfferNewerSource(KladrPath, path))
        UseImportedStore(path);
    // A source still left gets an import offer; a returned path that differs from it is the new
    // store, and the setting follows it.
    if (IsImportSource(path)) {
        const QString imported = OfferImport(path);
        if (imported != path) UseImportedStore(imported);
        // Declined, cancelled or failed (its own box told why): the file is no store, and the dialog goes on
        // without a classifier.
        notImported = imported == path;
        path = imported;
    }
    // A default DbError counts as no error, so a declined import skips the open and takes the
    // first caption branch below.
    platform::DbError error = notImported ? platform::DbError{} : BDB.Open(path);
    if (!notImported && !error) {
        // The region list is filled before Refusal is read, so a store that opens but fails on its
        // first query still ends closed.
        ZapCombo(0, RegionQuery());
        // A store whose region list cannot be read serves as no classifier.
        error = BDB.Refusal();
        if (error) BDB.Close();
    }
    if (notImported) {
        SetCaption(QString::fromUtf8(kCaptionNoClassifier));
    } else if (!error) {
        // DatabaseOpen is set only on this branch.
        DatabaseOpen = BDB.IsOpen();
    } else if (error.kind == platform::DbErrorKind::Missing) {
        SetCaption(QString::fromUtf8(kCaptionNoClassifier));
    } else if (error.kind == platform::DbErrorKind::InUse) {
        TellStoreRefusal(error, path);
        SetCaption(QString::fromUtf8(kCaptionClassifierInUse));
    } else {
        // The address can still be typed by hand.
        TellStoreRefusal(error, path);
        SetCaption(QString::fromUtf8(kCaptionClassifierUnreadable));
    }
    // Runs after DatabaseOpen is set, which its test needs.
    TellMissingSource(path);
    // Each load may again tell each lookup refusal once.
    lookupRefusalsTold_.clear();

    Parts = CodeParts{};
    LastLookupKey.clear();
    // Modes 1 and 2 start from empty controls; other modes spread the editor's stored address.
    SpreadIncoming(Mode == 1 || Mode == 2 ? QString() : editor::AddressValues().AddressSource);
}

// InUse gets an information box with the description only. Other errors get an exclamation box
// with the engine code appended when it is nonzero: code 5 gives "…, код 5". The store note is
// added when the path is the program's own store.
void frmAdres::TellStoreRefusal(const platform::DbError& error, const QString& path) {
    if (error.kind == platform::DbErrorKind::InUse) {
        // Nothing is wrong with the file: the user is told that another program holds it.
        platform::MsgBox(error.description, platform::vbInformation);
        return;
    }
    // A failure of the file with the engine's code.
    QString text = error.description;
    if (error.code != 0) text += QStringLiteral(", код ") + QString::number(error.code);
    // The program's own store stands before every source: the user is told that it is kept, and how to replace it.
    if (path == DefaultImportTarget())
        text += QStringLiteral(". Файл классификатора оставлен без изменений. Чтобы заменить его, укажите папку с "
                               "файлами KLADR.DBF, STREET.DBF и DOMA.DBF или файл kladr.mdb в поле \"Путь к "
                               "адресному классификатору (КЛАДР)\" раздела \"Настройки\" — программа предложит "
                               "импорт.");
    platform::MsgBox(text, platform::vbExclamation);
}

// Each distinct refusal description is shown once per load of the dialog.
void frmAdres::TellLookupRefusal() {
    const platform::DbError error = BDB.Refusal();
    if (!error || lookupRefusalsTold_.contains(error.description)) return;
    lookupRefusalsTold_.append(error.description);
    TellStoreRefusal(error, BDB.Path());
}

// The empty, OKATO-only and apostrophe-separated paths each end by recording every combo's text in
// leftText_.
void frmAdres::SpreadIncoming(const QString& incoming) {
    auto& x = editor::AddressValues();
    if (incoming.isEmpty()) {
        for (platform::TextBox* t : {&Name_Cons, &Txt2, &Txt1, &Index1}) t->SetText({});
        for (auto& c : Com) SetTextQuiet(c, {});
        for (platform::TextBox* t : {&Note, &Other, &txt3}) t->SetText({});
        for (int level = 0; level < kLevels; ++level) leftText_[level] = Com[level].Text();
        return;
    }
    // The OKATO path puts the code into Txt1, looks up the KLADR code and shows levels 0, 1, 2 and
    // 5. Each level is shown from a 13-character object code, zero-padded after its part. A code
    // starting "77000" gives region "77" and district "000", so level 1 shows nothing.
    if (x.AddressOkatoOnly) {
        Txt1.SetText(incoming);
        const QString code = DatabaseOpen ? BDB.CodeByOkato(incoming) : QString();
        Txt2.SetText(code);
        if (code.isEmpty()) return;
        auto show = [this](int level, const QString& objectCode) {
            if (auto item = BDB.ItemByCode(objectCode)) Com[level].SetText(*item);
        };
        Parts.Region = code.mid(0, 2);
        show(0, Parts.Region + QStringLiteral("00000000000"));
        Parts.District = code.mid(2, 3);
        // Each level's list is refreshed after the parts above it are set and before its own item
        // is shown.
        RefreshLevelList(1);
        if (Parts.District != QLatin1String("000")) show(1, Parts.Region + Parts.District + QStringLiteral("00000000"));
        Parts.City = code.mid(5, 3);
        RefreshLevelList(2);
        if (Parts.City != QLatin1String("000"))
            show(2, Parts.Region + Parts.District + Parts.City + QStringLiteral("00000"));
        Parts.Locality = code.mid(8, 3);
        RefreshLevelList(5);
        if (Parts.Locality != QLatin1String("000"))
            show(5, Parts.Region + Parts.District + Parts.City + Parts.Locality + QStringLiteral("00"));
        // The house part is set to zeros here.
        Parts.House = QStringLiteral("0000");
        for (int level = 0; level < kLevels; ++level) leftText_[level] = Com[level].Text();
        return;
    }
    // Part order: 0 KLADR code, 1 OKATO, 2 index, 3–6 levels 0, 1, 2 and 5, 7–9 levels 6–8, 10
    // level 10, 11 level 9, 12–13 levels 3–4, 14 Note, 15 Other, 16 Name_Cons or txt3.
    const QStringList parts = incoming.split(QLatin1Char('\''));
    // Parts past the end are skipped and each value is trimmed; combos go through SetTextQuiet,
    // other controls through SetText.
    auto put = [this, &parts](int i, platform::Control& c) {
        if (i >= parts.size()) return;
        if (auto* combo = dynamic_cast<platform::ComboBox*>(&c)) {
            SetTextQuiet(*combo, parts[i].trimmed());
        } else {
            c.SetText(parts[i].trimmed());
        }
    };
    put(0, Txt2);
    put(1, Txt1);
    put(2, Index1);
    put(3, Com[0]);
    put(4, Com[1]);
    put(5, Com[2]);
    put(6, Com[5]);
    // Mode 2 leaves the street to квартира levels and the notes empty. Mode 1 fills them but puts
    // part 16 into txt3 instead of Name_Cons.
    if (Mode != 2) {
        put(7, Com[6]);
        put(8, Com[7]);
        put(9, Com[8]);
        put(11, Com[9]);
        put(10, Com[10]);
        put(14, Note);
        put(15, Other);
        if (Mode != 1) put(16, Name_Cons);
    }
    put(12, Com[3]);
    put(13, Com[4]);
    if (Mode == 1 || Mode == 2) put(16, txt3);
    // The code is cut 2/3/3/3/4 at fixed places. The house, positions 15–18, is read only when the
    // untrimmed part is exactly 20 characters long.
    const QString code = parts.value(0).trimmed();
    if (!code.isEmpty()) {
        Parts.Region = code.mid(0, 2);
        Parts.District = code.mid(2, 3);
        Parts.City = code.mid(5, 3);
        Parts.Locality = code.mid(8, 3);
        Parts.Street = code.mid(11, 4);
        if (parts.value(0).size() == 20) Parts.House = parts.value(0).mid(15, 4);
    }
    // Mode 2 always has a zero street, whatever the code held.
    if (Mode == 2) Parts.Street = QStringLiteral("0000");
    // What came in stands as it is until the user changes it: leaving a list without a change keeps
    // its code part, and the lookup does not replace the incoming codes.
    for (int level = 0; level < kLevels; ++level) leftText_[level] = Com[level].Text();
    // The lookup key matches the incoming parts, so the first lookup sees no change.
    LastLookupKey = Parts.LookupKey();
    // The Tag of levels 7–9 keeps their incoming text.
    for (int level = 7; level <= 9; ++level) Com[level].Tag = Com[level].Text();
}

// The store is closed on every unload path, including Esc and Cancel.
void frmAdres::Form_Unload(int&) {
    BDB.Close();
    closed_ = true;
}

// Empties the controls only; Parts, leftText_ and LastLookupKey keep their values.
void frmAdres::clear_Click() {
    for (platform::TextBox* t : {&Index1, &Other, &Note, &Txt1, &Txt2, &txt3, &Name_Cons}) t->SetText({});
    for (auto& c : Com) SetTextQuiet(c, {});
}

// Cancel restores the base caption and reports false through the editor's DialogResult.
void frmAdres::Command2_Click() {
    SetCaption(QString::fromUtf8(kCaption));
    editor::Dialogs().DialogResult = false;
    Unload();
    closed_ = true;
}

void frmAdres::CloseByEsc() {
    Unload();
    closed_ = true;
}

// Owner and editor are set before Show(true). If the dialog is still loaded when Show returns, it
// is unloaded before the local object is destroyed.
void ShowAddressDialog(const QString& owner, editor::Form1* mainEditor) {
    frmAdres dialog;
    dialog.isOwner = owner;
    dialog.MainEditor = mainEditor;
    dialog.Show(true);
    if (dialog.IsLoaded()) dialog.Unload();
}

} // namespace address
