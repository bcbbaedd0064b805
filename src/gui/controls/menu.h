// Menus of a window: a tree of entries with a caption, checked, visible and enabled states and a
// Click; a window shows one as a popup at the mouse pointer.
#pragma once

#include <QPoint>
#include <optional>

#include "controls/control.h"

#include <memory>
#include <vector>

namespace platform {

class Menu : public Control {
public:
    explicit Menu(QString name = {}, QString caption = {});
    ~Menu() override;
    QString TypeName() const override { return QStringLiteral("Menu"); }

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;
    bool Checked() const { return checked_; }
    bool SetChecked(bool checked);
    // An entry whose caption is "-" is a separator line.
    bool IsSeparator() const { return caption_ == QStringLiteral("-"); }

    // Adds an entry owned by this menu at the end and returns it.
    Menu& Add(const QString& name, const QString& caption);
    // The entries: the menus placed in this one (owned ones and control-array elements), in order.
    std::vector<Menu*> Entries() const;
    // The first entry of that name (and index), or null.
    Menu* Entry(const QString& name, int index = 0) const;

    // Raises Click as a choice of the entry does.
    void Trigger();

    // Shows the visible entries as a popup at the mouse pointer; the chosen entry raises its Click
    // before this returns. While PopupHandler is set it is called instead of showing anything, so
    // that tests can choose an entry by program.
    // globalAt: the screen point (pixels) to show it at instead of the mouse pointer.
    void Popup(QWidget* parent, std::optional<QPoint> globalAt = std::nullopt);
    static std::function<void(Menu&)> PopupHandler;
    // How many popups have been asked for so far (controls tell by it whether a mouse handler
    // showed one).
    static int PopupCount();

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget*) override { return nullptr; }

private:
    QString caption_;
    bool checked_ = false;
    std::vector<std::unique_ptr<Menu>> owned_;
};

} // namespace platform
