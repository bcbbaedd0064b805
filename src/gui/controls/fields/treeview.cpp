/*
 * Keeps a tree of nodes in the model and mirrors it into a QTreeWidget that is created only when
 * the control gets a view. TreeView owns every Node in nodes_, in the order they were added.
 * rootOrder_ and each node's children_ give the order the nodes are shown in, and byKey_ finds a
 * node by a non-empty key. A structural change sets dirty_ and calls SyncView, which rebuilds the
 * whole widget through FillView, but only while the control is visible. A change to one node's
 * text, picture or expansion goes straight to its item through NodeChanged. syncing_ and a
 * QSignalBlocker keep the widget's own signals from feeding programmatic updates back into the
 * model, while user actions reach the model through the same setters that code calls.
 */
#include "controls/fields/treeview.h"

#include "controls/fields/imagelist.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace platform {

namespace {
// Where a node of the view keeps its model node.
constexpr int kNodeRole = Qt::UserRole + 1;
} // namespace

// ---- Node ----

bool Node::SetText(const QString& text) {
    text_ = text;
    // Always succeeds: a node with no owner only stores the text, and an owned node pushes it to
    // its item when the view is up to date.
    if (owner_) owner_->NodeChanged(this);
    return true;
}

bool Node::SetImage(int image) {
    // Negative pictures are refused. Zero means none, and a positive number is looked up only when
    // the tree has an ImageList.
    if (image < 0) return false;
    image_ = image;
    if (owner_) owner_->NodeChanged(this);
    return true;
}

bool Node::SetExpanded(bool expanded) {
    // Setting the value it already has succeeds and does nothing, so a repeated call raises no
    // Expand or Collapse.
    if (expanded_ == expanded) return true;
    expanded_ = expanded;
    if (!owner_) return true;
    owner_->NodeChanged(this);
    // The flag changes on a childless node too, but Expand or Collapse fires only when it has
    // children, and only when that handler is set.
    if (!children_.empty()) {
        auto& handler = expanded ? owner_->Expand : owner_->Collapse;
        if (handler) handler(*this);
    }
    return true;
}

bool Node::Selected() const {
    // An unowned node is never selected; for an owned node, pointer equality with the tree's
    // selection decides.
    return owner_ && owner_->selected_ == this;
}

bool Node::SetSelected(bool selected) {
    // Deselecting clears the tree's selection only when this node holds it; deselecting any other
    // node succeeds and changes nothing.
    if (!owner_) return false;
    if (selected) return owner_->SetSelectedItem(this);
    if (owner_->selected_ == this) return owner_->SetSelectedItem(nullptr);
    return true;
}

bool Node::EnsureVisible() {
    if (!owner_) return false;
    // Each ancestor goes through SetExpanded and so may raise Expand. Scrolling is skipped while a
    // rebuild is pending, since the items do not yet match the model.
    for (Node* p = parent_; p; p = p->parent_) p->SetExpanded(true);
    if (auto* tree = qobject_cast<QTreeWidget*>(owner_->View()); tree && item_ && !owner_->dirty_)
        tree->scrollToItem(item_);
    return true;
}

Node* Node::Next() const {
    if (!owner_) return nullptr;
    // The siblings of a root are the other roots. Example: with roots A, B, C, B.Next() is C and
    // C.Next() is null.
    const std::vector<Node*>& siblings = parent_ ? parent_->children_ : owner_->rootOrder_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end() || it + 1 == siblings.end()) return nullptr;
    return *(it + 1);
}

Node* Node::Previous() const {
    if (!owner_) return nullptr;
    const std::vector<Node*>& siblings = parent_ ? parent_->children_ : owner_->rootOrder_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end() || it == siblings.begin()) return nullptr;
    return *(it - 1);
}

// Follows parent links only, so it also works for an unowned node, and a node without a parent
// returns itself.
Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

// Linear search over nodes_. The position drops by one for each earlier-added node that is
// removed, and 0 means no owner.
int Node::Index() const {
    if (!owner_) return 0;
    for (size_t i = 0; i < owner_->nodes_.size(); ++i) {
        if (owner_->nodes_[i].get() == this) return static_cast<int>(i) + 1;
    }
    return 0;
}

