/*
 * Implements the classifier search window: it loads a list's rows, filters them by the words typed
 * in the search box and shows the found rows as a tree to choose from. Form_Load reads the list
 * name and code prefix from editor::Dialogs() and keeps the rows in table order. It builds the
 * tree unsorted or through ApplySort, using the sort saved last time. Typing restarts a 500 ms
 * timer, and RunPendingSearch rebuilds the tree only when the trimmed text has changed. Choose
 * hands the chosen node's text back through Dialogs() and records the search in the history file.
 */
#include "dialogs/frm_clsf.h"
#include <QWidget>

#include "dialogs/dialog_pictures.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "startup/placement.h"

namespace dialogs {

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kPrefix = QStringLiteral("frmClsf");

// Reads a value of the "Settings" section, "0" when absent, so a first opening starts unsorted.
QString Setting(const QString& key) {
    return platform::GetSetting(platform::ProgramName(), kSettings, key, QStringLiteral("0"));
}

bool IsConstructions(const QString& listName) {
    return listName == QLatin1String("dConstructions");
}
} // namespace

// Lays out the controls, fills the image list, adds the toolbar buttons and connects each event to
// the methods below; the list itself is read in Form_Load, not here.
frmClsf::frmClsf(const editor::Definitions* source)
    : Form(QStringLiteral("frmClsf")), ImageList1(QStringLiteral("ImageList1")), Toolbar1(QStringLiteral("Toolbar1")),
      Frame1(QStringLiteral("Frame1")), cmFind(QStringLiteral("cmFind"), 0), Frame2(QStringLiteral("Frame2")),
      trV(QStringLiteral("trV")), bPrint(QStringLiteral("bPrint")), bCancel(QStringLiteral("bCancel")),
      Timer1(QStringLiteral("Timer1")), source_(source) {
    SetMinButton(false);
    Move(1000, 1000, 6720, 2790);

    for (const char* name : {"page", "sortText", "folderOpen", "sortCode", "expand", "collapse", "folderClosed"})
        ImageList1.Add(-1, QString::fromLatin1(name), DialogPicture(QString::fromLatin1(name)));
    ImageList1.SetContainer(this);

    Toolbar1.SetContainer(this);
    Toolbar1.SetAlign(platform::vbAlignTop);
    Toolbar1.SetHeight(420);
    Toolbar1.SetImageList(&ImageList1);
    struct ButtonDef {
        const char* key;
        const char* tip;
        int style;
        int image;
    };
    // The two sort buttons are check buttons that stay down once pressed; the expand and collapse
    // buttons act once per click.
    const ButtonDef buttons[] = {
        {"keySortA", "Сортировать по алфавиту", platform::tbrCheck, kPictureSortText},
        {"keySortKod", "Сортировать по кодам", platform::tbrCheck, kPictureSortCode},
        {"keyExpand", "Развернуть всё", platform::tbrDefault, kPictureExpand},
        {"keyMinim", "Свернуть всё", platform::tbrDefault, kPictureCollapse},
    };
    for (const auto& b : buttons) {
        if (auto* button = Toolbar1.Buttons().Add(-1, QString::fromUtf8(b.key), {}, b.style, b.image))
            button->SetToolTipText(QString::fromUtf8(b.tip));
    }

    Frame1.SetContainer(this);
    Frame1.SetCaption(QStringLiteral("Введите символы для поиска (буквы, цифры):"));
    Frame1.Move(40, 460, 6615, 735);
    cmFind.SetContainer(&Frame1);
    cmFind.Move(120, 360, 6375, 315);
    cmFind.SetTabIndex(0);

    Frame2.SetContainer(this);
    Frame2.SetCaption(QStringLiteral("Выберите найденную строку:"));
    Frame2.Move(40, 1200, 6615, 1575);
    trV.SetContainer(&Frame2);
    trV.Move(120, 240, 6375, 1215);
    trV.SetImageList(&ImageList1);
    trV.SetTabIndex(1);

    bPrint.SetContainer(this);
    bPrint.SetCaption(QStringLiteral("Выбрать"));
    bPrint.Move(40, 2400, 1215, 315);
    bPrint.SetDefault(true);
    bPrint.SetTabIndex(2);
    bCancel.SetContainer(this);
    bCancel.SetCaption(QStringLiteral("Отмена"));
    bCancel.Move(1285, 2400, 1215, 315);
    bCancel.SetCancel(true);
    bCancel.SetTabIndex(3);

    Timer1.SetContainer(this);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(500);

    // Each edit or pick in the search box turns the timer off and on again, restarting its 500 ms
    // wait, so the search runs only after typing has paused for half a second.
    auto restartTimer = [this] {
        Timer1.SetEnabled(false);
        Timer1.SetEnabled(true);
    };
    cmFind.Change = restartTimer;
    cmFind.Click = restartTimer;
    Timer1.TimerEvent = [this] { RunPendingSearch(); };
    bPrint.Click = [this] { Choose(); };
    bCancel.Click = [this] { Cancel(); };
    // Double-clicking a node with children opens or closes it; double-clicking a leaf chooses it.
    trV.DblClick = [this] {
        platform::Node* node = trV.SelectedItem();
        if (!node) return;
        if (node->Children() > 0) {
            trV.ToggleNode(node);
        } else {
            Choose();
        }
    };
    trV.Expand = [this](platform::Node& node) { NodeExpansionChanged(node); };
    trV.Collapse = [this](platform::Node& node) { NodeExpansionChanged(node); };
    Toolbar1.ButtonClick = [this](platform::ToolbarButton& button) {
        const QString key = button.Key();
        if (key == QLatin1String("keySortA")) ApplySort(false);
        if (key == QLatin1String("keySortKod")) ApplySort(true);
        if (key == QLatin1String("keyExpand")) ExpandAll(true);
        if (key == QLatin1String("keyMinim")) ExpandAll(false);
    };

    // Smaller, the search box's caption and the buttons no longer fit.
    SetMinimumSize(6720, 2790);
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    UnloadEvent = [this](int&) { Form_Unload(); };
    // The search box has the focus when the window opens.
    Activate = [this] {
        // Only the first activation moves the focus, so coming back to the window later keeps the
        // focus where it was.
        if (focused_) return;
        focused_ = true;
        cmFind.SetFocus();
    };
}

