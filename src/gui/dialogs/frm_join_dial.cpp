/*
 * Lists the printed files of section instances found in folder sdir under base name sfl as check
 * boxes, and records which ones to join in Picks().JoinFlags. Form_Load builds one box per found
 * file, storing its path in paths_ at the same index and "section-instance" in its Tag. With fewer
 * than two files it warns and unloads. Cmd1_Click pages the boxes a column of 15 at a time. OK
 * turns the ticks back into JoinFlags and DialogResult, and ChosenFiles reads the ticked paths
 * afterwards.
 */
#include "dialogs/frm_join_dial.h"

#include "dialogs/section_picker_setup.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/prompter.h"
#include "startup/paths.h"

#include <QFileInfo>

namespace dialogs {

frmJoinDial::frmJoinDial()
    : platform::Form(QStringLiteral("frmJoinDial")), Frame1(QStringLiteral("Frame1")), Ch1(QStringLiteral("Ch1")),
      Cmd1(QStringLiteral("Cmd1")), Отметить(QStringLiteral("Отметить")), OKButton(QStringLiteral("OKButton")),
      CancelButton(QStringLiteral("CancelButton")) {
    SetUpSectionPicker(*this, QStringLiteral("Выберите разделы для соединения"), 5880, 5595, 4935);
    Cmd1.Click = [this](int index) { Cmd1_Click(index); };
    Отметить.Click = [this](int index) { Отметить_Click(index); };
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

QString frmJoinDial::PrintedFileName(int section, int instance) const {
    return PrintedFile(sdir, sfl, section, instance, Extension);
}

QString frmJoinDial::PrintedFile(const QString& folder, const QString& baseName, int section, int instance,
                                 const QString& extension) {
    // Example: folder "out", base "Doc", caption "Раздел*", instance 2 and ".pdf" give "out/Doc
    // Раздел 2.pdf". Instance 1 gives "out/Doc Раздел.pdf".
    QString caption = editor::Defs().SectionCaptions[section];
    caption.remove(QLatin1Char('*'));
    QString name = folder + QStringLiteral("/") + baseName + QStringLiteral(" ") + caption;
    if (instance > 1) name += QStringLiteral(" ") + QString::number(instance);
    return name + extension;
}

void frmJoinDial::Form_Load() {
    editor::Dialogs().DialogResult = false;
    const editor::Definitions& d = editor::Defs();
    document::SectionInstanceState& st = document::Instances();
    auto& flags = Picks().JoinFlags;
    // Sections above 20 and instances above 300 are never visited, the same bounds OKButton_Click
    // checks before writing JoinFlags.
    for (int i = 0; i < d.SectionCount() && i <= 20; ++i) {
        for (int v = 1; v <= st.Count(i) && v <= 300; ++v) {
            // Each visited flag is reset to "0" first, so instances without a file, and the
            // settings section, end up not joined.
            flags[v][i] = QStringLiteral("0");
            if (d.SectionKeys[i] == QStringLiteral("Настройки")) continue;
            QString path = PrintedFileName(i, v);
            // The candidate counts only when LatestNumberedCopy succeeds and path then names an
            // existing file.
            if (!startup::LatestNumberedCopy(path) || !QFileInfo(path).isFile()) continue;
            // Index 0 of the control array is its template; later boxes are loaded at the next
            // index. A failed load skips the file without counting it.
            platform::CheckBox* box = count_ == 0 ? &Ch1.Template() : Ch1.Load(count_);
            if (!box) continue;
            box->SetContainer(&Frame1);
            box->SetCaption(QFileInfo(path).fileName());
            box->Tag = QString::number(i) + QStringLiteral("-") + QString::number(v);
            // Present instances start ticked, except those of the declaration section.
            box->SetValue(st.Present(v, i) && d.SectionKeys[i] != QStringLiteral("Декларация") ? 1 : 0);
            paths_ << path;
            ++count_;
        }
    }
    if (count_ == 0) {
        platform::MsgBox(
            QStringLiteral("Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью "
                           "команды \"Печать...\", после чего повторите эту команду для объединения всех "
                           "разделов в один документ."),
            platform::vbExclamation);
        Unload();
        return;
    }
    // Joining needs two or more files, so a single file also ends the dialog. The message names
    // Writer when isOO is set.
    if (count_ == 1) {
        platform::MsgBox(QStringLiteral("Найден только один распечатанный раздел. Распечатайте все разделы с помощью "
                                        "команды \"Печать") +
                             (isOO ? QStringLiteral(" в Writer") : QString()) +
                             QStringLiteral("...\", после чего повторите эту команду для объединения всех разделов в "
                                            "один документ."),
                         platform::vbExclamation);
        Unload();
        return;
    }
    // Index -1 lays out the first page without paging.
    Cmd1_Click(-1);
    // From 15 boxes on, the frame widens to hold the second column at 5760, and ">" moves to the
    // frame's right edge.
    const bool wide = count_ >= 15;
    Frame1.SetWidth(wide ? 10890 : 5595);
    SetWidth(wide ? 11190 : 5880);
    if (auto* next = Cmd1.at(1)) next->SetLeft(Frame1.Left() + Frame1.Width() - next->Width());
}

void frmJoinDial::Cmd1_Click(int index) {
    if (index == 0) first_ = std::max(0, first_ - 1);
    // first_ counts columns of 15. Example: 40 boxes allow at most 39/15-1 = 1, so ">" shows boxes
    // 15 to 39. Below 31 boxes first_ stays 0.
    if (index == 1) first_ = std::max(0, std::min(first_ + 1, (count_ - 1) / 15 - 1));
    for (int k = 0; k < count_; ++k)
        if (auto* box = Ch1.at(k)) box->SetVisible(false);
    for (int k = 0; k < 30 && first_ * 15 + k < count_; ++k) {
        if (platform::CheckBox* box = Ch1.at(first_ * 15 + k)) {
            box->Move(k <= 14 ? 240 : 5760, 240 + 360 * (k <= 14 ? k : k - 15));
            box->SetVisible(true);
        }
    }
}

void frmJoinDial::Отметить_Click(int index) {
    // "+" is index 1 and ticks every box; any other index clears them all.
    for (int k = 0; k < count_; ++k)
        if (auto* box = Ch1.at(k)) box->SetValue(index == 1 ? 1 : 0);
}

void frmJoinDial::OKButton_Click() {
    bool any = false;
    for (int k = 0; k < count_; ++k) {
        platform::CheckBox* box = Ch1.at(k);
        if (!box) continue;
        const QStringList parts = box->Tag.split(QLatin1Char('-'));
        const int section = parts.value(0).toInt();
        int instance = parts.value(1).toInt();
        // A tag without an instance part reads 0 and is taken as instance 1.
        if (instance == 0) instance = 1;
        if (section > 20 || instance > 300) continue;
        Picks().JoinFlags[instance][section] = box->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
        any = any || box->Value() == 1;
    }
    // True only when at least one box is ticked; unticked boxes still write "0".
    editor::Dialogs().DialogResult = any;
    Unload();
}

void frmJoinDial::CancelButton_Click() {
    editor::Dialogs().DialogResult = false;
    Unload();
}

QStringList frmJoinDial::ChosenFiles() const {
    QStringList out;
    // paths_ and the boxes were appended together, so index k of one matches index k of the other.
    for (int k = 0; k < count_ && k < paths_.size(); ++k)
        if (const platform::CheckBox* box = Ch1.at(k); box && box->Value() == 1) out << paths_[k];
    return out;
}

} // namespace dialogs
