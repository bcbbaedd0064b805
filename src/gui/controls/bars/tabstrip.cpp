#include "controls/bars/tabstrip.h"

#include "platform/units.h"

#include <QHash>
#include <QSet>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

namespace {
// Height of the row of tabs in twips, measured once.
int TabRowHeight() {
    static const int pixels = [] {
        const int hint = QTabBar().sizeHint().height();
        return hint > 0 ? hint : 24;
    }();
    return PixelsToTwipsY(pixels);
}

// A tab bar whose drawing and layout cost what is on the screen, not the number of tabs: a paint
// draws only the tabs it reaches, and the size a caption asks for is measured once.
class StripBar : public QTabBar {
public:
    explicit StripBar(QWidget* parent) : QTabBar(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QStylePainter painter(this);
        const QRect area = event->rect();
        const int current = currentIndex();
        QStyleOptionTab option;
        for (int i = 0; i < count(); ++i) {
            if (i == current || !tabRect(i).intersects(area)) continue;
            initStyleOption(&option, i);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
        // The selected tab stands over its neighbours.
        if (current >= 0 && tabRect(current).intersects(area)) {
            initStyleOption(&option, current);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
        DrawTears(painter);
        // The strip holding the keyboard focus marks its selected tab, whatever style draws it.
        if (hasFocus() && current >= 0 && tabRect(current).intersects(area)) {
            const QRect mark = tabRect(current).adjusted(3, 3, -4, -3);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(mark);
        }
    }
    // The wheel selects no tab: a tab is chosen by a click or the keys. The wheel goes on to the window.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void focusInEvent(QFocusEvent* event) override {
        QTabBar::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTabBar::focusOutEvent(event);
        update();
    }
    // While the row scrolls, the tabs cut at the edges of the row's visible part are marked as torn.
    void DrawTears(QStylePainter& painter) {
        const auto buttons = findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        if (buttons.isEmpty() || !buttons.front()->isVisible() || count() == 0) return;
        QStyleOptionTab option;
        initStyleOption(&option, std::max(0, currentIndex()));
        option.rect = rect();
        const QRect leftButton = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this);
        const int visibleLeft = 0;
        const int visibleRight = leftButton.left();
        int cutLeft = -1, cutRight = -1;
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            if (r.left() < visibleLeft) {
                cutLeft = i;
            } else if (r.right() > visibleRight) {
                cutRight = i;
            }
        }
        const std::pair<int, QStyle::PrimitiveElement> tears[] = {{cutLeft, QStyle::PE_IndicatorTabTearLeft},
                                                                  {cutRight, QStyle::PE_IndicatorTabTearRight}};
        for (const auto& [cut, element] : tears) {
            if (cut < 0) continue;
            initStyleOption(&option, cut);
            option.rect = rect();
            option.rect = style()->subElementRect(element == QStyle::PE_IndicatorTabTearLeft
                                                      ? QStyle::SE_TabBarTearIndicatorLeft
                                                      : QStyle::SE_TabBarTearIndicatorRight,
                                                  &option, this);
            painter.drawPrimitive(element, option);
        }
    }
    QSize tabSizeHint(int index) const override {
        const int last = count() - 1;
        const int current = currentIndex();
        // What the size may depend on besides the caption: the tab's place in the row and next to the
        // selected one.
        const QString key =
            tabText(index) + QLatin1Char('\x1f') +
            QString::number((index == 0 ? 1 : 0) | (index == last ? 2 : 0) | (index == current ? 4 : 0) |
                            (index + 1 == current ? 8 : 0) | (index - 1 == current ? 16 : 0));
        if (auto it = sizes_.constFind(key); it != sizes_.cend()) return *it;
        const QSize size = QTabBar::tabSizeHint(index);
        if (sizes_.size() > 4096) sizes_.clear();
        sizes_.insert(key, size);
        return size;
    }
    // The sizes of captions no tab has any more go with the tab: kept, they would hold pages of memory
    // that the removed tabs' controls leave free.
    void tabRemoved(int index) override {
        QSet<QString> captions;
        for (int i = 0; i < count(); ++i) captions.insert(tabText(i));
        sizes_.removeIf([&](const auto& entry) {
            return !captions.contains(entry.key().left(entry.key().lastIndexOf(QLatin1Char('\x1f'))));
        });
        QTabBar::tabRemoved(index);
        // The tab bar itself keeps the measure of every caption it has shown, and forgets them only when
        // its font changes: when half of the most tabs it had are gone, it measures those left afresh.
        if (count() * 2 < most_) {
            most_ = count();
            QEvent fontChange(QEvent::FontChange);
            QTabBar::changeEvent(&fontChange);
        }
    }
    void tabInserted(int index) override {
        most_ = std::max(most_, count());
        QTabBar::tabInserted(index);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) sizes_.clear();
        QTabBar::changeEvent(event);
    }

