// The second editor window: its own controls, over the window core it shares with the main window.
#include "subdoc/frm_md_multi.h"
#include "editor/engine/field_set_controls.h"

#include "startup/colours.h"

#include <algorithm>

namespace subdoc {

namespace {
constexpr int kDesignWidth = 10500;
constexpr int kDesignHeight = 7500;

std::vector<frmMDMulti*>& Loaded() {
    static std::vector<frmMDMulti*> windows;
    return windows;
}
} // namespace

SubdocExchange& Exchange() {
    static SubdocExchange exchange;
    return exchange;
}

const std::vector<frmMDMulti*>& LoadedSubEditors() {
    return Loaded();
}

frmMDMulti::frmMDMulti()
    : editor::WindowCore(QStringLiteral("frmMDMulti")), OKButton(QStringLiteral("OKButton")),
      CancelButton(QStringLiteral("CancelButton")), Комманда2(QStringLiteral("Комманда2")),
      ОПФ(QStringLiteral("ОПФ"), QStringLiteral("ОПФ")), ОПФ1(QStringLiteral("ОПФ1")), Timer1(QStringLiteral("Timer1")),
      Timer3(QStringLiteral("Timer3")), Timer22(QStringLiteral("Timer22")) {
    SetUpWindow(kDesignWidth, kDesignHeight);
    BuildToolbar();
    editor::engine::SetUpWindowFrame(*this);

    // The hidden buttons carry the toolbar's commands.
    OKButton.SetCaption(QStringLiteral("OK"));
    CancelButton.SetCaption(QStringLiteral("Отмена"));
    Комманда2.SetCaption(QStringLiteral("Помощь"));
    for (platform::CommandButton* b : {&OKButton, &CancelButton, &Комманда2}) {
        b->SetVisible(false);
        b->SetContainer(this);
    }
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
    Комманда2.Click = [this] { Комманда2_Click(); };

    // The declarant kind: natural person or organisation.
    ОПФ.SetVisible(false);
    ОПФ.SetContainer(this);
    ОПФ1.Template().SetCaption(QStringLiteral("Физическое лицо"));
    ОПФ1.Template().SetContainer(&ОПФ);
    if (platform::Menu* organisation = ОПФ1.Load(1)) organisation->SetCaption(QStringLiteral("Организация"));
    ОПФ1.Click = [this](int index) { ОПФ1_Click(index); };
    for (platform::Timer* t : {&Timer1, &Timer3, &Timer22}) t->SetContainer(this);

    // The in-cell editors.
    editor::engine::SetUpCellEditors(*this);

    // The templates of the field sets lie in the field frame.
    for (int k = 1; k <= 10; ++k) {
        editor::engine::SetUpFieldSetTemplates(*this, k);
        Cmd[k].Click = [this, k](int index) { Cmd_Click(index + (k - 1) * 30000); };
        Ch[k].GotFocus = [this, k](int index) { Ch_GotFocus(index + (k - 1) * 30000); };
    }

    WireTabStrip();
    WireEditing();

    // Narrower or lower, the toolbar, the captions and the buttons no longer fit.
    SetMinimumSize(9000, 6000);
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    UnloadEvent = [this](int& cancel) { Form_Unload(cancel); };
    KeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };

    Loaded().push_back(this);
}

frmMDMulti::~frmMDMulti() {
    auto& windows = Loaded();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (Exchange().OpenSubEditor == this) Exchange().OpenSubEditor = nullptr;
}

} // namespace subdoc
