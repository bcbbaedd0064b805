// The schema browser's window: controls, load, layout, toolbar, keys, copies and the search. The jump
// to the main editor is in frm_sh_goto.cpp.
#include "schema/frm_sh.h"

#include "dialogs/dialog_pictures.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/xml.h"
#include "startup/placement.h"
#include "startup/program_names.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace schema {

namespace {
// F2, F3, F4 and F12 are taken as consecutive codes after vbKeyF1; 'F' is the letter's code, used
// with Ctrl for the search.
constexpr int kKeyF = 'F';
constexpr int kKeyF2 = platform::vbKeyF1 + 1, kKeyF3 = platform::vbKeyF1 + 2, kKeyF4 = platform::vbKeyF1 + 3;
constexpr int kKeyF12 = platform::vbKeyF1 + 11;
// FindNode and FindNextNode both show this, followed by the text searched for.
const QString kNoMatch = QStringLiteral("Совпадений не обнаружено: ");
} // namespace

// Builds and places the controls and wires their events; Form_Load runs later, through the Load
// handler, when the window is shown.
FrmSH::FrmSH(editor::Form1* mainWindow)
    : Form(QStringLiteral("FrmSH")), imlToolbarIcons(QStringLiteral("imlToolbarIcons")),
      Toolbar1(QStringLiteral("Toolbar1")), TreeView1(QStringLiteral("TreeView1")), Frm22(QStringLiteral("Frm22")),
      Text1(QStringLiteral("Text1"), true), main_(mainWindow) {
    SetCaption(QStringLiteral("Анализатор схемы STD_TP"));
    Move(120, 450, 8745, 8505);

    imlToolbarIcons.SetContainer(this);
    Toolbar1.SetContainer(this);
    Toolbar1.SetAlign(platform::vbAlignTop);
    Toolbar1.SetHeight(420);
    Toolbar1.SetImageList(&imlToolbarIcons);
    const struct {
        const char *key, *tip, *picture;
    } buttons[] = {
        {"keyPoi", "Поиск узла (Ctrl+F)", "find"},
        {"keyPS", "Путь к узлу (F2)", "copy"},
        {"keyVidK", "Перейти для ввода данных (F12)", "open"},
    };
    // Each picture is added before its button, so imlToolbarIcons.Count() is the index of the
    // picture just added.
    for (const auto& b : buttons) {
        imlToolbarIcons.Add(-1, QString::fromUtf8(b.key), dialogs::DialogPicture(QString::fromUtf8(b.picture)));
        if (auto* button =
                Toolbar1.Buttons().Add(-1, QString::fromUtf8(b.key), {}, platform::tbrDefault, imlToolbarIcons.Count()))
            button->SetToolTipText(QString::fromUtf8(b.tip));
    }

    TreeView1.SetContainer(this);
    TreeView1.Move(0, 480, 8655, 6015);
    Frm22.SetContainer(this);
    Frm22.SetCaption(QStringLiteral("Подсказка:"));
    Frm22.Move(120, 6480, 8535, 1980);
    Text1.SetContainer(&Frm22);
    Text1.Move(120, 240, 8295, 1635);
    Text1.SetScrollBars(2);
    Text1.SetLocked(true);
    Text1.SetBackColor(0x8000000F); // the system's button faces

    Toolbar1.ButtonClick = [this](platform::ToolbarButton& b) { Toolbar1_ButtonClick(b.Key()); };
    // The tree is not a control array, so the index passed on is always 0.
    TreeView1.KeyDown = [this](int& keyCode, int& shift) { TreeView1_KeyDown(0, keyCode, shift); };
    // Smaller, the toolbar, the tree and the legend no longer fit.
    SetMinimumSize(7200, 6000);
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
}

FrmSH::~FrmSH() = default;

// The lines are joined with CR LF for the text box; PrintText-style consumers turn these back into
// LF.
QString FrmSH::LegendText() {
    return QStringList{
        QStringLiteral("Условные обозначения:"),
        QStringLiteral("* О - обязательный элемент (заполнение строго обязательно, остальные необязательны)"),
        QStringLiteral("* М - множественный элемент (если есть цифра, например: М2 - повторяется не более чем 2 "
                       "раза; если обязательный, то не менее, чем 1 раз)"),
        QStringLiteral("* У -") + QStringLiteral("из нескольких соседних элементов надо заполнить только один (если "
                                                 "необязательный, то можно и ни одного)"),
        QStringLiteral("* А - атрибут (выделены курсивом)"),
        QStringLiteral("* / - до черты - наименование элемента, либо значение (указывается в XML-файле), после - "
                       "комментарий (не выводится в XML, не выводятся и ") +
            QStringLiteral("обозначения О, М, У, А)"),
        QStringLiteral("* 01 - значения утвержденного справочника (нужно выбрать только одно значение, другие "
                       "значения недопустимы)"),
        QStringLiteral("* Количество символов - указывается максимальное количество символов, которое можно ввести "
                       "(больше символов не допускается)"),
    }
        .join(QStringLiteral("\r\n"));
}

