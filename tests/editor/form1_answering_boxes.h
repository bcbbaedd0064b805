// The program's own message boxes shown on the screen and answered "Да" as the user answers them: the button
// clicked, Return pressed in the box, or the button clicked with the mouse. Meanwhile it notes which widget of
// the main window holds its focus and whether the name box shows a selection.
#pragma once

#include "platform/prompter_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace testsupport {

enum class AnswerBy { Button, Return, Mouse };

class AnsweringPrompter : public platform::QtPrompter {
public:
    explicit AnsweringPrompter(QWidget* mainWindow, QLineEdit* nameBox) : main_(mainWindow), nameBox_(nameBox) {}
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        ++asked;
        tries_ = 0;
        QTimer::singleShot(0, &timers_, [this] { Answer(); });
        return QtPrompter::MsgBox(prompt, style, title);
    }
    int asked = 0;
    AnswerBy by = AnswerBy::Button;
    // Runs while the box is up and active, before it is answered.
    std::function<void(QMessageBox&)> whileAsked;
    QWidget* mainFocusWhileAsked = nullptr;
    bool nameSelectedWhileAsked = false;

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The window manager makes the box active a little later; at most some hundred turns are waited.
        if (!box || (!box->isActiveWindow() && ++tries_ < 300)) {
            QTimer::singleShot(10, &timers_, [this] { Answer(); });
            return;
        }
        mainFocusWhileAsked = main_->focusWidget();
        nameSelectedWhileAsked = nameBox_ && nameBox_->hasSelectedText();
        if (whileAsked) whileAsked(*box);
        if (by == AnswerBy::Return) {
            // "Да" is the box's default button.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() != QStringLiteral("Да")) continue;
            if (by == AnswerBy::Mouse)
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            else
                b->click();
            return;
        }
    }
    QWidget* main_;
    QLineEdit* nameBox_;
    int tries_ = 0;
    // The context of its timers: none fires once the prompter is gone.
    QObject timers_;
};

// The real Qt boxes, answered "Да", in place of the scripted prompter until Restore or the end of the test,
// however it ends.
struct AnsweringBoxes {
    AnsweringBoxes(QWidget* mainWindow, QLineEdit* nameBox, AnswerBy by = AnswerBy::Button) {
        auto owned = std::make_unique<AnsweringPrompter>(mainWindow, nameBox);
        owned->by = by;
        boxes = owned.get();
        scripted = platform::ExchangePrompter(std::move(owned));
    }
    ~AnsweringBoxes() { Restore(); }
    void Restore() {
        if (scripted) platform::ExchangePrompter(std::move(scripted));
    }
    AnsweringPrompter* boxes = nullptr;
    std::unique_ptr<platform::Prompter> scripted;
};

} // namespace testsupport
