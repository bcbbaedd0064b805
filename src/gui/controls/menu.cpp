/*
 * Builds a tree of Menu controls and shows it as a Qt popup. Add makes entries owned by this menu
 * and sets this menu as their container, while Entries lists every Menu among Children(), whether
 * owned or not. Popup copies the visible entries into a QMenu and records which action fired. It
 * raises that entry's Click only after exec has returned, so the Click runs with the popup closed.
 * While the static PopupHandler is set, it replaces all of this.
 */
#include "controls/menu.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace platform {

std::function<void(Menu&)> Menu::PopupHandler;

Menu::Menu(QString name, QString caption) : Control(std::move(name)), caption_(std::move(caption)) {
    // A menu entry takes no place in the tab order.
    tabStop_ = false;
}

Menu::~Menu() {
    // Owned entries leave first, so that the base does not touch them after they are gone.
    owned_.clear();
}

bool Menu::SetCaption(const QString& caption) {
    caption_ = caption;
    return true;
}

bool Menu::SetChecked(bool checked) {
    checked_ = checked;
    return true;
}

Menu& Menu::Add(const QString& name, const QString& caption) {
    // owned_ holds unique_ptrs, so growing it moves only pointers and the returned reference stays
    // valid until this menu is destroyed.
    owned_.push_back(std::make_unique<Menu>(name, caption));
    Menu& entry = *owned_.back();
    entry.SetContainer(this);
    return entry;
}

std::vector<Menu*> Menu::Entries() const {
    std::vector<Menu*> entries;
    for (Control* c : Children()) {
        // Children that are not menus are skipped, so the menus keep their relative order.
        if (auto* m = dynamic_cast<Menu*>(c)) entries.push_back(m);
    }
    return entries;
}

Menu* Menu::Entry(const QString& name, int index) const {
    for (Menu* m : Entries()) {
        // Both name and index must match; among duplicates the first in Entries order wins.
        if (m->Name == name && m->Index == index) return m;
    }
    return nullptr;
}

void Menu::Trigger() {
    // A disabled entry ignores Trigger, as the popup would not let it be chosen.
    if (!enabled_) return;
    RaiseClick();
}

namespace {
// Recursive: a hidden entry is left out with all its entries, and "-" becomes a separator. An
// entry with entries becomes a submenu whose own Click is never raised from here. The rest become
// actions. chosen is captured by reference, so it must outlive the exec that fires the actions.
void Fill(QMenu* qmenu, const Menu& menu, Menu*& chosen) {
    for (Menu* entry : menu.Entries()) {
        if (!entry->Visible()) continue;
        if (entry->IsSeparator()) {
            qmenu->addSeparator();
            continue;
        }
        auto subEntries = entry->Entries();
        if (!subEntries.empty()) {
            QMenu* sub = qmenu->addMenu(entry->Caption());
            sub->setEnabled(entry->Enabled());
            Fill(sub, *entry, chosen);
            continue;
        }
        QAction* action = qmenu->addAction(entry->Caption());
        action->setEnabled(entry->Enabled());
        // Only checked entries are made checkable, so an unchecked entry shows no check mark.
        action->setCheckable(entry->Checked());
        action->setChecked(entry->Checked());
        QObject::connect(action, &QAction::triggered, [&chosen, entry] { chosen = entry; });
    }
}
} // namespace

int Menu::PopupCount() {
    return PopupMenusAsked();
}

void Menu::Popup(QWidget* parent, std::optional<QPoint> globalAt) {
    // Counted before the handler check, so PopupCount rises for handled popups and for popups that
    // end up showing nothing.
    NotePopupMenuAsked();
    if (PopupHandler) {
        PopupHandler(*this);
        return;
    }
    Menu* chosen = nullptr;
    QMenu qmenu(parent);
    Fill(&qmenu, *this, chosen);
    // With no visible entries nothing is shown and no Click is raised.
    if (qmenu.actions().isEmpty()) return;
    qmenu.exec(globalAt.value_or(QCursor::pos()));
    if (chosen) chosen->Trigger();
}

void Menu::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* m = dynamic_cast<const Menu*>(&source)) {
        caption_ = m->caption_;
        checked_ = m->checked_;
    }
}

} // namespace platform