private:
    mutable QHash<QString, QSize> sizes_;
    int most_ = 0; // the most tabs since the captions were last measured afresh
};
} // namespace

bool Tab::SetCaption(const QString& caption) {
    caption_ = caption;
    if (owner_) owner_->TabsChanged();
    return true;
}

bool Tab::SetToolTipText(const QString& text) {
    toolTip_ = text;
    if (owner_) owner_->TabsChanged();
    return true;
}

bool Tab::Selected() const {
    return owner_ && owner_->selected_ == this;
}

bool Tab::SetSelected(bool selected) {
    if (!owner_) return false;
    if (!selected) return true; // a tab is unselected only by selecting another
    return owner_->SetSelectedItem(this);
}

// The view: a tab bar over a panel.
class TabStripView : public QWidget {
public:
    explicit TabStripView(QWidget* parent) : QWidget(parent) {
        bar = new StripBar(this);
        bar->setDrawBase(false);
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
        panel = new QWidget(this);
        panel->setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
        // The strip's keyboard focus is its tab bar's: a click on a tab gives it, and the arrow keys then
        // choose the neighbouring tabs.
        bar->setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(bar);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar);
        layout->addWidget(panel, 1);
    }
    QTabBar* bar;
    QWidget* panel;

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = QRect(0, bar->height() - 1, width(), height() - bar->height() + 1);
        option.shape = QTabBar::RoundedNorth;
        option.tabBarSize = bar->size();
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
};

TabStrip::TabStrip(QString name) : Control(std::move(name)) {
    width_ = 4000;
    height_ = 3000;
}

TabStrip::~TabStrip() = default;

Tab* TabStrip::Add(int index, const QString& key, const QString& caption) {
    if (index < -1 || index > Count() + 1) return nullptr;
    if (!key.isEmpty() && Item(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    auto tab = std::make_unique<Tab>();
    tab->owner_ = this;
    tab->key_ = key;
    tab->caption_ = caption;
    Tab* raw = tab.get();
    tabs_.insert(tabs_.begin() + (index - 1), std::move(tab));
    Renumber();
    if (!selected_) selected_ = raw;
    TabsChanged();
    return raw;
}

bool TabStrip::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    // Removing the selected tab selects no other: the caller's own selection decides which tab follows
    // (a neighbour chosen here would be taken for the tab being left by the next selection).
    if (selected_ == tabs_[index - 1].get()) selected_ = nullptr;
    tabs_.erase(tabs_.begin() + (index - 1));
    Renumber();
    TabsChanged();
    return true;
}

bool TabStrip::Remove(const QString& key) {
    Tab* tab = Item(key);
    return tab && Remove(tab->index_);
}

void TabStrip::Clear() {
    tabs_.clear();
    selected_ = nullptr;
    TabsChanged();
}

Tab* TabStrip::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return tabs_[index - 1].get();
}

Tab* TabStrip::Item(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& tab : tabs_) {
        if (tab->key_ == key) return tab.get();
    }
    return nullptr;
}

bool TabStrip::SetSelectedItem(Tab* tab) {
    if (!tab || tab->owner_ != this) return false;
    int cancel = 0;
    if (BeforeClick) BeforeClick(cancel);
    if (cancel != 0) {
        ShowSelection();
        return false;
    }
    selected_ = tab;
    ShowSelection();
    RaiseClick();
    return true;
}

bool TabStrip::ClickTab(int index) {
    Tab* tab = Item(index);
    if (!tab || !enabled_) return false;
    // A click on the tab that is already selected raises nothing.
    if (tab == selected_) return true;
    return SetSelectedItem(tab);
}

