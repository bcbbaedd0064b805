// Stand-ins for the routines of the editing, saving and command concerns that the window calls, until
// each is defined in its own file. Each stand-in does the least that keeps the window usable; its owner
// deletes it when defining the real routine.
#include "subdoc/frm_md_multi.h"

namespace subdoc {

// ---- saving and opening ----
void frmMDMulti::SaveCommand(bool close) {
    bool saved = false;
    SaveToOwner(close, saved);
    if (saved && close) Unload();
}
void frmMDMulti::SaveToOwner(bool, bool& saved) {
    saved = false;
}
void frmMDMulti::LoadFromOwner() {
    ResetForm();
    BuildControls(false, 0);
}
void frmMDMulti::ЗаполнитьСправочник(platform::ComboBox& combo, const QString& listName) {
    combo.Clear();
    for (int i = 0; i < DefsM.ClassifierCount(); ++i)
        if (sIdSprM[i] == listName) combo.AddItem(sTSprM[i]);
}
QString frmMDMulti::LocationText(const QString& text) {
    return text;
}
void frmMDMulti::ResetForm() {
    for (int k = 1; k <= 10; ++k) {
        Text[k].UnloadAll();
        TextM[k].UnloadAll();
        Cm[k].UnloadAll();
        DT[k].UnloadAll();
        Ch[k].UnloadAll();
        FG[k].UnloadAll();
        Line[k].UnloadAll();
        Label[k].UnloadAll();
        LabelH[k].UnloadAll();
        Cmd[k].UnloadAll();
        FG[k].Template().SetRows(2);
        FG[k].Template().SetCols(1);
    }
    CmT.UnloadAll();
    InstancesM.Reset(DefsM);
    TS1.Clear();
}

// ---- commands ----
void frmMDMulti::Cmd_Click(int elementId) {
    const int row = elementId % 1000;
    if (row < 0 || row >= DefsM.FieldCount() || sEM[row] != QStringLiteral("Исправить")) return;
    SubdocExchange& x = Exchange();
    x.FragmentElement = elementId;
    x.SummaryElement = row + 1 < DefsM.FieldCount() && idCSM[row + 1] == sIM[row] ? elementId + 1 : -1;
    Редактирование(false);
    x.FragmentElement = -1;
    x.SummaryElement = -1;
}
void frmMDMulti::Расчет() {}
void frmMDMulti::CopyFrom(bool) {}
void frmMDMulti::ЗагрузитьНастройкиТаблиц() {}
void frmMDMulti::ОткрытьСписки(bool, int) {}
void frmMDMulti::ОткрытьСпискиТаблиц() {}

} // namespace subdoc
