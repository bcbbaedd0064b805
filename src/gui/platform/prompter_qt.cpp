/*
 * Implements Prompter with Qt dialogs, each run modally with the active window as parent. It also
 * gives out the builders, so a dialog can be made without being shown. Every Prompter method first
 * checks for a QApplication; without one it returns a fixed answer and asks nothing. Each message
 * box button stores its result in a dynamic property that MessageBoxResult reads back after exec.
 * A box without an escape result loses its close button and gets a filter that swallows Esc and
 * close events.
 */
#include "platform/prompter_qt.h"

#include "controls/fields/one_line_edit.h"
#include "platform/app.h"
#include "platform/file_dialog_list.h"
#include "platform/units.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Keeps a message box without an escape button open on Esc and on its window's close button.
class KeepOpenFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the Esc key press; the close event is ignored, so the window stays;
    // every other event goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

const char* const kResultProperty = "zelentarResult";

// Null when no window of the program is active; the dialog then has no parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// Dialogs need a QApplication; without one nothing is asked.
bool CanAsk() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void FitTitle(QWidget& dialog) {
    QFont font = QApplication::font();
    font.setBold(true);
    // The bold application font stands in for the title bar's; the caption's width plus 160 pixels
    // is the width wanted.
    const int needed = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + 160;
    // A dialog with a layout takes its smallest width from it: its first text widens the layout.
    QLayout* layout = dialog.layout();
    QLabel* label = dialog.findChild<QLabel*>();
    if (layout && label) {
        const QMargins margins = layout->contentsMargins();
        // The layout's side margins come off, so that label plus margins reach the width wanted:
        // for 400 with margins 11 and 11, the label gets 378. Widths only ever grow here.
        const int room = needed - margins.left() - margins.right();
        if (label->minimumWidth() < room) label->setMinimumWidth(room);
    } else if (dialog.minimumWidth() < needed) {
        dialog.setMinimumWidth(needed);
    }
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(prompt);
    box->setTextFormat(Qt::PlainText);
    switch (MsgBoxIcon(style)) {
    case vbCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
    }
    const QStringList captions = MsgBoxButtonCaptions(style);
    const std::vector<int> results = MsgBoxButtonResults(style);
    const std::optional<int> escape = MsgBoxEscapeResult(style);
    std::vector<QPushButton*> buttons;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        // Captions and results come in step by index; the result picks the Qt role, and anything
        // that is not Yes, No or Cancel is an accept button.
        switch (results[size_t(i)]) {
        case vbYes:
            role = QMessageBox::YesRole;
            break;
        case vbNo:
            role = QMessageBox::NoRole;
            break;
        case vbCancel:
            role = QMessageBox::RejectRole;
            break;
        default:
            role = QMessageBox::AcceptRole;
        }
        QPushButton* button = box->addButton(captions[i], role);
        // The property lets MessageBoxResult return the style's own result whatever role Qt gave
        // the button.
        button->setProperty(kResultProperty, results[size_t(i)]);
        buttons.push_back(button);
        if (escape && *escape == results[size_t(i)]) box->setEscapeButton(button);
    }
    const size_t defaultIndex = size_t(MsgBoxDefaultButton(style));
    // A default index past the last button falls back to the first: index 2 with two buttons gives
    // the first.
    box->setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    if (!escape) {
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
        // The filter is a child of the box and goes with it.
        box->installEventFilter(new KeepOpenFilter(box.get()));
    }
    return box;
}

int MessageBoxResult(const QMessageBox& box) {
    if (const QAbstractButton* clicked = box.clickedButton()) {
        const QVariant result = clicked->property(kResultProperty);
        if (result.isValid()) return result.toInt();
    }
    // No button clicked, or one without the property, counts as Cancel.
    return vbCancel;
}

int QtPrompter::MsgBox(const QString& prompt, int style, const QString& title) {
    // Without a QApplication, the answer is the style's escape result, or vbNo when it has none.
    if (!CanAsk()) return MsgBoxEscapeResult(style).value_or(vbNo);
    std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, style, title, DialogParent());
    box->exec();
    return MessageBoxResult(*box);
}

std::unique_ptr<QInputDialog> MakeInputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                              bool password, QWidget* parent) {
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    // For a password the default text is never put in.
    if (password) {
        dialog->setTextEchoMode(QLineEdit::Password);
    } else {
        dialog->setTextValue(defaultText);
    }
    dialog->setOkButtonText(QStringLiteral("ОК"));
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    // Its box is a one-line box as every other of the program: no window to tell, no status bar.
    if (auto* edit = dialog->findChild<QLineEdit*>()) TakeTextsAsOneLine(*edit);
    FitTitle(*dialog);
    return dialog;
}

