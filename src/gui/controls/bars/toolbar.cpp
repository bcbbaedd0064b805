/*
 * Keeps a toolbar's buttons and each button's menu entries as 1-based lists, and mirrors them onto
 * a QToolBar view. Setters that change only how a button looks report to the owning Toolbar
 * through ButtonChanged, which updates that button's widget in place. Changes to order, style or
 * sizes go through StructureChanged, which deletes and recreates every widget. Clicks count how
 * deep the click handlers are nested, so a rebuild asked for inside ButtonClick or ButtonMenuClick
 * waits until the outermost handler returns. A button's position and size come from its shown
 * widget, or else from the widths the model computes.
 */
#include "controls/bars/toolbar.h"

#include "controls/fields/imagelist.h"
#include "platform/units.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

namespace platform {

// ---- ButtonMenu ----

bool ButtonMenu::SetText(const QString& text) {
    text_ = text;
    return true;
}
bool ButtonMenu::SetVisible(bool visible) {
    visible_ = visible;
    return true;
}
bool ButtonMenu::SetEnabled(bool enabled) {
    enabled_ = enabled;
    return true;
}

// ---- ButtonMenus ----

ButtonMenu* ButtonMenus::Add(int index, const QString& key, const QString& text) {
    // Accepts positions from -1 to Count()+1, where 0 and -1 mean the end. With 3 entries, index 4
    // appends and index 2 inserts before the old second entry, which then becomes 3.
    if (index < -1 || index > Count() + 1) return nullptr;
    // Only non-empty keys must be unique. Empty keys may repeat, and Item(key) never finds them.
    if (!key.isEmpty() && Item(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    // Adding an entry triggers no rebuild: FillMenu reads the entries each time the drop-down
    // opens.
    auto menu = std::make_unique<ButtonMenu>();
    menu->parent_ = owner_;
    menu->key_ = key;
    menu->text_ = text;
    ButtonMenu* raw = menu.get();
    menus_.insert(menus_.begin() + (index - 1), std::move(menu));
    // Keeps each index_ equal to its position plus one. Remove(key) depends on this.
    Renumber();
    return raw;
}

bool ButtonMenus::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    menus_.erase(menus_.begin() + (index - 1));
    Renumber();
    return true;
}

bool ButtonMenus::Remove(const QString& key) {
    ButtonMenu* menu = Item(key);
    return menu && Remove(menu->index_);
}

void ButtonMenus::Clear() {
    menus_.clear();
}

ButtonMenu* ButtonMenus::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return menus_[index - 1].get();
}

ButtonMenu* ButtonMenus::Item(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& menu : menus_) {
        if (menu->key_ == key) return menu.get();
    }
    return nullptr;
}

void ButtonMenus::Renumber() {
    for (size_t i = 0; i < menus_.size(); ++i) menus_[i]->index_ = static_cast<int>(i) + 1;
}

// ---- ToolbarButton ----

ToolbarButton::ToolbarButton() {
    // Links the menu list back to this button, so each entry it adds gets this button as parent_.
    menus_.owner_ = this;
}

