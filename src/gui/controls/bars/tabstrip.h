// A tab strip: a row of tabs (1-based) above an empty client area; other controls are laid over
// it. Selecting a tab, by the user or by code, raises BeforeClick (whose Cancel keeps the old tab)
// and then Click. Adding the first tab selects it without events. A shown strip's view follows its
// tabs on the next turn of the event loop. The mouse wheel over the strip selects no tab.
#pragma once

#include "controls/control.h"

#include <memory>
#include <vector>

namespace platform {

class TabStrip;

class Tab {
public:
    QString Key() const { return key_; }
    QString Caption() const { return caption_; }
    bool SetCaption(const QString& caption);
    QString ToolTipText() const { return toolTip_; }
    bool SetToolTipText(const QString& text);
    QString Tag;
    int Index() const { return index_; } // 1-based position
    bool Selected() const;
    // Selecting a tab by code raises BeforeClick and Click as a click does.
    bool SetSelected(bool selected);

private:
    friend class TabStrip;
    TabStrip* owner_ = nullptr;
    QString key_, caption_, toolTip_;
    int index_ = 0;
};

class TabStrip : public Control {
public:
    explicit TabStrip(QString name = {});
    ~TabStrip() override;
    QString TypeName() const override { return QStringLiteral("TabStrip"); }

    // Tabs: Add at a 1-based position (0 or -1: at the end); null when the position is out of range
    // or the key is taken.
    Tab* Add(int index = -1, const QString& key = {}, const QString& caption = {});
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear();
    int Count() const { return static_cast<int>(tabs_.size()); }
    Tab* Item(int index) const;
    Tab* Item(const QString& key) const;

    Tab* SelectedItem() const { return selected_; }
    // Raises BeforeClick; unless it cancels, selects the tab and raises Click. False when cancelled.
    bool SetSelectedItem(Tab* tab);
    // A click on the tab at a 1-based position, as the user makes it.
    bool ClickTab(int index);
    // True while the tab the user chose on the strip, by a click or an arrow key, is being selected (its
    // BeforeClick and Click run): the strip then has or takes the keyboard focus.
    bool ChosenByUser() const { return chosenByUser_; }

    // The area below the tabs, in twips within the strip's container.
    int ClientLeft() const;
    int ClientTop() const;
    int ClientWidth() const;
    int ClientHeight() const;

    std::function<void(int& Cancel)> BeforeClick;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class Tab;
    void Renumber();
    // The model's tabs changed: the view is refilled once on the next turn of the event loop, so
    // that a burst of changes costs one refill.
    void TabsChanged();
    void QueueRefill();
    // Shows the selected tab in the view (with the refill when one is due).
    void ShowSelection();
    std::vector<std::unique_ptr<Tab>> tabs_;
    Tab* selected_ = nullptr;
    bool tabsDirty_ = true, syncing_ = false, refillQueued_ = false, chosenByUser_ = false;
};

} // namespace platform
