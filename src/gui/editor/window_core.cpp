// The window core: the shared controls and their set-up, the toolbar, the builder's and the layout's
// common steps and the element lookup's common parts.
#include "editor/window_core.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/engine/edit_engine.h"
#include "editor/engine/field_set_controls.h"
#include "platform/runtime.h"
#include "platform/units.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace editor {

// Each control gets its own name; each ControlSets names its ten arrays by its prefix and the set
// number, as in "Text1" to "Text10".
WindowCore::WindowCore(const QString& name)
    : platform::Form(name), imlToolbarIcons(QStringLiteral("imlToolbarIcons")), ImageToch(QStringLiteral("ImageToch")),
      Toolbar1(QStringLiteral("Toolbar1")), SB1(QStringLiteral("SB1")), TS1(QStringLiteral("TS1")),
      Frame1(QStringLiteral("Frame1")), VS1(QStringLiteral("VS1"), true), VSFg(QStringLiteral("VSFg"), true),
      Frm2(QStringLiteral("Frm2")), Text11(QStringLiteral("Text11"), true), txtEdit(QStringLiteral("txtEdit")),
      CmU2(QStringLiteral("CmU2")), CmT(QStringLiteral("CmT")), ICm1(QStringLiteral("ICm1")),
      Text(QStringLiteral("Text")), TextM(QStringLiteral("TextM"), true), Cm(QStringLiteral("Cm")),
      DT(QStringLiteral("DT")), Ch(QStringLiteral("Ch")), FG(QStringLiteral("FG")), Line(QStringLiteral("Line")),
      Label(QStringLiteral("Label")), LabelH(QStringLiteral("LabelH")), Cmd(QStringLiteral("Cmd")) {}

// The body runs before the members are destroyed, so dying_ is already true while the controls go.
WindowCore::~WindowCore() {
    dying_ = true;
}

// Width and height are the design size.
void WindowCore::SetUpWindow(int width, int height) {
    SetWidth(width);
    SetHeight(height);
    KeyPreview = true;
    Toolbar1.SetAlign(platform::vbAlignTop);
    Toolbar1.SetContainer(this);
}

// The tab strip's cancel argument is not used; both events call the window's own routines.
void WindowCore::WireTabStrip() {
    TS1.BeforeClick = [this](int&) { TS1_BeforeClick(); };
    TS1.Click = [this] { TS1_Click(); };
    WireFieldAreaScroll();
}

// Row and column 0 are the fixed header cells. Example: with 5 rows, row 0 becomes 1 and row 9
// becomes 4.
void WindowCore::Cells(platform::FlexGrid& grid, int row, int col) {
    const int rows = grid.Rows();
    grid.SetRow(row <= 0 ? 1 : (row > rows - 1 ? rows - 1 : row));
    const int cols = grid.Cols();
    grid.SetCol(col <= 0 ? 1 : (col > cols - 1 ? cols - 1 : col));
}

// When the editing engine exists, the focus moves to its editor's grid before the buttons are
// hidden.
void WindowCore::HideBrowseButtons() {
    if (editing_) editing_->FocusGridOfEditor();
    engine::HideBrowseButtonsOf(*this);
}

// Does nothing when the status bar has no panel 1.
void WindowCore::Status(const QString& text) {
    if (platform::Panel* panel = SB1.Panels(1)) panel->SetText(text);
}

// ---- toolbar ----

// A toolbar picture: a small drawing for the document commands, the sign of the command for the others.
QPixmap ToolbarPicture(const QString& key, const QString& glyph) {
    // A transparent 20 × 20 canvas; anything not drawn stays see-through.
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 100);
    const QColor paper(250, 250, 245);
    p.setPen(QPen(ink, 1.2));
    // Draws a sheet with its top-right corner folded 4 pixels in.
    auto page = [&](double x, double y, double w, double h) {
        QPolygonF sheet;
        sheet << QPointF(x, y) << QPointF(x + w - 4, y) << QPointF(x + w, y + 4) << QPointF(x + w, y + h)
              << QPointF(x, y + h);
        p.setBrush(paper);
        p.drawPolygon(sheet);
        p.drawLine(QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4));
        p.drawLine(QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4));
    };
    if (key == QStringLiteral("New")) {
        page(4.5, 2.5, 11, 15);
    } else if (key == QStringLiteral("Open")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 5.5, 15, 11));
        p.drawRect(QRectF(2.5, 3.5, 6, 2));
    } else if (key == QStringLiteral("Save")) {
        p.setBrush(QColor(90, 120, 190));
        p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.drawRect(QRectF(5.5, 11.5, 9, 6));
    } else if (key == QStringLiteral("Print")) {
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(170, 175, 185));
        p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 13.5, 9, 4));
    } else if (key == QStringLiteral("Copy")) {
        page(2.5, 2.5, 9, 11);
        page(8.5, 6.5, 9, 11);
    } else if (key == QStringLiteral("Paste")) {
        p.setBrush(QColor(200, 160, 100));
        p.drawRoundedRect(QRectF(3.5, 3.5, 12, 14), 1.5, 1.5);
        p.setBrush(QColor(170, 175, 185));
        p.drawRect(QRectF(6.5, 2.5, 6, 3));
        page(8.5, 8.5, 9, 10);
    } else {
        p.setBrush(QColor(225, 235, 248));
        p.setPen(QColor(110, 130, 165));
        p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Longer glyphs get a smaller font: more than 2 characters 7 px, 2 characters 10 px,
        // otherwise 13 px.
        font.setPixelSize(glyph.size() > 2 ? 7 : (glyph.size() > 1 ? 10 : 13));
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
    }
    return picture;
}