// main_ may be null; then, or when the status bar has no panel 1, nothing is shown.
void FrmSH::SetMainStatus(const QString& text) {
    if (!main_) return;
    if (auto* panel = main_->SB1.Panels(1)) panel->SetText(text);
}

void FrmSH::Form_Load() {
    // Only the low byte of the main window's dialog choice is kept.
    verPKP = editor::Dialogs().DialogChoice & 0xFF;
    SetMainStatus(QStringLiteral("Идет загрузка XSD-схемы..."));
    startup::RestorePlacement(*this, QStringLiteral("SH"));
    SchemaPath = platform::AppFolder() + QStringLiteral("/xml") + startup::Names().ProjectCode +
                 QStringLiteral("/STD_NaturalObjects.xsd");
    SchemaName = QStringLiteral("STD_NaturalObjects");
    RootElementName = QStringLiteral("NaturalObjectsToGKN");
    SetCaption(QStringLiteral("Просмотр схемы ") + SchemaName);
    SchemaMissing = false;
    // Read before the tree: the index and the parsed documents it fills are what ЗагрузитьСхемуВСЮ
    // works from.
    ЗагрузитьСправочники();
    // Without a tree there is nothing to show: the message stays, the window does not.
    if (SchemaMissing || !ЗагрузитьСхемуВСЮ()) {
        Unload();
    } else {
        Text1.SetText(LegendText());
    }
    // Reset even when the window has just unloaded itself, so the main window's status never stays
    // on "loading".
    SetMainStatus(QStringLiteral("Готово."));
}

// skipped_ is cleared first so that the message names only the files skipped by this read.
void FrmSH::ЗагрузитьСправочники() {
    skipped_.clear();
    // False only when the main file is missing; unreadable files of the folder are listed in
    // skipped_ and loading goes on.
    if (!Index.Read(SchemaPath, &skipped_, &Documents)) {
        platform::MsgBox(QStringLiteral("Файл XSD-схемы не найден: ") + SchemaPath, platform::vbExclamation);
        SchemaMissing = true;
        return;
    }
    if (!skipped_.isEmpty()) {
        platform::MsgBox(QStringLiteral("Файлы папки схемы, которые не удалось прочитать как XSD-схему, пропущены: ") +
                             skipped_.join(QStringLiteral(", ")),
                         platform::vbExclamation);
    }
}

bool FrmSH::ЗагрузитьСхемуВСЮ() {
    // The main file was read with the index; it is not read again.
    if (Index.MainFileParsed) SchemaNamespace = Index.MainTargetNamespace;
    QString name = RootElementName;
    // The root is looked up with its digits removed: a root named "Root1" would be searched for as
    // "Root".
    name.remove(QRegularExpression(QStringLiteral("[0-9]")));

    const SchemaLoadResult loaded =
        LoadSchema(SchemaPath, QFileInfo(SchemaPath).absolutePath(), SchemaNamespace, &Documents);
    // The tree is built from loaded.model and Index, so the parsed documents are not needed past
    // LoadSchema.
    Documents.Release();
    // A non-empty beyondBounds is a full message naming the file refused for its size; the caller
    // then unloads the window.
    if (!loaded.beyondBounds.isEmpty()) {
        platform::MsgBox(loaded.beyondBounds, platform::vbExclamation);
        return false;
    }
    // Refused locations are only reported; the tree is still built from what was loaded.
    if (!loaded.refused.isEmpty()) {
        platform::MsgBox(QStringLiteral("Схема ссылается на файлы, которых нет в папке схемы; программа не загружает "
                                        "их (из сети и из других папок):\r\n") +
                             loaded.refused.join(QStringLiteral("\r\n")),
                         platform::vbExclamation);
    }
    const SchemaParticle* root = loaded.model ? loaded.model->FindElement(name) : nullptr;
    if (!root) {
        platform::MsgBox(QStringLiteral("Не найден корневой элемент схемы: ") + SchemaName, platform::vbExclamation);
        return false;
    }
    // Counters outlive the builder, so the keys it hands out keep counting from their current
    // values.
    SchemaTreeBuilder builder(TreeView1, Index, Counters, SchemaNamespace);
    builder.Build(*root, RootElementName);
    return true;
}

// Example: height 8000, toolbar 420 and hint frame 1980 give a tree of 8000-1980-420-50 = 5550;
// the frame then starts at 420+5550+50 = 6020 and ends at 8000.
void FrmSH::Form_Resize() {
    const int width = ScaleWidth();
    const int height = ScaleHeight();
    const int top = Toolbar1.Visible() ? Toolbar1.Height() : 0;
    // The hint frame stands 50 twips below the tree and ends at the window's bottom edge, so that the
    // last line of the legend is not cut by it.
    TreeView1.Move(0, top, width, std::max(0, height - Frm22.Height() - top - 50));
    Frm22.Move(30, TreeView1.Top() + TreeView1.Height() + 50, std::max(0, width - 50), Frm22.Height());
    // The text box keeps its top and height; only its left and width follow the frame's width.
    Text1.Move(Frm22.Left() + 50, Text1.Top(), std::max(0, Frm22.Width() - 250), Text1.Height());
}

