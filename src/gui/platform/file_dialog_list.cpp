#include "platform/file_dialog_list.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace platform {

namespace {

QLocale Russian() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}

// The size, type and date columns of the dialog's file system model, in Russian. An entry whose details
// have not been read yet stays as the model gives it (empty).
class RussianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        QVariant own = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() < 1 || index.column() > 3 || own.toString().isEmpty()) return own;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return own;
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? own : QVariant(FileSizeText(files->size(source)));
        case 2:
            return files->isDir(source) ? QVariant(QStringLiteral("Папка")) : own;
        default: {
            const QDateTime modified = files->lastModified(source);
            return modified.isValid() ? QVariant(Russian().toString(modified, QStringLiteral("dd.MM.yyyy HH:mm")))
                                      : own;
        }
        }
    }
};

// The default locale of the program while a dialog lives (its child): Russian, then as it was.
class RussianDefaultLocale : public QObject {
public:
    RussianDefaultLocale() : previous_(QLocale()) { QLocale::setDefault(Russian()); }
    ~RussianDefaultLocale() override { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

// Widens the size, type and date columns to the texts they show and their captions; a column the user
// made wider stays so.
void WidenColumns(QTreeView& tree) {
    QHeaderView* header = tree.header();
    for (int column = 1; column <= 3 && column < header->count(); ++column) {
        const QAbstractItemView& view = tree;
        const int needed = std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column)) + 12;
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
    }
    // The window grows, within the screen, until the list shows every column.
    int total = 0;
    for (int column = 0; column < header->count(); ++column) total += header->sectionSize(column);
    const int missing = total - tree.viewport()->width();
    QWidget* window = tree.window();
    if (missing <= 0 || !window) return;
    const QScreen* screen = window->screen();
    const int room = screen ? screen->availableGeometry().width() : window->width() + missing;
    const int width = std::min(window->width() + missing, room);
    if (width > window->width()) window->resize(width, window->height());
}

} // namespace

QString FileSizeText(qint64 bytes) {
    const QLocale russian = Russian();
    if (bytes < 1024) return russian.toString(bytes) + QStringLiteral(" байт");
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return russian.toString(value, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

std::unique_ptr<QFileDialog> MakeRussianFileDialog(QWidget* parent, const QString& caption) {
    // The locale is set before the dialog's model and the thread that reads the folders are made.
    auto locale = std::make_unique<RussianDefaultLocale>();
    auto dialog = std::make_unique<QFileDialog>(parent, caption);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The last child: it goes after the model and its thread.
    locale.release()->setParent(dialog.get());
    auto* columns = new RussianColumns(dialog.get());
    dialog->setProxyModel(columns);
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return dialog;
    // Wide enough from the start for the name and the three columns beside it.
    const QScreen* screen = dialog->screen();
    const int room = screen ? screen->availableGeometry().width() : 900;
    dialog->resize(std::min(std::max(dialog->width(), 900), room), dialog->height());
    auto* widen = new QTimer(dialog.get());
    widen->setSingleShot(true);
    widen->setInterval(50);
    QObject::connect(widen, &QTimer::timeout, tree, [tree] { WidenColumns(*tree); });
    auto later = [widen] { widen->start(); };
    QObject::connect(columns, &QAbstractItemModel::rowsInserted, widen, later);
    QObject::connect(columns, &QAbstractItemModel::dataChanged, widen, later);
    QObject::connect(columns, &QAbstractItemModel::layoutChanged, widen, later);
    QObject::connect(columns, &QAbstractItemModel::modelReset, widen, later);
    return dialog;
}

} // namespace platform