std::optional<QString> QtPrompter::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (!CanAsk()) return std::nullopt;
    std::unique_ptr<QInputDialog> dialog = MakeInputDialog(prompt, title, defaultText, false, DialogParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->textValue();
}

std::optional<QString> QtPrompter::PasswordBox(const QString& prompt, const QString& title) {
    if (!CanAsk()) return std::nullopt;
    std::unique_ptr<QInputDialog> dialog = MakeInputDialog(prompt, title, {}, true, DialogParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->textValue();
}

namespace {

// Sets up a file dialog from a request.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    if (!request.initialFolder.isEmpty()) dialog.setDirectory(request.initialFolder);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; 0 or a number past the filters selects the first. Example: 3
        // with two filters gives the first.
        const qsizetype index = request.filterIndex - 1;
        dialog.selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
}

FileDialogResult FinishFileDialog(QFileDialog& dialog, const QStringList& filters, const FileDialogRequest& request) {
    FileDialogResult result;
    // Starts as the request's index, so a cancel or a filter not found in the list gives it back
    // unchanged.
    result.filterIndex = request.filterIndex;
    if (dialog.exec() != QDialog::Accepted) return result;
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0) result.filterIndex = int(index) + 1;
    // Paths come back with '/' separators; an accepted dialog with no file counts as cancelled.
    for (const QString& file : dialog.selectedFiles()) result.files << QDir::fromNativeSeparators(file);
    result.cancelled = result.files.isEmpty();
    return result;
}

} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent) {
    std::unique_ptr<QFileDialog> dialog = MakeRussianFileDialog(parent);
    // Save allows names that do not exist yet, and asks about overwriting only when the request
    // wants it; open takes existing files only, several when multiSelect is set.
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!request.defaultExtension.isEmpty()) dialog->setDefaultSuffix(request.defaultExtension);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // Runs after the modes are set; the accept caption is set last.
    PrepareFileDialog(*dialog, request);
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    return dialog;
}

FileDialogResult QtPrompter::OpenFile(const FileDialogRequest& request) {
    // Without a QApplication the result is cancelled, with no files and the request's filter
    // index.
    if (!CanAsk()) return FileDialogResult{true, {}, request.filterIndex};
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, false, DialogParent());
    // QtNameFilters is built again so FinishFileDialog matches the chosen filter against the same
    // list PrepareFileDialog set.
    return FinishFileDialog(*dialog, QtNameFilters(request.filter), request);
}

FileDialogResult QtPrompter::SaveFile(const FileDialogRequest& request) {
    if (!CanAsk()) return FileDialogResult{true, {}, request.filterIndex};
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, true, DialogParent());
    return FinishFileDialog(*dialog, QtNameFilters(request.filter), request);
}

std::unique_ptr<QFileDialog> MakeFolderDialog(const QString& title, const QString& initialFolder, QWidget* parent) {
    std::unique_ptr<QFileDialog> dialog = MakeRussianFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setDirectory(initialFolder.isEmpty() ? AppFolder() : initialFolder);
    return dialog;
}

std::optional<QString> QtPrompter::ChooseFolder(const QString& title, const QString& initialFolder) {
    if (!CanAsk()) return std::nullopt;
    std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(title, initialFolder, DialogParent());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    QString result = QDir::fromNativeSeparators(dialog->selectedFiles().constFirst());
    if (result.isEmpty()) return std::nullopt;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result;
}

std::optional<long> QtPrompter::ChooseColor(long initialColor, const QString& title) {
    if (!CanAsk()) return std::nullopt;
    const QColor color = QColorDialog::getColor(ColorFromNumber(initialColor), DialogParent(), title);
    // An invalid colour is what getColor gives on cancel.
    if (!color.isValid()) return std::nullopt;
    return RGB(color.red(), color.green(), color.blue());
}

std::optional<FontChoice> QtPrompter::ChooseFont(const FontChoice& initial, const QString& title) {
    if (!CanAsk()) return std::nullopt;
    QFont font(initial.name);
    // A size of 0 or less leaves the font's default size.
    if (initial.size > 0) font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikethrough);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent(), title);
    if (!ok) return std::nullopt;
    // Starts from initial so any field the dialog does not set keeps its value.
    FontChoice result = initial;
    result.name = chosen.family();
    result.size = chosen.pointSizeF();
    result.bold = chosen.bold();
    result.italic = chosen.italic();
    result.underline = chosen.underline();
    result.strikethrough = chosen.strikeOut();
    return result;
}

void UseQtPrompterByDefault() {
    // The static lives until exit, so the pointer stays valid; every call installs the same
    // object.
    static QtPrompter prompter;
    SetDefaultPrompter(&prompter);
}

} // namespace platform