// Empties the toolbar and fixes the picture size at 20 × 20 pixels before new buttons are added.
void WindowCore::ClearToolbar() {
    Toolbar1.Buttons().Clear();
    imlToolbarIcons.SetImageWidth(20);
    imlToolbarIcons.SetImageHeight(20);
    // The width a button of these pictures takes, so that the places computed before the toolbar is
    // drawn match the drawn ones.
    Toolbar1.SetButtonWidth(platform::PixelsToTwipsX(30));
}

platform::ToolbarButton* WindowCore::AddToolbarButton(const QString& key, const QString& tooltip, int style,
                                                      const QString& glyph) {
    // Separators get no picture; a button whose picture fails to add also gets image 0.
    int image = 0;
    if (style != platform::tbrSeparator) {
        if (imlToolbarIcons.Add(-1, key, ToolbarPicture(key, glyph))) image = imlToolbarIcons.Count();
    }
    // The image list is attached when its first picture goes in, so a toolbar of separators only
    // has no list.
    if (image == 1) Toolbar1.SetImageList(&imlToolbarIcons);
    platform::ToolbarButton* b = Toolbar1.Buttons().Add(-1, key, QString(), style, image);
    // A button the toolbar did not take gets no tooltip and is returned as null.
    if (b) b->SetToolTipText(tooltip);
    return b;
}

void WindowCore::Toolbar1_ButtonClick(const platform::ToolbarButton& button) {
    RunButtonCommand(button.Key());
}

// ---- builder ----

void WindowCore::CreateFields(const Definitions& d, const document::SectionInstanceState& state, bool oneSection,
                              int section, int instance) {
    // One counter runs through all CreateField calls, so the built fields number on across
    // sections and instances.
    int tabCounter = 0;
    if (!oneSection) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            // Fields whose section key is unknown are not built.
            const int s = SectionIndexOf(d.sR[i]);
            if (s < 0) continue;
            // Each shown instance of the section gets its own ElementId for the same definition
            // row.
            for (int j : state.ShownInstances(s)) CreateField(i, ElementIdOf(j, i), tabCounter);
        }
    } else if (section >= 0 && section + 1 < static_cast<int>(d.FirstFieldRow.size())) {
        for (int i = d.FirstFieldRow[section]; i < d.FirstFieldRow[section + 1]; ++i)
            CreateField(i, ElementIdOf(instance, i), tabCounter);
    }
}

// The first look at a grid records whether it had more than one column; later looks give that same
// answer. Example: a 1-column grid answers true every time, even after it has taken columns.
bool WindowCore::ColumnsBefore::TakesColumns(const platform::FlexGrid* grid) {
    auto it = had_.find(grid);
    if (it == had_.end()) it = had_.emplace(grid, grid->Cols() > 1).first;
    return !it->second;
}

// Does not record anything: a grid never passed to TakesColumns answers false.
bool WindowCore::ColumnsBefore::TookColumns(const platform::FlexGrid* grid) const {
    auto it = had_.find(grid);
    return it != had_.end() && !it->second;
}

// Cols() of the new grid is the index of the column it is about to add.
void WindowCore::KeepEarlierColumnWidth(const platform::FlexGrid& grid, int row, int instance, int section,
                                        const document::SectionInstanceState& state, QString& width) {
    const int column = grid.Cols();
    // Only the nearest present earlier instance is looked at; the loop stops there whether or not
    // a width was taken.
    for (int m = instance - 1; m >= 1; --m) {
        if (!state.Present(m, section)) continue;
        auto* earlier = dynamic_cast<platform::FlexGrid*>(Элемент(ElementIdOf(m, row), 0));
        // Example: an earlier grid 8000 twips wide whose column is 2000 twips gives "25".
        if (earlier && earlier->Width() > 0 && column < earlier->Cols())
            width = QString::number(
                platform::RoundTwips(earlier->ColWidth(column) * 100.0 / static_cast<double>(earlier->Width())));
        break;
    }
}