// ---- TreeView ----

TreeView::TreeView(QString name) : Control(std::move(name)) {
    width_ = 3000;
    height_ = 2000;
}

TreeView::~TreeView() = default;

Node* TreeView::Add(const QString& relative, int relationship, const QString& key, const QString& text, int image) {
    // A non-empty key that is already taken makes Add fail before anything changes. Empty keys are
    // never indexed, so any number of nodes may share them.
    if (!key.isEmpty() && Item(key)) return nullptr;
    Node* rel = nullptr;
    if (!relative.isEmpty()) {
        rel = Item(relative);
        if (!rel) return nullptr;
    }
    auto owned = std::make_unique<Node>();
    Node* node = owned.get();
    node->owner_ = this;
    node->key_ = key;
    node->text_ = text;
    // A negative picture becomes 0 (none) here instead of failing as it does in SetImage.
    node->image_ = std::max(0, image);

    // With relative R under parent P, tvwChild makes R the parent and every other relationship
    // makes P the parent, so the node lands among R's siblings. Without a relative it becomes a
    // root.
    Node* parent = !rel ? nullptr : relationship == tvwChild ? rel : rel->parent_;
    node->parent_ = parent;
    std::vector<Node*>& siblings = parent ? parent->children_ : rootOrder_;
    // The end is the default, which covers tvwLast and tvwChild. Example: siblings [A, R, B] with
    // tvwNext give index 2, so the result is [A, R, N, B]; tvwPrevious gives index 1.
    size_t at = siblings.size();
    if (relationship == tvwFirst) at = 0;
    if (rel && (relationship == tvwNext || relationship == tvwPrevious)) {
        auto it = std::find(siblings.begin(), siblings.end(), rel);
        at = static_cast<size_t>(it - siblings.begin()) + (relationship == tvwNext ? 1 : 0);
    }
    siblings.insert(siblings.begin() + static_cast<long>(at), node);
    // nodes_ takes ownership and keeps the order of adding, which Item(int) and Index() rely on.
    nodes_.push_back(std::move(owned));
    if (!key.isEmpty()) byKey_.insert(key, node);
    // Any structural change marks the widget stale. SyncView rebuilds it now if the control is
    // shown, or otherwise when it is shown again.
    dirty_ = true;
    SyncView();
    return node;
}

bool TreeView::Remove(const QString& key) {
    return Remove(Item(key));
}

bool TreeView::Remove(Node* node) {
    // Refuses null, which includes an unknown key passed through the other overload, and nodes of
    // another tree.
    if (!node || node->owner_ != this) return false;
    // Everything below the node goes with it.
    std::vector<Node*> gone;
    // Collects the node and all its descendants, depth first. Only the top node is unlinked from
    // its siblings, because the rest leave with it.
    std::function<void(Node*)> collect = [&](Node* n) {
        gone.push_back(n);
        for (Node* c : n->children_) collect(c);
    };
    collect(node);
    if (node->parent_) {
        auto& s = node->parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), node), s.end());
    } else {
        rootOrder_.erase(std::remove(rootOrder_.begin(), rootOrder_.end(), node), rootOrder_.end());
    }
    // Worked out before nodes_ destroys the objects, while selected_ still points at a live node.
    const bool selectionGone = std::find(gone.begin(), gone.end(), selected_) != gone.end();
    for (Node* n : gone) {
        if (!n->key_.isEmpty()) byKey_.remove(n->key_);
    }
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                                [&](const std::unique_ptr<Node>& n) {
                                    return std::find(gone.begin(), gone.end(), n.get()) != gone.end();
                                }),
                 nodes_.end());
    // The selection is cleared silently: removing the selected node raises no NodeClick.
    if (selectionGone) selected_ = nullptr;
    dirty_ = true;
    SyncView();
    return true;
}

