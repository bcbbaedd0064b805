// Qt's own texts in Russian: the text fields' menus and the standard dialogs, loaded as the program
// loads them at start.
#include "platform/translations.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The visible texts of a dialog's labels and buttons, without accelerator marks.
QStringList TextsOf(const QWidget& dialog) {
    QStringList texts;
    // An empty name matches children of any name, and the search is recursive, so labels inside
    // nested layouts count too; empty texts are skipped.
    for (const QLabel* label : dialog.findChildren<QLabel*>(QString()))
        if (!label->text().isEmpty()) texts << label->text().remove(QLatin1Char('&'));
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>(QString()))
        if (!button->text().isEmpty()) texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

TEST(QtTranslations, TextFieldMenuIsRussian) {
    QLineEdit edit;
    // createStandardContextMenu returns a new menu the caller owns; the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Separators are skipped, the & marks removed, and the text before a tab kept, so "&Отменить
    // действие\tCtrl+Z" yields "Отменить действие".
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    // The comparison is exact and ordered: an empty editable field must list all seven actions in
    // this order.
    EXPECT_EQ(texts, (QStringList{"Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить",
                                  "Удалить", "Выделить всё"}));
}

TEST(QtTranslations, FileAndFolderDialogsAreRussian) {
    QFileDialog files;
    // Without a native dialog Qt builds its own widgets, so labels and buttons can be searched.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileTexts = TextsOf(files);
    EXPECT_TRUE(fileTexts.contains("Имя файла:")) << fileTexts.join('|').toStdString();
    EXPECT_TRUE(fileTexts.contains("Типы файлов:")) << fileTexts.join('|').toStdString();
    EXPECT_TRUE(fileTexts.contains("Отмена")) << fileTexts.join('|').toStdString();
    // The English texts must be absent, so the translation replaced them rather than adding to
    // them.
    EXPECT_FALSE(fileTexts.contains("Look in:") || fileTexts.contains("Cancel"));

    QFileDialog folders;
    folders.setOption(QFileDialog::DontUseNativeDialog);
    // Directory mode with only folders shown gives the accept button its own label, checked below.
    folders.setFileMode(QFileDialog::Directory);
    folders.setOption(QFileDialog::ShowDirsOnly);
    const QStringList folderTexts = TextsOf(folders);
    EXPECT_TRUE(folderTexts.contains("Выбрать")) << folderTexts.join('|').toStdString();
    EXPECT_FALSE(folderTexts.contains("Choose") || folderTexts.contains("Directory:"));
}

TEST(QtTranslations, PrintAndProgressDialogsAreRussian) {
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printTexts = TextsOf(print);
    EXPECT_TRUE(printTexts.contains("Печать")) << printTexts.join('|').toStdString();
    EXPECT_FALSE(printTexts.contains("Print") || printTexts.contains("Cancel") || printTexts.contains("Properties"));

    QProgressDialog progress;
    // The message after EXPECT_TRUE is built only on failure, so the second TextsOf call runs only
    // then.
    EXPECT_TRUE(TextsOf(progress).contains("Отменить")) << TextsOf(progress).join('|').toStdString();
}

TEST(QtTranslations, MissingFileLeavesQtWorking) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // A folder without the translation file makes the load report false; the menu check then shows
    // Qt still supplies its actions.
    EXPECT_FALSE(platform::LoadQtTranslations(empty.path()));
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_FALSE(menu->actions().isEmpty());
}

} // namespace