// Keeps the longest run of matching tabs at the start (head) and at the end (tail) and replaces
// only the middle. Example: have A B C D, want A B X C D: head 2, tail 2, nothing removed, X added
// at position 3.
void WindowCore::RebuildTabs(const std::vector<document::TabEntry>& tabs) {
    auto same = [this](int position, const document::TabEntry& entry) {
        const platform::Tab* tab = TS1.Item(position);
        return tab && tab->Caption() == entry.Caption && tab->Tag == entry.Tag;
    };
    const int have = TS1.Count();
    const int want = static_cast<int>(tabs.size());
    int head = 0;
    while (head < have && head < want && same(head + 1, tabs[head])) ++head;
    int tail = 0;
    while (tail < have - head && tail < want - head && same(have - tail, tabs[want - 1 - tail])) ++tail;
    // Positions are 1-based; removing from the highest down keeps the lower positions valid.
    for (int position = have - tail; position > head; --position) TS1.Remove(position);
    for (int k = head; k < want - tail; ++k) {
        if (platform::Tab* added = TS1.Add(k + 1, QString(), tabs[k].Caption)) added->Tag = tabs[k].Tag;
    }
}

// ---- layout ----

bool WindowCore::PanelShown() const {
    const platform::ToolbarButton* pod = Toolbar1.Buttons().Item(QStringLiteral("keyPod"));
    // False when the toolbar has no "keyPod" button.
    return pod && pod->Value() == 1;
}

void WindowCore::PlaceSideParts(bool panel, bool textFromPanelLeft) {
    if (panel) {
        Frm2.SetVisible(true);
        // The panel sits 80 twips under the tab strip, as wide as the strip.
        Frm2.Move(TS1.Left(), TS1.Top() + TS1.Height() + 80, TS1.Width(), Frm2.Height());
        Text11.Move((textFromPanelLeft ? Frm2.Left() : 0) + 50, Text11.Top(), std::max(0, Frm2.Width() - 250),
                    Text11.Height());
    } else {
        Frm2.SetVisible(false);
    }
    // The field scroll bar is 60 twips right of the frame and 80 below its top; its height leaves
    // room for the grid scroll bar under it, never below 0.
    VS1.Move(Frame1.Left() + Frame1.Width() + 60, Frame1.Top() + 80, 275,
             std::max(0, Frame1.Height() - 80 - VSFg.Height()));
    VSFg.Move(VS1.Left(), VS1.Top() + VS1.Height(), VS1.Width(), VSFg.Height());
}

void WindowCore::SetFieldScrollRange(int firstRow, int endRow, const std::vector<QString>& heights,
                                     const std::function<int(const QString&)>& twips) {
    // Counts rows from the last one up while their bottom stays within the frame. Example: frame
    // height 2000, rows of 315 twips: the totals run 715, 1130, 1545, 1960, then 2375, which
    // breaks, so 4 rows fit. The maximum is the row count minus 4 and the large change is 3.
    int bottom = kFirstRowTop;
    int fitting = 0;
    for (int r = endRow - 1; r >= firstRow; --r) {
        // A "0" row adds no height but still counts as fitting.
        if (heights[r] != QStringLiteral("0")) bottom += twips(heights[r]) + kRowGap;
        if (bottom > Frame1.Height()) break;
        ++fitting;
    }
    // Keeps the address of the caller's vector, not a copy, so that vector must outlive its use
    // here.
    rowHeights_ = &heights;
    rowTwips_ = twips;
    VS1.SetMin(0);
    VS1.SetMax(endRow - firstRow - fitting);
    // A page move is one row less than what fits, and never below 1.
    VS1.SetLargeChange(fitting > 1 ? fitting - 1 : 1);
}

void WindowCore::PlaceSeparator(platform::Control* field, const platform::Control* label, int y, int valueLeft,
                                int labelWidth, int fullWidth) {
    constexpr int kMargin = 100;
    auto* line = dynamic_cast<platform::Line*>(field);
    // Controls that are not lines are left alone.
    if (!line) return;
    // The line is drawn halfway down a line height, 157 twips below y.
    const int lineY = y + kLineHeight / 2;
    if (!label || label->Caption().trimmed().isEmpty()) {
        line->SetPoints(kMargin, lineY, kMargin + fullWidth, lineY);
    } else {
        line->SetPoints(valueLeft, lineY, valueLeft + labelWidth, lineY);
    }
}

void WindowCore::PlaceGrid(platform::Control* field, int y, int fullWidth, int height, bool present, bool readOnly) {
    if (!field) return;
    // The grid is placed 100 twips from the left; negative sizes become 0.
    field->Move(100, y, std::max(0, fullWidth), std::max(0, height));
    // A read-only grid returns before its fixed-row colour is set, so that colour stays as it was.
    if (readOnly) {
        field->SetEnabled(false);
        return;
    }
    field->SetEnabled(present);
    if (auto* grid = dynamic_cast<platform::FlexGrid*>(field))
        grid->SetForeColorFixed(present ? platform::vbButtonText : platform::vbButtonShadow);
}

} // namespace editor