void TreeView::Clear() {
    // The widget is cleared with signals blocked before nodes_ is destroyed, so nothing from the
    // clearing reaches the model.
    selected_ = nullptr;
    rootOrder_.clear();
    byKey_.clear();
    if (auto* tree = qobject_cast<QTreeWidget*>(View())) {
        syncing_ = true;
        QSignalBlocker block(tree);
        tree->clear();
        syncing_ = false;
    }
    nodes_.clear();
    dirty_ = true;
    SyncView();
}

Node* TreeView::Item(int index) const {
    // 1-based: index 1 is the first node added. Zero, negatives and anything past Count() give
    // null.
    if (index < 1 || index > Count()) return nullptr;
    return nodes_[static_cast<size_t>(index - 1)].get();
}

Node* TreeView::Item(const QString& key) const {
    // Empty keys are never stored, so they always miss.
    if (key.isEmpty()) return nullptr;
    return byKey_.value(key, nullptr);
}

std::vector<Node*> TreeView::NodesInTreeOrder() const {
    std::vector<Node*> order;
    order.reserve(nodes_.size());
    // Pre-order walk. Example: roots A (with children B and C) and D give A, B, C, D.
    std::function<void(Node*)> walk = [&](Node* n) {
        order.push_back(n);
        for (Node* c : n->children_) walk(c);
    };
    for (Node* root : rootOrder_) walk(root);
    return order;
}

bool TreeView::SetSelectedItem(Node* node) {
    // Nodes of another tree are refused, and selecting the current node again returns early
    // without NodeClick.
    if (node && node->owner_ != this) return false;
    if (node == selected_) return true;
    selected_ = node;
    if (auto* tree = qobject_cast<QTreeWidget*>(View()); tree && !dirty_) {
        // A node under a collapsed ancestor is not made current in the widget, so the widget has
        // no current item while the model keeps the selection.
        bool reachable = node && node->item_;
        for (Node* p = node ? node->parent_ : nullptr; p && reachable; p = p->parent_) reachable = p->expanded_;
        syncing_ = true;
        QSignalBlocker block(tree);
        tree->setCurrentItem(reachable ? node->item_ : nullptr);
        syncing_ = false;
    }
    // Raised for every change to a non-null node, whether it comes from code or from
    // currentItemChanged. Deselecting raises nothing.
    if (node && NodeClick) NodeClick(*node);
    return true;
}

bool TreeView::SetImageList(ImageList* list) {
    // Icons are set during a rebuild, so changing the list marks the view stale.
    imageList_ = list;
    dirty_ = true;
    SyncView();
    return true;
}

bool TreeView::SetLineStyle(int style) {
    // Only 0 and 1 are accepted; 1 gives the roots their branch decoration.
    if (style < 0 || style > 1) return false;
    lineStyle_ = style;
    if (auto* tree = qobject_cast<QTreeWidget*>(View())) tree->setRootIsDecorated(style == 1);
    return true;
}

bool TreeView::ClickNode(Node* node) {
    if (!node || node->owner_ != this) return false;
    // A click on another node selects it, and SetSelectedItem raises NodeClick. A click on the
    // selected node raises NodeClick here, so a click raises it once.
    if (node != selected_) return SetSelectedItem(node);
    if (NodeClick) NodeClick(*node);
    return true;
}

bool TreeView::DblClickNode(Node* node) {
    if (!node || node->owner_ != this) return false;
    // The node is selected first, which may raise NodeClick, and then Control's DblClick is
    // raised.
    SetSelectedItem(node);
    RaiseDblClick();
    return true;
}

bool TreeView::ToggleNode(Node* node) {
    if (!node || node->owner_ != this) return false;
    // Goes through SetExpanded, so events and the item update happen just as when code changes the
    // flag.
    return node->SetExpanded(!node->expanded_);
}

bool TreeView::SetVisible(bool visible) {
    // Showing the control again runs a rebuild that was put off while it was hidden.
    const bool result = Control::SetVisible(visible);
    if (visible) SyncView();
    return result;
}