void FrmSH::CopyText(const QString& text, const QString& prompt) {
    platform::ClipboardSetText(text);
    platform::InputBox(prompt, {}, text);
    // The same text is put on the clipboard again once the box closes, whatever was done inside
    // it.
    platform::ClipboardSetText(text);
}

void FrmSH::Toolbar1_ButtonClick(const QString& key) {
    // The keys are those given to the buttons in the constructor.
    if (key == QLatin1String("keyPoi")) {
        FindNode(TreeView1);
    } else if (key == QLatin1String("keyPS")) {
        CopyText(NodePath(TreeView1.SelectedItem()), QStringLiteral("Путь к узлу:"));
    } else if (key == QLatin1String("keyVidK")) {
        GoToEditorField();
    }
}

void FrmSH::TreeView1_KeyDown(int index, int& keyCode, int& shift) {
    (void)index;
    platform::TreeView& tree = TreeView1;
    const platform::Node* node = tree.SelectedItem();
    // Modifiers are compared exactly: Ctrl+Shift+F is not taken for Ctrl+F, while F3 and F12 act
    // with any modifiers.
    const bool none = shift == 0;
    const bool ctrl = shift == platform::vbCtrlMask;
    if (keyCode == platform::vbKeyInsert && ctrl) {
        CopyText(node ? node->Text() : QString(), QStringLiteral("Имя узла / комментарий:"));
    } else if (keyCode == kKeyF2 && none) {
        CopyText(NodePath(node), QStringLiteral("Путь к узлу:"));
    } else if (keyCode == kKeyF4 && none) {
        CopyText(NodeName(node ? node->Text() : QString()), QStringLiteral("Имя узла:"));
    } else if (keyCode == kKeyF3) {
        FindNextNode();
    } else if (keyCode == kKeyF12) {
        GoToEditorField();
    } else if (keyCode == kKeyF && ctrl) {
        FindNode(tree);
    } else {
        return;
    }
    // Only a handled key is consumed; any other key returns above with keyCode unchanged for the
    // tree's own handling.
    keyCode = 0;
}

// The node must be non-null; it is first made visible, then selected in the tree that owns it.
void FrmSH::SelectFound(platform::Node* node) {
    node->EnsureVisible();
    node->Owner()->SetSelectedItem(node);
}

namespace {
// Case is ignored by upper-casing the node text; the caller passes the wanted text already
// upper-cased.
bool Matches(const platform::Node* node, const QString& upperText) {
    return node && node->Text().toUpper().contains(upperText);
}
} // namespace

// Items are numbered from 1. An empty text matches every node, so the first node is selected.
// Without a match SearchIndex becomes count + 1, which makes the next F3 offer to start again.
void FrmSH::FindNode(platform::TreeView& tree) {
    SearchText = platform::InputBox(QStringLiteral("Искать текст:"), {}, SearchText);
    SearchTree = &tree;
    const QString wanted = SearchText.toUpper();
    const int count = tree.Count();
    for (int i = 1; i <= count; ++i) {
        if (Matches(tree.Item(i), wanted)) {
            SearchIndex = i;
            SelectFound(tree.Item(i));
            return;
        }
    }
    SearchIndex = count + 1;
    platform::MsgBox(kNoMatch + SearchText, platform::vbInformation);
}

void FrmSH::FindNextNode() {
    // Nothing to continue before Ctrl+F has named a tree.
    if (!SearchTree) return;
    platform::TreeView& tree = *SearchTree;
    const int count = tree.Count();
    // Example: 10 nodes and SearchIndex 11 after a failed search; Yes sets 1 and the loop below
    // starts after it, at 2.
    if (SearchIndex >= count) {
        if (platform::MsgBox(QStringLiteral("Начать поиск с начала?"), platform::vbQuestion | platform::vbYesNo) ==
            platform::vbYes)
            SearchIndex = 1;
    }
    // No text, or no index set by a search, leaves nothing to look for.
    if (SearchText.isEmpty() || SearchIndex <= 0) return;
    const QString wanted = SearchText.toUpper();
    for (int i = SearchIndex + 1; i <= count; ++i) {
        if (Matches(tree.Item(i), wanted)) {
            SearchIndex = i;
            SelectFound(tree.Item(i));
            return;
        }
    }
    // Example with 10 nodes: from 4 it becomes 11, from 10 it becomes 11, from 11 it becomes 12;
    // in each case the next F3 asks to restart.
    SearchIndex = SearchIndex + 1 <= count ? count + 1 : SearchIndex + 1;
    platform::MsgBox(kNoMatch + SearchText, platform::vbInformation);
}

} // namespace schema
