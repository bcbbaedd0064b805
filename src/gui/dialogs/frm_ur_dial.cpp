/*
 * Lets the user choose what to print with one check box per item. In section mode there is a box
 * for each present section instance, and it edits that instance's printed flag in
 * document::Instances(). In sheet mode (selectGraph) there is a box for each of the iKolGr drawing
 * sheets; the choice goes to Picks().SheetPrintFlags, along with a stored option for empty sheets.
 * selectGraph, razd and iKolGr must be set before Form_Load, which builds the boxes, pages them
 * with Cmd1_Click and sizes the window with Form_Resize. OK writes the ticks back and always
 * reports DialogResult true.
 */
#include "dialogs/frm_ur_dial.h"

#include "dialogs/section_picker_setup.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "startup/text_routines.h"

namespace dialogs {

frmUrDial::frmUrDial()
    : platform::Form(QStringLiteral("frmUrDial")), Frame1(QStringLiteral("Frame1")), Ch1(QStringLiteral("Ch1")),
      Cmd1(QStringLiteral("Cmd1")), Отметить(QStringLiteral("Отметить")), OKButton(QStringLiteral("OKButton")),
      CancelButton(QStringLiteral("CancelButton")), Check1(QStringLiteral("Check1")) {
    SetUpSectionPicker(*this, QStringLiteral("Выберите разделы для печати"), 4050, 3735, 2295);
    Check1.SetCaption(QStringLiteral("Печатать пустые листы"));
    // The option shares the row of OK and Cancel, so it stays hidden unless sheet mode shows it
    // and moves those buttons down.
    Check1.Move(120, 6480, 3000, 300);
    Check1.SetVisible(false);
    Check1.SetContainer(this);
    Cmd1.Click = [this](int index) { Cmd1_Click(index); };
    Отметить.Click = [this](int index) { Отметить_Click(index); };
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

platform::CheckBox* frmUrDial::AddBox(const QString& caption, const QString& tag, bool ticked) {
    // Index 0 is the array's template. When loading a later box fails, nullptr is returned and
    // count_ is unchanged.
    platform::CheckBox* box = count_ == 0 ? &Ch1.Template() : Ch1.Load(count_);
    if (!box) return nullptr;
    box->SetContainer(&Frame1);
    box->SetCaption(caption);
    box->Tag = tag;
    box->SetValue(ticked ? 1 : 0);
    ++count_;
    return box;
}

void frmUrDial::Form_Load() {
    editor::Dialogs().DialogResult = false;
    const editor::Definitions& d = editor::Defs();
    document::SectionInstanceState& st = document::Instances();
    if (!selectGraph) {
        for (int i = 0; i < d.SectionCount(); ++i) {
            // These sections are unmarked for printing and get no box, so they cannot be printed
            // from here.
            const bool excluded =
                d.SectionKeys[i] == QStringLiteral("Настройки") || d.SectionKeys[i] == QStringLiteral("Заявление");
            for (int v = 1; v <= st.Count(i); ++v) {
                if (!st.Present(v, i)) continue;
                if (excluded) {
                    st.SetPrinted(v, i, false);
                    continue;
                }
                QString caption = d.SectionCaptions[i];
                // Example: instance 3 of a section captioned "Раздел" reads "Раздел (3)". OK reads
                // the 3 back from the caption, because the tag holds only the section index.
                if (v > 1) caption += QStringLiteral(" (") + QString::number(v) + QStringLiteral(")");
                AddBox(caption, QString::number(i), st.Printed(v, i));
            }
        }
    } else {
        Frame1.SetCaption(QStringLiteral("Выберите листы чертежа для печати:"));
        for (int i = 1; i <= iKolGr; ++i)
            AddBox(razd + QStringLiteral(" [") + QString::number(i) + QStringLiteral("]"), QString::number(i), true);
        Check1.SetVisible(true);
        // OK, Cancel and the mark buttons move to a row 100 below the option, and the window grows
        // by one button height plus 50.
        const int top = Check1.Top() + Check1.Height() + 100;
        OKButton.SetTop(top);
        CancelButton.SetTop(top);
        if (auto* b = Отметить.at(0)) b->Move(2760, top);
        if (auto* b = Отметить.at(1)) b->Move(3240, top);
        SetHeight(Height() + OKButton.Height() + 50);
        // The option is ticked only when the stored setting is exactly "1".
        Check1.SetValue(platform::GetSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("isPust"),
                                             QStringLiteral("0")) == QStringLiteral("1")
                            ? 1
                            : 0);
    }
    Cmd1_Click(-1);
    Form_Resize();
}

void frmUrDial::Cmd1_Click(int index) {
    if (index == 0) first_ = std::max(0, first_ - 1);
    // first_ counts columns of 15, and paging forward stops at (count_-1)/15-1. Example: 31 boxes
    // allow first_ = 1, which shows boxes 15 to 30.
    if (index == 1) first_ = std::max(0, std::min(first_ + 1, (count_ - 1) / 15 - 1));
    for (int k = 0; k < count_; ++k)
        if (auto* box = Ch1.at(k)) box->SetVisible(false);
    for (int k = 0; k < 30; ++k) {
        platform::CheckBox* box = Ch1.at(first_ * 15 + k);
        // Layout stops at the first box missing from the array or lying past count_.
        if (!box || first_ * 15 + k >= count_) break;
        box->Move(k <= 14 ? 240 : 2880, 240 + 360 * (k <= 14 ? k : k - 15));
        box->SetVisible(true);
    }
}

void frmUrDial::Form_Resize() {
    // With 15 or more boxes the second column at 2880 is needed, so the frame and the window widen
    // and ">" follows the frame's right edge.
    const bool wide = count_ >= 15;
    Frame1.SetWidth(wide ? 5310 : 3735);
    SetWidth(wide ? 5640 : 4050);
    if (auto* next = Cmd1.at(1)) next->SetLeft(Frame1.Left() + Frame1.Width() - next->Width());
}

void frmUrDial::Отметить_Click(int index) {
    for (int k = 0; k < count_; ++k)
        if (auto* box = Ch1.at(k)) box->SetValue(index == 1 ? 1 : 0);
}

void frmUrDial::OKButton_Click() {
    if (!selectGraph) {
        for (int k = 0; k < count_; ++k) {
            platform::CheckBox* box = Ch1.at(k);
            if (!box) continue;
            // The leading "0" makes an empty tag read as section 0.
            const int section = (QStringLiteral("0") + box->Tag).toInt();
            // A caption without digits reads 0 and is taken as instance 1.
            int instance = int(startup::DigitsValue(box->Caption()));
            if (instance == 0) instance = 1;
            if (section > 20 || instance > 300) continue;
            document::Instances().SetPrinted(instance, section, box->Value() == 1);
        }
    } else {
        // A negative iKolGr gives an empty list. Entry k follows box k, that is, sheet k+1.
        Picks().SheetPrintFlags.assign(std::max(0, iKolGr), false);
        for (int k = 0; k < iKolGr && k < count_; ++k)
            if (auto* box = Ch1.at(k)) Picks().SheetPrintFlags[k] = box->Value() == 1;
        platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("isPust"),
                              Check1.Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        Picks().PrintEmptySheets = Check1.Value() == 1;
    }
    // True even when no box is ticked.
    editor::Dialogs().DialogResult = true;
    Unload();
}

void frmUrDial::CancelButton_Click() {
    editor::Dialogs().DialogResult = false;
    Unload();
}

} // namespace dialogs