int TabStrip::ClientLeft() const {
    return left_ + 30;
}
int TabStrip::ClientTop() const {
    return top_ + TabRowHeight() + 30;
}
int TabStrip::ClientWidth() const {
    return std::max(0, width_ - 60);
}
int TabStrip::ClientHeight() const {
    return std::max(0, height_ - TabRowHeight() - 60);
}

void TabStrip::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* t = dynamic_cast<const TabStrip*>(&source)) {
        tabs_.clear();
        selected_ = nullptr;
        for (const auto& tab : t->tabs_) {
            auto copy = std::make_unique<Tab>(*tab);
            copy->owner_ = this;
            if (t->selected_ == tab.get()) selected_ = copy.get();
            tabs_.push_back(std::move(copy));
        }
    }
    TabsChanged();
}

void TabStrip::Renumber() {
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->index_ = static_cast<int>(i) + 1;
}

void TabStrip::TabsChanged() {
    tabsDirty_ = true;
    QueueRefill();
}

void TabStrip::QueueRefill() {
    QWidget* view = View();
    if (!view || refillQueued_) return;
    refillQueued_ = true;
    // Dropped with the view; a new view is filled when it is made.
    QTimer::singleShot(0, view, [this] {
        refillQueued_ = false;
        SyncView();
    });
}

void TabStrip::ShowSelection() {
    if (tabsDirty_) {
        QueueRefill(); // the refill shows the selected tab too
    } else {
        SyncView();
    }
}

QWidget* TabStrip::CreateView(QWidget* parent) {
    auto* view = new TabStripView(parent);
    QObject::connect(view->bar, &QTabBar::currentChanged, view, [this](int index) {
        if (syncing_) return;
        if (tabsDirty_) {
            // A click on tabs that no longer stand there: the bar is brought up to date instead.
            SyncView();
            return;
        }
        const QScopedValueRollback byUser(chosenByUser_, true);
        if (!ClickTab(index + 1)) SyncView();
    });
    WatchWidget(view->bar);
    tabsDirty_ = true;
    refillQueued_ = false;
    // Other controls are laid over the strip.
    view->lower();
    return view;
}

void TabStrip::SyncView() {
    auto* view = dynamic_cast<TabStripView*>(View());
    if (!view) return;
    syncing_ = true;
    QTabBar* bar = view->bar;
    QSignalBlocker block(bar);
    if (tabsDirty_) {
        // The bar keeps the tabs that already stand where they belong: only the run between the
        // unchanged head and tail is rewritten, inserted or removed, as each change of a shown bar
        // lays all its tabs out again.
        const int have = bar->count();
        const int want = Count();
        auto same = [&](int barIndex, int tabIndex) {
            const Tab& tab = *tabs_[tabIndex];
            return bar->tabText(barIndex) == tab.caption_ && bar->tabToolTip(barIndex) == tab.toolTip_;
        };
        int head = 0;
        while (head < have && head < want && same(head, head)) ++head;
        int tail = 0;
        while (tail < have - head && tail < want - head && same(have - 1 - tail, want - 1 - tail)) ++tail;
        const int oldRun = have - head - tail;
        const int newRun = want - head - tail;
        // Many changes at once are made with the bar hidden, so that rewritten texts do not lay it out
        // one by one (unless it has the focus, which hiding would move).
        const bool hide = std::max(oldRun, newRun) > 2 && bar->isVisible() && !bar->hasFocus();
        if (hide) bar->setVisible(false);
        const int kept = std::min(oldRun, newRun);
        for (int i = head; i < head + kept; ++i) {
            const Tab& tab = *tabs_[i];
            if (bar->tabText(i) != tab.caption_) bar->setTabText(i, tab.caption_);
            if (bar->tabToolTip(i) != tab.toolTip_) bar->setTabToolTip(i, tab.toolTip_);
        }
        for (int i = head + kept; i < head + newRun; ++i) {
            const Tab& tab = *tabs_[i];
            bar->insertTab(i, tab.caption_);
            if (!tab.toolTip_.isEmpty()) bar->setTabToolTip(i, tab.toolTip_);
        }
        for (int i = head + oldRun - 1; i >= head + kept; --i) bar->removeTab(i);
        if (hide) bar->setVisible(true);
        tabsDirty_ = false;
    }
    bar->setCurrentIndex(selected_ ? selected_->index_ - 1 : -1);
    syncing_ = false;
}

} // namespace platform
