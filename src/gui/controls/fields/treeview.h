// A tree view: nodes with unique keys (or none), texts, pictures of an ImageList, parents and
// children, expansion and one selected node. The nodes live in the model; the Qt tree is made only
// when the control is shown and is filled again after the tree's structure changed.
//
// Events, all raised inside the writing statement as the window expects them:
// - NodeClick when the selected node changes (by code or by the user) and when the user clicks a node;
// - Expand / Collapse when a node that has children changes its expansion, by code or by the user
//   (a node without children keeps its flag but raises nothing);
// - DblClick (of Control) when the user double-clicks a node; DblClickNode raises it as the user would.
#pragma once

#include "controls/control.h"

#include <QHash>
#include <memory>
#include <vector>

class QTreeWidgetItem;

namespace platform {

class ImageList;
class TreeView;

// Where a new node goes, relative to an existing one.
enum TreeRelationship : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class Node {
public:
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    bool SetText(const QString& text);
    // 1-based picture of the tree's ImageList; 0 none.
    int Image() const { return image_; }
    bool SetImage(int image);
    bool Expanded() const { return expanded_; }
    bool SetExpanded(bool expanded);
    bool Selected() const;
    bool SetSelected(bool selected);
    // Expands every ancestor and scrolls the view to the node; true when the node belongs to a tree.
    bool EnsureVisible();
    QString Tag;

    Node* Parent() const { return parent_; }
    int Children() const { return static_cast<int>(children_.size()); }
    Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
    Node* ChildAt(int i) const { return i >= 0 && i < Children() ? children_[i] : nullptr; }
    // The next and previous node with the same parent; null at either end.
    Node* Next() const;
    Node* Previous() const;
    Node* Root() const;
    // 1-based position in the order the nodes were added.
    int Index() const;
    TreeView* Owner() const { return owner_; }

private:
    friend class TreeView;
    TreeView* owner_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    QString key_, text_;
    int image_ = 0;
    bool expanded_ = false;
    QTreeWidgetItem* item_ = nullptr; // in the view, while there is one
};

class TreeView : public Control {
public:
    explicit TreeView(QString name = {});
    ~TreeView() override;
    QString TypeName() const override { return QStringLiteral("TreeView"); }

    // Adds a node. Without a relative: a root, at the end (tvwFirst: at the start of the roots). With
    // a relative key: tvwChild makes it the relative's last child, tvwFirst / tvwLast the first / last
    // sibling of the relative, tvwNext / tvwPrevious the sibling just after / before it. Null (and
    // nothing added) when the relative is missing or the key is already taken; an empty key may be
    // used by any number of nodes.
    Node* Add(const QString& relative = {}, int relationship = tvwLast, const QString& key = {},
              const QString& text = {}, int image = 0);
    // Removes a node with everything below it.
    bool Remove(const QString& key);
    bool Remove(Node* node);
    void Clear();
    int Count() const { return static_cast<int>(nodes_.size()); }
    // By 1-based position (order of adding) or by key; null when there is none.
    Node* Item(int index) const;
    Node* Item(const QString& key) const;
    // The roots and every node below them, depth first, as the tree shows them from top to bottom
    // when everything is expanded.
    std::vector<Node*> NodesInTreeOrder() const;

    Node* SelectedItem() const { return selected_; }
    // Selects the node (null: none) and raises NodeClick when the selection changed.
    bool SetSelectedItem(Node* node);

    ImageList* GetImageList() const { return imageList_; }
    bool SetImageList(ImageList* list);
    // Lines between the nodes (0 none, 1 from the roots).
    int LineStyle() const { return lineStyle_; }
    bool SetLineStyle(int style);

    // What the user does: click a node (selects it, raises NodeClick), double-click it (selects it,
    // raises DblClick), expand or collapse it (raises Expand / Collapse).
    bool ClickNode(Node* node);
    bool DblClickNode(Node* node);
    bool ToggleNode(Node* node);

    std::function<void(Node&node)> NodeClick, Expand, Collapse;

    bool SetVisible(bool visible) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class Node;
    void NodeChanged(Node* node);
    void FillView();
    Node* NodeOfItem(QTreeWidgetItem* item) const;
    std::vector<std::unique_ptr<Node>> nodes_; // in the order of adding
    std::vector<Node*> rootOrder_;             // the roots, top to bottom
    QHash<QString, Node*> byKey_;
    Node* selected_ = nullptr;
    ImageList* imageList_ = nullptr;
    int lineStyle_ = 1;
    bool dirty_ = true;
    bool syncing_ = false;
};

} // namespace platform
