// A status bar at the bottom of a window: panels (1-based) with a text each, or one simple text.
// A new status bar has one panel.
#pragma once

#include "controls/control.h"

#include <memory>
#include <vector>

namespace platform {

class StatusBar;

enum PanelStyles : int { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6 };

class Panel {
public:
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    bool SetText(const QString& text);
    int Style() const { return style_; }
    bool SetStyle(int style);
    // Width in twips; AutoSize 0 fixed, 1 takes the room that is left, 2 follows its text.
    int Width() const { return width_; }
    bool SetWidth(int twips);
    int AutoSize() const { return autoSize_; }
    bool SetAutoSize(int mode);
    // 0 left, 1 centred, 2 right.
    int Alignment() const { return alignment_; }
    bool SetAlignment(int alignment);
    QString ToolTipText() const { return toolTip_; }
    bool SetToolTipText(const QString& text);
    bool Visible() const { return visible_; }
    bool SetVisible(bool visible);
    QString Tag;
    int Index() const { return index_; }

private:
    friend class StatusBar;
    StatusBar* owner_ = nullptr;
    QString key_, text_, toolTip_;
    int style_ = 0, width_ = 1440, autoSize_ = 0, alignment_ = 0, index_ = 0;
    bool visible_ = true;
};

class StatusBar : public Control {
public:
    explicit StatusBar(QString name = {});
    ~StatusBar() override;
    QString TypeName() const override { return QStringLiteral("StatusBar"); }

    // Panels: Add at a 1-based position (0 or -1: at the end); null when out of range or the key
    // is taken.
    Panel* Add(int index = -1, const QString& key = {}, const QString& text = {}, int style = 0);
    bool Remove(int index);
    void Clear();
    int Count() const { return static_cast<int>(panels_.size()); }
    Panel* Panels(int index) const;
    Panel* Panels(const QString& key) const;

    // 0 panels, 1 one simple text across the bar.
    int Style() const { return style_; }
    bool SetStyle(int style);
    QString SimpleText() const { return simpleText_; }
    bool SetSimpleText(const QString& text);

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class Panel;
    void Renumber();
    // Shows a panel's new text in its label.
    void SyncPanelText(const Panel& panel);
    // The text a panel's label shows: its own, or the time or date its style names.
    static QString ShownText(const Panel& panel);
    std::vector<std::unique_ptr<Panel>> panels_;
    int style_ = 0;
    QString simpleText_;
};

} // namespace platform
