// The set-up shared by the windows that pick sections with check boxes (the print selection and the
// joining window): a fixed dialog titled "Печатная форма" with a frame of check boxes, the page buttons
// "<" and ">", the mark buttons "+" (all) and "--" (none), OK and "Отмена". Each window keeps its own
// members (Frame1, Ch1, Cmd1, Отметить, OKButton, CancelButton) and its own events.
#pragma once

#include "controls/fields/button.h"
#include "controls/control_array.h"
#include "controls/form.h"
#include "controls/fields/frame.h"

namespace dialogs {

template <class Window>
void SetUpSectionPicker(Window& w, const QString& frameCaption, int width, int frameWidth, int boxWidth) {
    w.SetCaption(QStringLiteral("Печатная форма"));
    w.SetBorderStyle(platform::vbFixedDialog);
    w.SetMinButton(false);
    w.SetMaxButton(false);
    w.SetShowInTaskbar(false);
    w.SetStartUpPosition(platform::vbStartUpOwner);
    w.SetWidth(width);
    w.SetHeight(7350);
    w.Frame1.SetCaption(frameCaption);
    w.Frame1.Move(120, 60, frameWidth, 5880);
    w.Frame1.SetContainer(&w);
    w.Ch1.Template().Move(240, 240, boxWidth, 300);
    w.Ch1.Template().SetContainer(&w.Frame1);
    w.Cmd1.Template().SetContainer(&w);
    w.Отметить.Template().SetContainer(&w);
    const struct {
        platform::ControlArray<platform::CommandButton>* array;
        int index;
        const char* caption;
        int left, top;
    } buttons[] = {{&w.Cmd1, 0, "<", 120, 6000},
                   {&w.Cmd1, 1, ">", 2760, 6000},
                   {&w.Отметить, 1, "+", 2760, 6480},
                   {&w.Отметить, 0, "--", 3240, 6480}};
    for (const auto& b : buttons) {
        if (auto* button = b.index == 0 ? &b.array->Template() : b.array->Load(b.index)) {
            button->SetCaption(QString::fromUtf8(b.caption));
            button->Move(b.left, b.top, 375, 375);
            button->SetVisible(true);
        }
    }
    if (auto* all = w.Отметить.at(1)) all->SetToolTipText(QStringLiteral("Отметить все"));
    w.OKButton.SetCaption(QStringLiteral("OK"));
    w.OKButton.SetDefault(true);
    w.OKButton.Move(120, 6480, 1215, 375);
    w.OKButton.SetContainer(&w);
    w.CancelButton.SetCaption(QStringLiteral("Отмена"));
    w.CancelButton.SetCancel(true);
    w.CancelButton.Move(1440, 6480, 1215, 375);
    w.CancelButton.SetContainer(&w);
}

} // namespace dialogs
