// The editor reset before a document is built, and the question to save a modified document.
#include "editor/form1.h"

#include "document/document_file.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/prompter.h"

namespace editor {

namespace {
template <class T> void UnloadSet(platform::ControlArray<T>& array) {
    array.UnloadAll();
    array.Template().SetVisible(false);
}
} // namespace

void Form1::ResetForm() {
    PartlyReadPath.clear();
    PartlyReadLines = 0;
    Timer1.SetEnabled(false);
    Timer1.SetInterval(0);
    DocumentFile.clear();
    DocumentStamp = {};
    // The auto-save's interval counts anew for the next document.
    StartAutoSaveClock();

    for (int k = 1; k <= 10; ++k) {
        UnloadSet(Text[k]);
        if (Text[k].Template().MaxLength() != 0) Text[k].Template().SetMaxLength(32767);
        UnloadSet(TextM[k]);
        UnloadSet(Label[k]);
        UnloadSet(LabelH[k]);
        UnloadSet(FG[k]);
        platform::FlexGrid& grid = FG[k].Template();
        grid.SetVisible(false);
        grid.SetRows(2);
        grid.SetCols(1);
        UnloadSet(Line[k]);
        UnloadSet(Cm[k]);
        UnloadSet(DT[k]);
        UnloadSet(Ch[k]);
        UnloadSet(Cmd[k]);
    }
    UnloadSet(CmT);
    CmT.Template().Clear();

    document::Instances().Reset(Defs());
    document::Rasters().Clear();
    // The empty editor stands at the top of the field rows, so that no tab of the next document takes
    // over the place the last one was scrolled to.
    VS1.SetValue(0);

    УбратьКомбо();
    HideBrowseButtons();

    TS1.Clear();
    for (const document::TabEntry& tab : document::TabsAfterReset(Defs())) {
        if (platform::Tab* added = TS1.Add(-1, QString(), tab.Caption)) added->Tag = tab.Tag;
    }
}

namespace {
// The box of a save at the question to save that wrote "?" for some characters: it tells so and asks
// whether to do what the question was asked for without them.
int AskGoOnWithoutReplacedCharacters(Form1::DropFor dropFor) {
    QString action;
    switch (dropFor) {
    case Form1::DropFor::Closing:
        action = QStringLiteral("закрыть программу");
        break;
    case Form1::DropFor::NewDocument:
        action = QStringLiteral("создать новый документ");
        break;
    case Form1::DropFor::OpeningFile:
        action = QStringLiteral("открыть другой файл");
        break;
    }
    return platform::MsgBox(QStringLiteral("Некоторые символы документа нельзя записать в кодировке Windows-1251: "
                                           "документ сохранен, в файле они заменены знаком \"?\". ") +
                                action.left(1).toUpper() + action.mid(1) +
                                QStringLiteral(" без этих символов? \"Да\" - ") + action +
                                QStringLiteral(", \"Нет\" - вернуться к документу, чтобы исправить эти символы."),
                            platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2);
}
} // namespace

int Form1::СохранитьСпросить(DropFor dropFor) {
    if (!Flags().NoSave) return 0;
    QString name = TextFile.Text().trimmed();
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QString document =
        name.isEmpty() ? QStringLiteral("Документ") : QStringLiteral("Документ \"") + name + QLatin1Char('"');
    const int answer =
        platform::MsgBox(document + QStringLiteral(" был изменен. Сохранить изменения? \"Да\" - сохранить документ, "
                                                   "\"Нет\" - не сохранять изменения, \"Отмена\" - вернуться к "
                                                   "документу."),
                         platform::vbYesNoCancel + platform::vbExclamation + platform::vbDefaultButton1);
    if (answer != platform::vbYes) return answer;
    const bool saved = SaveBeforeDrop();
    // A save that did not happen (cancelled or failed) must not let the caller drop the document.
    if (!saved) return platform::vbCancel;
    // A save that wrote "?" for some characters leaves the document modified: going on drops them.
    if (Flags().NoSave && AskGoOnWithoutReplacedCharacters(dropFor) != platform::vbYes) return platform::vbCancel;
    return answer;
}

} // namespace editor