frmClsf::~frmClsf() {
    // Stops the timer so no pending tick calls RunPendingSearch on a window being destroyed.
    Timer1.SetEnabled(false);
}

void frmClsf::Form_Load() {
    startup::RestorePlacement(*this, kPrefix);
    platform::FileSystem fs;
    const QString history = SearchHistoryPath();
    // An empty history file is created when missing, so later reads and writes find one.
    if (!fs.FileExists(history)) fs.WriteAll(history, QString());

    const auto& exchange = editor::Dialogs();
    listName_ = exchange.ChosenValue;
    // A definitions source given to the constructor is used instead of the editor's own
    // definitions.
    rows_ = ClassifierListRows(source_ ? *source_ : editor::Defs(), listName_, exchange.ClassifierPrefix);
    // tableOrder_ keeps the unsorted rows so every sort starts from table order, which the stable
    // sorts use to order ties.
    tableOrder_ = rows_;

    LoadSearchHistory();

    // keySortA wins when both saved values are 1; with neither, the tree is built unsorted with an
    // empty search.
    if (platform::Val(Setting(QStringLiteral("keySortA"))) == 1) {
        Toolbar1.Buttons()(QStringLiteral("keySortA"))->SetValue(1);
        ApplySort(false);
    } else if (platform::Val(Setting(QStringLiteral("keySortKod"))) == 1) {
        Toolbar1.Buttons()(QStringLiteral("keySortKod"))->SetValue(1);
        ApplySort(true);
    } else {
        BuildTree(QString());
    }
    trV.SetVisible(true);
    // The first node in tree order is selected so Choose has a node to fall back on.
    if (trV.Count() > 0) trV.SetSelectedItem(trV.NodesInTreeOrder().front());
}