bool ToolbarButton::SetCaption(const QString& caption) {
    caption_ = caption;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetToolTipText(const QString& text) {
    toolTip_ = text;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetStyle(int style) {
    // The range matches ButtonStyles. A style change rebuilds, because the style decides which
    // widget the button gets.
    if (style < 0 || style > 5) return false;
    style_ = style;
    if (owner_) owner_->StructureChanged();
    return true;
}

bool ToolbarButton::SetValue(int value) {
    if (value < 0 || value > 1) return false;
    value_ = value;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetVisible(bool visible) {
    visible_ = visible;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetImage(int image) {
    if (image < 0) return false;
    image_ = image;
    if (owner_) owner_->ButtonChanged(this);
    return true;
}

bool ToolbarButton::SetWidth(int twips) {
    // The width is read only when Rebuild creates the placeholder's spacer, so it needs a rebuild.
    if (style_ != tbrPlaceholder || twips < 0) return false;
    placeholderWidth_ = twips;
    if (owner_) owner_->StructureChanged();
    return true;
}

int ToolbarButton::Left() const {
    if (!owner_) return 0;
    // Only default, check, group and drop-down buttons get a widget_. Separators and placeholders
    // always take the model's position.
    if (QWidget* w = widget_.data(); w && w->isVisible()) return PixelsToTwipsX(w->x());
    return owner_->ModelLeft(this);
}

int ToolbarButton::Top() const {
    if (QWidget* w = widget_.data(); w && w->isVisible()) return PixelsToTwipsY(w->y());
    // With no shown widget, the top is a fixed 30 twips.
    return 30;
}

int ToolbarButton::Width() const {
    if (!owner_) return 0;
    if (QWidget* w = widget_.data(); w && w->isVisible()) return PixelsToTwipsX(w->width());
    return owner_->ModelWidth(this);
}

int ToolbarButton::Height() const {
    if (QWidget* w = widget_.data(); w && w->isVisible()) return PixelsToTwipsY(w->height());
    return owner_ ? owner_->buttonHeight_ : 0;
}

// ---- Buttons ----

ToolbarButton* Buttons::Add(int index, const QString& key, const QString& caption, int style, int image) {
    // The style is checked here too, because Add writes style_ directly and skips SetStyle.
    if (index < -1 || index > Count() + 1 || style < 0 || style > 5) return nullptr;
    if (!key.isEmpty() && Item(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    auto button = std::make_unique<ToolbarButton>();
    button->owner_ = owner_;
    button->key_ = key;
    button->caption_ = caption;
    button->style_ = style;
    button->image_ = image;
    ToolbarButton* raw = button.get();
    buttons_.insert(buttons_.begin() + (index - 1), std::move(button));
    Renumber();
    if (owner_) owner_->StructureChanged();
    return raw;
}

bool Buttons::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    buttons_.erase(buttons_.begin() + (index - 1));
    Renumber();
    if (owner_) owner_->StructureChanged();
    return true;
}

bool Buttons::Remove(const QString& key) {
    ToolbarButton* button = Item(key);
    return button && Remove(button->index_);
}

void Buttons::Clear() {
    buttons_.clear();
    if (owner_) owner_->StructureChanged();
}

ToolbarButton* Buttons::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return buttons_[index - 1].get();
}

ToolbarButton* Buttons::Item(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& button : buttons_) {
        if (button->key_ == key) return button.get();
    }
    return nullptr;
}

void Buttons::Renumber() {
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->index_ = static_cast<int>(i) + 1;
}

// ---- Toolbar ----

Toolbar::Toolbar(QString name) : Control(std::move(name)) {
    // Links the list back, so each button Add creates gets this toolbar as owner_.
    buttons_.owner_ = this;
    align_ = vbAlignTop;
    height_ = 420;
    width_ = 6000;
    tabStop_ = false;
}

Toolbar::~Toolbar() = default;

bool Toolbar::SetImageList(ImageList* list) {
    imageList_ = list;
    StructureChanged();
    return true;
}

bool Toolbar::SetButtonWidth(int twips) {
    if (twips < 0) return false;
    buttonWidth_ = twips;
    StructureChanged();
    return true;
}

bool Toolbar::SetButtonHeight(int twips) {
    if (twips < 0) return false;
    buttonHeight_ = twips;
    StructureChanged();
    return true;
}

// Widths are in twips. With the default buttonWidth_ of 360, a drop-down button is 360 plus 14
// pixels, and a separator is 8 pixels.
int Toolbar::ModelWidth(const ToolbarButton* button) const {
    switch (button->style_) {
    case tbrSeparator:
        return PixelsToTwipsX(8);
    case tbrPlaceholder:
        return button->placeholderWidth_;
    case tbrDropdown:
        return buttonWidth_ + PixelsToTwipsX(14);
    default:
        return buttonWidth_;
    }
}

int Toolbar::ModelLeft(const ToolbarButton* button) const {
    // Starts 2 pixels in and adds the widths of the visible buttons before this one. For the list
    // default, separator, X, X's left is 2 px + 360 + 8 px. A button not in the list gets the sum
    // of all visible buttons.
    int left = PixelsToTwipsX(2);
    for (const auto& b : buttons_.buttons_) {
        if (b.get() == button) break;
        if (b->visible_) left += ModelWidth(b.get());
    }
    return left;
}

bool Toolbar::ClickButton(ToolbarButton* button) {
    // Disabled buttons, separators and buttons of another toolbar do nothing and return false.
    if (!button || button->owner_ != this || !button->enabled_ || button->style_ == tbrSeparator) return false;
    ++handlerDepth_;
    // Toggles before ButtonClick, so the handler reads the new Value. SetValue only updates the
    // widget in place.
    if (button->style_ == tbrCheck || button->style_ == tbrButtonGroup) button->SetValue(button->value_ == 1 ? 0 : 1);
    if (ButtonClick) ButtonClick(*button);
    --handlerDepth_;
    // Rebuild deletes the widget whose clicked signal may still be running, so it waits for the
    // outermost handler.
    if (handlerDepth_ == 0 && rebuildPending_) Rebuild();
    return true;
}

bool Toolbar::ClickButtonMenu(ButtonMenu* menu) {
    // The entry must belong to a button of this toolbar.
    if (!menu || !menu->parent_ || menu->parent_->owner_ != this || !menu->enabled_) return false;
    ++handlerDepth_;
    if (ButtonMenuClick) ButtonMenuClick(*menu);
    --handlerDepth_;
    if (handlerDepth_ == 0 && rebuildPending_) Rebuild();
    return true;
}

void Toolbar::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* t = dynamic_cast<const Toolbar*>(&source)) {
        imageList_ = t->imageList_;
        buttonWidth_ = t->buttonWidth_;
        buttonHeight_ = t->buttonHeight_;
        buttons_.buttons_.clear();
        for (const auto& b : t->buttons_.buttons_) {
            // The list is cleared first, and the source's keys and styles already passed Add's
            // checks there, so Add never returns null here.
            ToolbarButton* copy = buttons_.Add(-1, b->key_, b->caption_, b->style_, b->image_);
            copy->toolTip_ = b->toolTip_;
            copy->value_ = b->value_;
            copy->visible_ = b->visible_;
            copy->enabled_ = b->enabled_;
            copy->Tag = b->Tag;
            for (const auto& m : b->menus_.menus_) {
                ButtonMenu* menu = copy->menus_.Add(-1, m->key_, m->text_);
                menu->visible_ = m->visible_;
                menu->enabled_ = m->enabled_;
                menu->Tag = m->Tag;
            }
        }
    }
    StructureChanged();
}

void Toolbar::StructureChanged() {
    // With no view yet there is nothing to update. SyncView builds everything once the view
    // exists.
    if (!View()) return;
    if (handlerDepth_ > 0) {
        rebuildPending_ = true;
        return;
    }
    Rebuild();
}

void Toolbar::ButtonChanged(ToolbarButton* button) {
    // Separators, placeholders and buttons not yet built have no widget or action, so they fall
    // back to a full rebuild.
    QToolButton* w = button->widget_.data();
    QAction* action = button->action_.data();
    if (!w || !action) {
        StructureChanged();
        return;
    }
    // Blocked so that setChecked and the other setters raise no signal from the widget.
    QSignalBlocker block(w);
    action->setVisible(button->visible_);
    w->setEnabled(button->enabled_);
    w->setToolTip(button->toolTip_);
    w->setChecked(button->value_ == 1);
    // Image 0 means no picture. Without an image list, every button shows text.
    QIcon icon = imageList_ && button->image_ > 0 ? imageList_->Icon(button->image_) : QIcon();
    w->setIcon(icon);
    // A button without picture and caption shows its key, so that it can be found.
    w->setText(!button->caption_.isEmpty() ? button->caption_ : icon.isNull() ? button->key_ : QString());
    // A picture button has the toolbar's button size, so that its place matches Left and Width.
    if (!icon.isNull() && button->caption_.isEmpty()) {
        w->setFixedSize(TwipsToPixelsX(ModelWidth(button)), TwipsToPixelsY(buttonHeight_));
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // A caption with a picture shows the text under the icon. No picture shows text only. A
    // picture without a caption shows the icon only.
    w->setToolButtonStyle(!button->caption_.isEmpty() && !icon.isNull() ? Qt::ToolButtonTextUnderIcon
                          : icon.isNull()                               ? Qt::ToolButtonTextOnly
                                                                        : Qt::ToolButtonIconOnly);
}

// Filled again each time the menu opens, so entries added, hidden or disabled since the last
// opening show as they are now.
void Toolbar::FillMenu(ToolbarButton* button) {
    QToolButton* w = button->widget_.data();
    if (!w || !w->menu()) return;
    QMenu* menu = w->menu();
    // clear deletes the actions the menu owns, and their connections go with them, so the lambdas
    // don't pile up.
    menu->clear();
    for (const auto& entry : button->menus_.menus_) {
        if (!entry->visible_) continue;
        // An entry whose text is "-" becomes a separator, has no action and cannot be clicked.
        if (entry->text_ == QStringLiteral("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry->text_);
        action->setEnabled(entry->enabled_);
        ButtonMenu* raw = entry.get();
        QObject::connect(action, &QAction::triggered, menu, [this, raw] { ClickButtonMenu(raw); });
    }
}

void Toolbar::Rebuild() {
    // Cleared first, so a StructureChanged raised during this rebuild is not left pending.
    rebuildPending_ = false;
    auto* bar = qobject_cast<QToolBar*>(View());
    if (!bar) return;
    for (const auto& b : buttons_.buttons_) {
        // QPointer is null for a widget already destroyed, so deleting it again is a no-op.
        delete b->action_.data();
        delete b->widget_.data();
    }
    bar->clear();
    // An image list with zero width leaves the bar's icon size as it was.
    if (imageList_ && imageList_->ImageWidth() > 0)
        bar->setIconSize(QSize(imageList_->ImageWidth(), imageList_->ImageHeight()));
    for (const auto& b : buttons_.buttons_) {
        ToolbarButton* raw = b.get();
        if (b->style_ == tbrSeparator) {
            b->action_ = bar->addSeparator();
            b->action_->setVisible(b->visible_);
            continue;
        }
        if (b->style_ == tbrPlaceholder) {
            auto* spacer = new QWidget(bar);
            spacer->setFixedWidth(TwipsToPixelsX(b->placeholderWidth_));
            b->action_ = bar->addWidget(spacer);
            b->action_->setVisible(b->visible_);
            continue;
        }
        auto* w = new QToolButton(bar);
        w->setAutoRaise(true);
        // Only check and group buttons can be checked. Their pressed state comes from value_
        // through ButtonChanged.
        w->setCheckable(b->style_ == tbrCheck || b->style_ == tbrButtonGroup);
        w->setFocusPolicy(Qt::NoFocus);
        if (b->style_ == tbrDropdown) {
            auto* menu = new QMenu(w);
            w->setMenu(menu);
            w->setPopupMode(QToolButton::MenuButtonPopup);
            // ButtonDropDown runs before FillMenu, so the handler can change the entries just
            // before they are shown.
            QObject::connect(menu, &QMenu::aboutToShow, w, [this, raw] {
                if (ButtonDropDown) ButtonDropDown(*raw);
                FillMenu(raw);
            });
        }
        QObject::connect(w, &QToolButton::clicked, w, [this, raw, w] {
            // The view has already toggled a check button: keep the model's value as it was.
            QSignalBlocker block(w);
            w->setChecked(raw->value_ == 1);
            // ClickButton then toggles value_, and ButtonChanged shows the new state.
            ClickButton(raw);
        });
        b->widget_ = w;
        b->action_ = bar->addWidget(w);
        // widget_ and action_ are set just above, so ButtonChanged updates in place and never
        // calls back into StructureChanged.
        ButtonChanged(raw);
    }
}

QWidget* Toolbar::CreateView(QWidget* parent) {
    auto* bar = new QToolBar(parent);
    // Fixed in place and never focused, so Tab passes the toolbar by.
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

void Toolbar::SyncView() {
    // Each sync rebuilds every button from the model.
    Rebuild();
}

} // namespace platform