void TreeView::NodeChanged(Node* node) {
    auto* tree = qobject_cast<QTreeWidget*>(View());
    // Does nothing without a widget, while a rebuild is pending (the rebuild will carry the
    // change), or for a node that has no item.
    if (!tree || dirty_ || !node->item_) return;
    syncing_ = true;
    QSignalBlocker block(tree);
    node->item_->setText(0, node->text_);
    // With no list, or with picture 0, the icon is cleared.
    node->item_->setIcon(0, imageList_ && node->image_ > 0 ? imageList_->Icon(node->image_) : QIcon());
    node->item_->setExpanded(node->expanded_);
    syncing_ = false;
}

Node* TreeView::NodeOfItem(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    // The stored pointer is returned only while it is still one of nodes_, so an item that
    // outlives its node maps to null.
    auto* node = static_cast<Node*>(item->data(0, kNodeRole).value<void*>());
    for (const auto& n : nodes_) {
        if (n.get() == node) return node;
    }
    return nullptr;
}

QWidget* TreeView::CreateView(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(lineStyle_ == 1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is kept for DblClick, so expansion changes only through the branch indicator,
    // and itemExpanded and itemCollapsed report it back.
    tree->setExpandsOnDoubleClick(false);
    tree->header()->setStretchLastSection(true);
    // Every handler ignores signals raised while the code itself updates the widget (syncing_). A
    // user change goes through the same model methods that code calls.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (syncing_) return;
        if (Node* n = NodeOfItem(current)) SetSelectedItem(n);
    });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this](QTreeWidgetItem* item, int) {
        if (syncing_) return;
        // A click on the item that is already current raises NodeClick here; a click that changes
        // the current item gets it from currentItemChanged instead.
        if (Node* n = NodeOfItem(item); n && n == selected_ && NodeClick) NodeClick(*n);
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [this](QTreeWidgetItem* item, int) {
        if (syncing_) return;
        if (Node* n = NodeOfItem(item)) DblClickNode(n);
    });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        if (Node* n = NodeOfItem(item)) n->SetExpanded(true);
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        if (Node* n = NodeOfItem(item)) n->SetExpanded(false);
    });
    // A new widget is empty, so the first SyncView must fill it.
    dirty_ = true;
    return tree;
}

void TreeView::SyncView() {
    auto* tree = qobject_cast<QTreeWidget*>(View());
    // A hidden tree is filled once, when it is shown again.
    if (!tree || !visible_ || !dirty_) return;
    FillView();
}

void TreeView::FillView() {
    auto* tree = qobject_cast<QTreeWidget*>(View());
    if (!tree) return;
    syncing_ = true;
    QSignalBlocker block(tree);
    // The whole widget is rebuilt with updates and signals off. Every item_ is reset because
    // clearing deletes the old items.
    tree->setUpdatesEnabled(false);
    tree->clear();
    for (const auto& n : nodes_) n->item_ = nullptr;
    std::function<void(Node*, QTreeWidgetItem*)> add = [&](Node* n, QTreeWidgetItem* parentItem) {
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
        item->setText(0, n->text_);
        item->setData(0, kNodeRole, QVariant::fromValue<void*>(n));
        if (imageList_ && n->image_ > 0) item->setIcon(0, imageList_->Icon(n->image_));
        n->item_ = item;
        for (Node* c : n->children_) add(c, item);
    };
    for (Node* root : rootOrder_) add(root, nullptr);
    // Expansion is applied in a second pass, once every item exists.
    for (const auto& n : nodes_) {
        if (n->item_) n->item_->setExpanded(n->expanded_);
    }
    // The view scrolls to its current item and expands the parents to show it: a node inside a
    // collapsed parent is not made current there, so that the tree keeps the model's expansion.
    bool reachable = selected_ && selected_->item_;
    for (Node* p = selected_ ? selected_->parent_ : nullptr; p && reachable; p = p->parent_) reachable = p->expanded_;
    tree->setCurrentItem(reachable ? selected_->item_ : nullptr);
    // Clearing the flag here lets later NodeChanged and SetSelectedItem calls update the items
    // directly.
    dirty_ = false;
    tree->setUpdatesEnabled(true);
    syncing_ = false;
}

} // namespace platform