void frmClsf::LoadSearchHistory() {
    cmFind.Clear();
    for (const QString& entry : ReadSearchHistory(SearchHistoryPath())) cmFind.AddItem(entry);
}

void frmClsf::BuildTree(const QString& search) {
    // The tree is hidden and emptied during the rebuild; ExpandAll at the end makes it visible
    // again.
    trV.SetVisible(false);
    trV.Clear();
    Form_Resize();

    found_.clear();
    // The search is split into words once, and each row of rows_ is tested in its current sort
    // order, so found_ keeps that order.
    const QStringList words = SearchWords(search);
    for (const ClassifierRow& row : rows_) {
        if (MatchesWords(row, words)) found_.push_back(row);
    }
    const bool constructions = IsConstructions(listName_);
    for (const TreeEntry& e : ClassifierTreeLayout(found_, constructions)) {
        const ClassifierRow& row = found_[static_cast<size_t>(e.row)];
        // A node's key is its found-row index followed by "r", for example "12r", which lets a
        // child name its parent by the parent's index.
        const QString key = QString::number(e.row) + QLatin1Char('r');
        const int picture = e.hasChildren ? kPictureOpen : kPicturePage;
        // Only roots of "dConstructions" show their text alone; children always show code and
        // text.
        if (e.parent < 0) {
            trV.Add({}, platform::tvwLast, key, NodeText(row, constructions), picture);
        } else {
            trV.Add(QString::number(e.parent) + QLatin1Char('r'), platform::tvwChild, key, NodeText(row, false),
                    picture);
        }
    }
    ExpandAll(true);
}

void frmClsf::RunPendingSearch() {
    Timer1.SetEnabled(false);
    const QString search = cmFind.Text().trimmed();
    // An unchanged trimmed search, such as a tick after picking the text already shown, leaves the
    // tree and its selection as they are.
    if (search == lastSearch_) return;
    // The selected node's text is taken before the rebuild so the same row can be selected again
    // if it is still found; otherwise the top node is selected.
    const QString remembered = trV.SelectedItem() ? trV.SelectedItem()->Text() : QString();
    BuildTree(search);
    trV.SetVisible(false);
    SelectNodeWithText(remembered);
    trV.SetVisible(true);
    lastSearch_ = search;
}

void frmClsf::SelectNodeWithText(const QString& text) {
    // The top node is selected first, so an empty text or one that matches no node leaves the
    // selection there; among equal texts the first in tree order wins.
    const std::vector<platform::Node*> order = trV.NodesInTreeOrder();
    if (order.empty()) return;
    trV.SetSelectedItem(order.front());
    if (text.isEmpty()) return;
    for (platform::Node* node : order) {
        if (node->Text() == text) {
            trV.SetSelectedItem(node);
            return;
        }
    }
}

void frmClsf::ApplySort(bool codeButtonClicked) {
    QString remembered;
    if (trV.Count() > 0) {
        if (trV.SelectedItem()) remembered = trV.SelectedItem()->Text();
        trV.SetVisible(false);
    }
    rows_ = tableOrder_;
    platform::ToolbarButton* byText = Toolbar1.Buttons()(QStringLiteral("keySortA"));
    platform::ToolbarButton* byCode = Toolbar1.Buttons()(QStringLiteral("keySortKod"));
    // Pressing one sort button releases the other, and releasing one leaves no sort. For example,
    // pressing the code button while the text button is down gives byCode 1 with
    // codeButtonClicked, so the text button is released and the rows are sorted by code.
    if (byCode->Value() == 1 && codeButtonClicked) {
        byText->SetValue(0);
    } else if (byText->Value() == 1 && !codeButtonClicked) {
        byCode->SetValue(0);
    }
    // The rows were reset to table order just above, so switching sorts never stacks one order on
    // another.
    if (byCode->Value() == 1) SortByCode(rows_);
    if (byText->Value() == 1) SortByText(rows_);
    // The tree is rebuilt with the current search text, so the filter stays in force after a sort.
    BuildTree(cmFind.Text().trimmed());
    trV.SetVisible(true);
    SelectNodeWithText(remembered);
    // Focus moves to the tree only when the window is already on screen, which is not yet the case
    // during Form_Load.
    if (Visible() && View() && View()->isVisible()) trV.SetFocus();
}

