/*
 * Keeps hidden views in vectors keyed by kind and parent-widget pointer. QPointer entries turn
 * null when their view is destroyed, so Prune and Take skip dead entries rather than hand them
 * out. Take pops from the back, so the view given last is taken first.
 */
#include "controls/view_pool.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <utility>
#include <vector>

namespace platform::view_pool {

namespace {

using Key = std::pair<QString, const QWidget*>;

std::map<Key, std::vector<QPointer<QWidget>>>& Pools() {
    static std::map<Key, std::vector<QPointer<QWidget>>> pools;
    return pools;
}

// Drops the entries of views that were destroyed with their host.
void Prune(std::vector<QPointer<QWidget>>& views) {
    std::erase_if(views, [](const QPointer<QWidget>& v) { return v.isNull(); });
}

} // namespace

QWidget* Take(const QString& kind, QWidget* host) {
    auto it = Pools().find(Key(kind, host));
    if (it == Pools().end()) return nullptr;
    auto& views = it->second;
    while (!views.empty()) {
        QPointer<QWidget> view = views.back();
        views.pop_back();
        // A dead entry, or a view reparented since it was given, is dropped from the pool for
        // good.
        if (view && view->parentWidget() == host) return view.data();
    }
    // Every entry was popped, so the empty list's key is removed too.
    Pools().erase(it);
    return nullptr;
}

void Give(const QString& kind, QWidget* view) {
    if (!view) return;
    view->hide();
    auto& views = Pools()[Key(kind, view->parentWidget())];
    Prune(views);
    // Once the pool holds kMaxPerHost live views, the view is deleted later instead; blocked
    // signals keep it from raising anything before it goes.
    if (static_cast<int>(views.size()) >= kMaxPerHost) {
        view->blockSignals(true);
        view->deleteLater();
        return;
    }
    views.emplace_back(view);
}

int Count(const QString& kind) {
    int count = 0;
    for (auto& [key, views] : Pools()) {
        if (key.first != kind) continue;
        Prune(views);
        count += static_cast<int>(views.size());
    }
    return count;
}

} // namespace platform::view_pool
