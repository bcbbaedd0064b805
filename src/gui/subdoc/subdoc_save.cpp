// Saving the value of a second editor into its owner: the questions about what was entered, the field
// checks into the save protocol, the value built from the fields, the consistency warnings, and the
// write-back of the print-only values, the value and its summary into the owner, all at once.
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"
#include "startup/protocol.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_checks.h"
#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_fragment_build.h"

namespace subdoc {

namespace {

// Field keys with this prefix mark print-only fields. They are tested without the key and
// person-rule checks, they are kept apart from the electronic value, and the write-back takes the
// rest of the key as the name of the owner's mirror column.
const QString kNotXml = QStringLiteral("NotXML_");
// Status text shown on most paths that give up the save.
const QString kNotSaved = QStringLiteral("Сохранение не выполнено.");

// Test A passes true as CleanText's dash flag and lets a bare "-" count for browse and fix fields.
// Test B passes false and rejects that "-".
enum class Test { A, B };

// An empty list never matches.
bool IsOneOf(const QString& kind, std::initializer_list<const char16_t*> kinds) {
    for (const char16_t* k : kinds)
        if (kind == QStringView(k)) return true;
    return false;
}

// Whether a field element holds a value by test A or B of the save.
bool HoldsValue(const FieldDef& f, platform::Control* c, Test test) {
    const bool dash = test == Test::A;
    auto cleaned = [&] {
        QString t = c ? c->Text() : QString();
        return startup::CleanText(t, dash);
    };
    // A print-only field skips the lock and kind checks: any text that cleans to something other
    // than empty or "-" counts.
    if (f.key.startsWith(kNotXml)) {
        const QString v = cleaned();
        return !v.isEmpty() && v != QStringLiteral("-");
    }
    // Only keys accepted by IsLockableRequestKey can be locked. A locked text-like or browse field
    // never holds a value, so it can neither make the save electronic nor be validated.
    const bool locked = IsLockableRequestKey(f.key) && c && c->Locked();
    if (IsOneOf(f.kind, {u"Текст", u"ТекстДата", u"ТекстН", u"Комбо", u"Выбор", u"Расчет", u"Шрифт", u"Цвет"})) {
        if (locked) return false;
        const QString v = cleaned();
        return !v.isEmpty() && v != QStringLiteral("-");
    }
    // Browse and fix text is used uncleaned. Under test A even "-" counts; under B it does not.
    if (IsOneOf(f.kind, {u"Обзор", u"Исправить"})) {
        if (locked) return false;
        const QString v = c ? c->Text() : QString();
        return !v.isEmpty() && (dash || v != QStringLiteral("-"));
    }
    // Date and checkbox kinds count whenever their control exists, whatever it shows.
    if (IsOneOf(f.kind, {u"Дата", u"ГалочкаДа", u"ГалочкаНет"})) return c != nullptr;
    if (f.kind == QStringLiteral("Таблица")) return c && !startup::GridIsEmptyOrDash(c);
    // Separators and unknown kinds never hold a value.
    return false;
}

// If both counts are zero, only the line break is appended.
void WriteClosingLines() {
    const startup::ProtocolState& p = startup::Protocol();
    QString text = QStringLiteral("\r\n");
    if (p.ErrorCount > 0)
        text += QStringLiteral("Ошибок: ") + QString::number(p.ErrorCount) +
                QStringLiteral(". При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть заполнить "
                               "или изменить информацию и повторить сохранение.\r\n");
    if (p.WarningCount > 0)
        text += QStringLiteral("Предупреждений: ") + QString::number(p.WarningCount) +
                QStringLiteral(". Предупреждения не являются ошибками, они выдаются, если есть сомнения "
                               "(несоответствия) в правильности введенной информации. Если Вы уверены, что "
                               "информация введена верно, то предупреждения можно игнорировать.\r\n");
    const QString path = startup::ProtocolFilePath(startup::ProtocolJob::Save);
    platform::FileSystem().AppendText(path, text, platform::TextEncoding::Ansi);
}

void ShowProtocol() {
    const QString path = startup::ProtocolFilePath(startup::ProtocolJob::Save);
    const QString text = platform::FileSystem().ReadAll(path);
    // An empty or unreadable protocol file shows nothing.
    if (text.isEmpty()) return;
    ShowSaveProtocol(text);
}

} // namespace

void frmMDMulti::SaveCommand(bool close) {
    bool saved = false;
    SaveToOwner(close, saved);
    // A failed save leaves the window open even when closing was asked.
    if (saved && close) Unload();
}

// The first parameter is not read; `saved` turns true only on the success path at the end.
void frmMDMulti::SaveToOwner(bool, bool& saved) {
    // The field the user is still in is saved as leaving it makes it.
    ReadForOutput output(*this);
    // 1.
    saved = false;
    // Reset on every save. AgentPartEmpty stays true unless step 7 finds agent text. The neighbour
    // numbers stay empty unless an electronic value is built.
    AgentPartEmpty = true;
    NeighbourNumbersText.clear();
    const QString section = DefsM.SectionKeys.empty() ? QString() : DefsM.SectionKeys.front();
    // Kept in a member because WriteBack reads it to choose the Declarant summary. It is true only
    // when the first section is Declarant and the first ОПФ1 option exists and is checked.
    naturalPersonAtSave_ = section == QStringLiteral("Declarant") && ОПФ1.at(0) && ОПФ1.at(0)->Checked();
    const SubdocModel model = FragmentModel();
    const bool person = naturalPersonAtSave_;
    auto admits = [&](const FieldDef& f) { return PersonRuleAdmits(model, f.key, person); };
    // Visits every non-separator field in each present instance, field by field, all instances of
    // one field before the next. The id is (instance - 1) * 1000 + field row, so field 5 of
    // instance 2 is 1005. A visitor returning false ends the whole walk.
    auto forEachElement = [&](auto&& visit) {
        for (int i = 0; i < model.FieldCount(); ++i) {
            const FieldDef& f = model.fields[i];
            if (f.kind == QStringLiteral("Разделитель")) continue;
            for (int e = 1; e <= model.Instances(); ++e) {
                if (!model.Present(e)) continue;
                if (!visit(f, (e - 1) * 1000 + i)) return;
            }
        }
    };
    // 2. A protocol that cannot be written would hide the problems it is to hold.
    if (!startup::WriteProtocol(true, QString(), 0, 0, false, false, formname, false, true, false)) {
        platform::MsgBox(QStringLiteral("Не удалось записать протокол ошибок \"") +
                             startup::ProtocolFilePath(startup::ProtocolJob::Save) +
                             QStringLiteral("\". Сохранение не выполнено."),
                         platform::vbExclamation);
        Status(kNotSaved);
        return;
    }
    // 3.
    Status(QStringLiteral("Сохранение..."));
    // 4.
    bool anything = false;
    // `anything` is overwritten on each visit, but the walk stops at the first true. It therefore
    // ends true exactly when some element holds a value under test A.
    forEachElement([&](const FieldDef& f, int id) {
        platform::Control* c = Элемент(id, 0);
        if (f.key.startsWith(kNotXml))
            anything = HoldsValue(f, c, Test::A);
        else
            anything = !f.key.isEmpty() && admits(f) && HoldsValue(f, c, Test::A);
        return !anything;
    });
    // Stays false when nothing was entered; the write-back then puts an empty text where the value
    // lives.
    bool electronic = false;
    // The element id of the first print-only field empty under test B, or -1.
    int firstEmptyPrint = -1;
    if (anything) {
        // 5.
        bool printMark = false;
        bool stop = false;
        // This walk runs to the end unless the user answers No. Only the first empty print-only
        // field is asked about, and only when the owner is the main window; otherwise it is just
        // recorded.
        forEachElement([&](const FieldDef& f, int id) {
            platform::Control* c = Элемент(id, 0);
            if (f.key.startsWith(kNotXml)) {
                if (HoldsValue(f, c, Test::B)) {
                    printMark = true;
                } else if (firstEmptyPrint < 0) {
                    if (OwnerIsMain()) {
                        const int answer = platform::MsgBox(
                            QStringLiteral("Не заполнено обязательное поле для печатного документа \"") + f.label +
                                QStringLiteral("\". Продолжить сохранение?"),
                            platform::vbQuestion | platform::vbYesNo);
                        if (answer == platform::vbNo) {
                            stop = true;
                            return false;
                        }
                    }
                    firstEmptyPrint = id;
                }
            } else if (!electronic && !f.key.isEmpty() && admits(f) && HoldsValue(f, c, Test::B)) {
                electronic = true;
            }
            return true;
        });
        if (stop) {
            Status(kNotSaved);
            return;
        }
        // 6.
        if (!OwnerIsMain() && printMark && !electronic) {
            platform::MsgBox(QStringLiteral("Не удалось сохранить документ, так как не заполнены сведения для "
                                            "электронного документа."),
                             platform::vbExclamation);
            Status(kNotSaved);
            return;
        }
        if (OwnerIsMain() && printMark && !electronic) {
            const int answer = platform::MsgBox(
                QStringLiteral("Не заполнены сведения для электронного документа. Продолжить сохранение?"),
                platform::vbQuestion | platform::vbOKCancel);
            if (answer == platform::vbCancel) {
                Status(kNotSaved);
                return;
            }
        }
        // The first empty print-only field shows "добавлены сведения" only once the save has succeeded.
        if (!(electronic && !printMark)) firstEmptyPrint = -1;
    }
    if (electronic) {
        // 7.
        if (section == QStringLiteral("Declarant") && !person) {
            forEachElement([&](const FieldDef& f, int id) {
                if (!f.key.contains(QStringLiteral("Agent")) ||
                    !IsOneOf(f.kind, {u"Текст", u"Комбо", u"Таблица", u"ТекстДата", u"Обзор", u"Шрифт", u"Цвет",
                                      u"Исправить", u"ТекстН", u"Расчет", u"Выбор"}))
                    return true;
                platform::Control* c = Элемент(id, 0);
                QString text = c ? c->Text() : QString();
                if (f.kind == QStringLiteral("Таблица"))
                    text = c && !startup::GridIsEmpty(c) ? QStringLiteral("1") : "";
                if (!IsOneOf(f.kind, {u"Обзор", u"Исправить"})) text = startup::CleanText(text, true);
                if (text.isEmpty()) return true;
                AgentPartEmpty = false;
                return false;
            });
        }
        // 8.
        bool stop = false;
        // Validates each admitted, non-print, text-like element that is not locked. A No to the
        // folder question ends the save with nothing written.
        forEachElement([&](const FieldDef& f, int id) {
            if (f.key.isEmpty() || f.key.startsWith(kNotXml) || !admits(f) ||
                !IsOneOf(f.kind, {u"Текст", u"Комбо", u"Таблица", u"ТекстДата", u"Обзор", u"Шрифт", u"Цвет",
                                  u"Исправить", u"ТекстН", u"Расчет", u"Выбор"}))
                return true;
            platform::Control* c = Элемент(id, 0);
            if (IsLockableRequestKey(f.key) && c && c->Locked()) return true;
            if (f.key == QStringLiteral("Requests_GZK_Realty/ReqRegFolder") &&
                !CleanValue(c ? c->Text() : QString(), true).isEmpty()) {
                const int answer = platform::MsgBox(
                    QStringLiteral("Поле \"") + f.label +
                        QStringLiteral("\" заполнено. В этом случае сформируется заявление о представлении "
                                       "дополнительных документов на кадастровый учет. Продолжить сохранение?"),
                    platform::vbQuestion | platform::vbYesNo);
                if (answer == platform::vbNo) {
                    stop = true;
                    return false;
                }
            }
            // ErrorCount is read only after the whole walk, so every element is validated before
            // the save is refused.
            ValidateSection(id, output.Reading());
            return true;
        });
        if (stop) return;
        // 9.
        if (startup::Protocol().ErrorCount > 0) {
            WriteClosingLines();
            const int answer = platform::MsgBox(QStringLiteral("При сохранении в введенных данных обнаружены "
                                                               "критические ошибки. \"ОК\" - открыть протокол ошибок."),
                                                platform::vbQuestion | platform::vbOKCancel);
            if (answer == platform::vbOK) ShowProtocol();
            Status(QStringLiteral("Сохранение не выполнено. Обнаружены ошибки."));
            return;
        }
    }
    // 10.
    platform::XmlDocument document;
    QString fragment;
    bool built = false;
    if (electronic) {
        BuildOptions options;
        options.naturalPerson = person;
        options.agentPartEmpty = AgentPartEmpty;
        const BuildResult result = BuildFragment(model, options, document);
        NeighbourNumbersText = result.neighbourNumbers;
        // Each damaged nested part adds one line to the save protocol, before the warning count
        // below is read.
        for (const QString& damaged : result.damagedNested)
            startup::WriteProtocol(false,
                                   QStringLiteral("Возможно, некорректно заполнены сведения вложенного документа "
                                                  "на вкладке \"") +
                                       model.sectionCaption + QStringLiteral("\": сведения \"") + damaged +
                                       QStringLiteral("…\" повреждены и не будут сохранены"),
                                   2, 1, false, false, QString(), false, true, false);
        const platform::XmlNode root = document.DocumentElement();
        // A root with neither children nor attributes counts as nothing built. The fragment then
        // stays empty and failure code 1 follows.
        built = root && (root.HasChildNodes() || root.AttributeCount() > 0);
        if (built) fragment = FragmentText(document);
    }
    // Runs even without electronic data, so a print-only save can still raise warnings.
    WriteConsistencyWarnings(model, electronic, OwnerIsMain(), NeighbourNumbersText);
    // 11.
    if (startup::Protocol().WarningCount > 0) {
        const int answer = platform::MsgBox(
            QStringLiteral("При сохранении в введенных данных сформированы предупреждения. Предупреждения не являются "
                           "ошибками, они выдаются, если есть сомнения (несоответствия) в правильности введенной "
                           "информации. \"ОК\" - не сохранять и открыть протокол ошибок, \"Отмена\" - продолжить "
                           "сохранение."),
            platform::vbQuestion | platform::vbOKCancel | platform::vbEscapeOK); // Esc does not continue the save
        // The protocol opens whichever button is pressed: OK abandons the save, Cancel continues
        // it.
        ShowProtocol();
        if (answer == platform::vbOK) {
            Status(QStringLiteral("Сохранение отменено.Сформированы предупреждения."));
            return;
        }
    }
    // A value of the owner that could not be read whole is replaced only when the user agrees.
    if (StoredValueUnread) {
        const int answer = platform::MsgBox(
            QStringLiteral("Сведения, сохраненные ранее, повреждены или содержат данные, которые в этом окне не "
                           "показываются. Заменить их введенными сведениями?"),
            platform::vbQuestion | platform::vbYesNo);
        if (answer != platform::vbYes) {
            Status(kNotSaved);
            return;
        }
    }
    // 12., 13.
    QString failure;
    // Each failure text starts with a code digit; this one is 1, and WriteBack uses 2 to 4.
    if (electronic && !built)
        failure = QStringLiteral("1 ни одно поле не дало сведений для электронного документа, сведения не записаны");
    if (failure.isEmpty()) {
        // The mark is set before WriteBack because WriteBack reads the print-only controls, so the
        // mark reaches the owner's summary or mirror cell. If the write-back fails, the mark is
        // removed again.
        if (firstEmptyPrint >= 0)
            if (platform::Control* c = Элемент(firstEmptyPrint, 0)) c->SetText(QStringLiteral("добавлены сведения"));
        if (!WriteBack(electronic, fragment, failure, output.Reading()) && firstEmptyPrint >= 0)
            if (platform::Control* c = Элемент(firstEmptyPrint, 0)) c->SetText(QString());
    }
    if (!failure.isEmpty()) {
        platform::MsgBox(QStringLiteral("При сохранении данных произошла ошибка: ") + failure + QStringLiteral("."),
                         platform::vbExclamation);
        Status(kNotSaved);
        // Side files are saved even when the save fails.
        SaveSideFiles();
        return;
    }
    editor::Dialogs().DialogResult = true;
    saved = true;
    output.DocumentWritten();
    StoredValueUnread = false;
    Status(QStringLiteral("Сохранено успешно."));
    NoSaveM = false;
    ЗаголовокОкна();
    SaveSideFiles();
}

// The reading argument is not used. The context is built on every call from filtrDoc and the
// current AgentPartEmpty, so step 7 must have run first.
void frmMDMulti::ValidateSection(int elementId, const editor::OutputReading&) {
    CheckContext context;
    context.filtrDoc = filtrDoc;
    context.agentPartEmpty = AgentPartEmpty;
    ValidateElement(FragmentModel(), elementId, context);
}

} // namespace subdoc