void frmClsf::ExpandAll(bool expanded) {
    trV.SetVisible(false);
    for (platform::Node* node : trV.NodesInTreeOrder()) node->SetExpanded(expanded);
    trV.SetVisible(true);
}

void frmClsf::NodeExpansionChanged(platform::Node& node) {
    // Leaves keep the page picture; only nodes with children switch between the open and the
    // closed folder.
    if (node.Children() == 0) return;
    node.SetImage(node.Expanded() ? kPictureOpen : kPictureClosed);
}

void frmClsf::Choose() {
    // An empty tree, where no row was found, gives a message and keeps the window open.
    if (trV.Count() == 0) {
        platform::MsgBox(QStringLiteral("Сначала выберите строку!"), platform::vbExclamation);
        return;
    }
    platform::Node* node = trV.SelectedItem();
    if (!node) node = trV.NodesInTreeOrder().front();
    auto& exchange = editor::Dialogs();
    exchange.DialogResult = true;
    // The chosen value is the node's shown text: "code text", or the text alone for a root of
    // "dConstructions".
    exchange.ChosenValue = node->Text();
    // The search is passed as typed, not trimmed, and RememberSearch cleans it; its result is not
    // tested, so a failed history write does not stop the choice.
    RememberSearch(SearchHistoryPath(), cmFind.Text());
    Unload();
}

void frmClsf::Cancel() {
    editor::Dialogs().DialogResult = false;
    Unload();
}

void frmClsf::Form_Resize() {
    // Example: a window 6720 wide gives w = 6840, so Frame1 becomes 6490 wide and the search box
    // 6140.
    const int w = Width() + 120; // the outer width: the inside and the window's two edges
    const int h = ScaleHeight();
    auto apply = [](platform::Control& c, int width, int height) {
        if (width >= 0) c.SetWidth(width);
        if (height >= 0) c.SetHeight(height);
    };
    apply(Frame1, w - 350, -1);
    apply(cmFind, Frame1.Width() - 350, -1);
    // Frame2 takes the height left over after the search frame, the buttons and a fixed 580; the
    // buttons are then placed 60 below it.
    const int frameHeight = h - Frame1.Height() - bPrint.Height() - 580;
    apply(Frame2, w - 350, frameHeight);
    apply(trV, Frame2.Width() - 250, Frame2.Height() - 300);
    bPrint.SetTop(Frame2.Top() + Frame2.Height() + 60);
    bCancel.SetTop(bPrint.Top());
}

void frmClsf::Form_Unload() {
    Timer1.SetEnabled(false);
    startup::SavePlacement(*this, kPrefix);
    // A button is saved as "1" only when it exists and is down; otherwise "0".
    const auto pressed = [this](const char* key) {
        platform::ToolbarButton* b = Toolbar1.Buttons()(QString::fromLatin1(key));
        return b && b->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Form_Load reads these keySortA and keySortKod values at the next opening; the State key is
    // always written as "0".
    platform::SaveSettings(platform::ProgramName(), kSettings,
                           {{kPrefix + QStringLiteral("State"), QStringLiteral("0")},
                            {QStringLiteral("keySortA"), pressed("keySortA")},
                            {QStringLiteral("keySortKod"), pressed("keySortKod")}});
}

// The caption is set after EnsureWindow and before the modal show; the caller reads DialogResult
// and ChosenValue from editor::Dialogs() once this returns.
void ShowClassifierSearch(const QString& caption, const editor::Definitions* source) {
    frmClsf form(source);
    form.EnsureWindow();
    form.SetCaption(caption);
    form.Show(true);
    form.Unload();
}

} // namespace dialogs
