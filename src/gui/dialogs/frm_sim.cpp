/*
 * Offers ten named symbols in a fixed order and returns the token for the chosen row through
 * Picks().ChosenSymbol. It remembers the row in ChosenSymbolIndex for the next opening. Form_Load
 * resets the result and fills the list. OK or a double click stores the token and unloads, while
 * Cancel or the close box leaves DialogResult false.
 */
#include "dialogs/frm_sim.h"
#include <QStringList>

#include "dialogs/small_dialogs.h"
#include "editor/editor_state.h"

namespace dialogs {

frmSim::frmSim()
    : platform::Form(QStringLiteral("frmSim")), List1(QStringLiteral("List1")), OKButton(QStringLiteral("OKButton")),
      CancelButton(QStringLiteral("CancelButton")) {
    SetCaption(QStringLiteral("Вставка символа"));
    SetBorderStyle(platform::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(platform::vbStartUpScreen);
    SetWidth(3600);
    SetHeight(3400);
    // The list is unsorted, so row i is entry i of both SymbolNamesShown and SymbolTokens.
    List1.Move(120, 120, 2100, 3000);
    List1.SetContainer(this);
    OKButton.SetCaption(QStringLiteral("OK"));
    OKButton.SetDefault(true);
    OKButton.Move(2340, 120, 1100, 375);
    OKButton.SetContainer(this);
    CancelButton.SetCaption(QStringLiteral("Отмена"));
    CancelButton.SetCancel(true);
    CancelButton.Move(2340, 600, 1100, 375);
    CancelButton.SetContainer(this);
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
    List1.DblClick = [this] { OKButton_Click(); };
    QueryUnload = [](int&, int mode) {
        // The close box is Cancel.
        if (mode == 0) editor::Dialogs().DialogResult = false;
    };
}

const QStringList& frmSim::SymbolNamesShown() {
    // Must stay in step with SymbolTokens, since OK maps a row to the token at the same index.
    static const QStringList names{QStringLiteral("Корень"),     QStringLiteral("Дельта"),
                                   QStringLiteral("Плюс-минус"), QStringLiteral("Квадрат"),
                                   QStringLiteral("Альфа"),      QStringLiteral("Бета"),
                                   QStringLiteral("Ро"),         QStringLiteral("Сигма"),
                                   QStringLiteral("Пи"),         QStringLiteral("Сумма (сигма)")};
    return names;
}

const QStringList& frmSim::SymbolTokens() {
    // Most tokens are tags in angle brackets; the third is the single character itself.
    static const QStringList tokens{QStringLiteral("<sqrt>"), QStringLiteral("<delta>"), QString(QChar(0x00B1)),
                                    QStringLiteral("<2>"),    QStringLiteral("<alpha>"), QStringLiteral("<beta>"),
                                    QStringLiteral("<rho>"),  QStringLiteral("<sigma>"), QStringLiteral("<pi>"),
                                    QStringLiteral("<summa>")};
    return tokens;
}

void frmSim::Form_Load() {
    editor::Dialogs().DialogResult = false;
    // Clearing here means a window closed without OK reports no symbol left over from an earlier
    // use.
    Picks().ChosenSymbol.clear();
    List1.Clear();
    for (const QString& name : SymbolNamesShown()) List1.AddItem(name);
    const int last = int(SymbolNamesShown().size()) - 1;
    // A negative or too large remembered index leaves no row selected.
    if (Picks().ChosenSymbolIndex >= 0 && Picks().ChosenSymbolIndex <= last)
        List1.SetListIndex(Picks().ChosenSymbolIndex);
}

void frmSim::OKButton_Click() {
    // With no row selected, OK still unloads, with an empty symbol and DialogResult still false
    // from Form_Load.
    Picks().ChosenSymbol.clear();
    const int i = List1.ListIndex();
    if (i >= 0 && i < SymbolTokens().size()) {
        Picks().ChosenSymbol = SymbolTokens()[i];
        Picks().ChosenSymbolIndex = i;
        editor::Dialogs().DialogResult = true;
    }
    Unload();
}

void frmSim::CancelButton_Click() {
    editor::Dialogs().DialogResult = false;
    Unload();
}

} // namespace dialogs
