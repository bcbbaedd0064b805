// Main windows for tests: each test gets its own program folder and settings store, the built-in
// definitions, fresh editor state and a scripted prompter.
#pragma once

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "startup/program_names.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QDir>

#include <memory>

namespace testsupport {

// A fresh environment and fresh editor state; the window itself is made by the test.
class EditorTest : public FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::BuildDefinitions();
        document::Instances().Reset(editor::Defs());
    }
    void TearDown() override {
        form.reset();
        editor::BuildDefinitions();
        FreshEnvironment::TearDown();
    }

    // Makes the window, 12000 × 9000 twips, when there is none yet.
    editor::Form1& MakeWindow() {
        if (!form) {
            form = std::make_unique<editor::Form1>();
            form->Routines.EndProgram = [] {};
            form->SetWidth(12000);
            form->SetHeight(9000);
        }
        return *form;
    }

    // A new document as the window's load makes it.
    void NewDocument() {
        MakeWindow();
        editor::Flags().Loading = true;
        form->СоздатьФайл();
        editor::Flags().Loading = false;
    }

    // The control of the field `key` in an instance of its section.
    platform::Control* Field(const char* key, int instance = 1) {
        return form->Элемент(editor::ElementIdOf(instance, editor::НомерЗакладки(QString::fromUtf8(key))), 0);
    }

    ScopedPrompter prompts;
    std::unique_ptr<editor::Form1> form;
};

// A new document in a window, with the documents folder "Реестры ЗЛТ" the window's load makes.
class NewDocumentTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QDir().mkpath(Registers());
        NewDocument();
    }
    QString Registers() const { return HomePath() + "/" + startup::Names().RegistersFolder; }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
};

// A window made before each test, without a document.
class Form1Test : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        form_ = std::make_unique<editor::Form1>();
        form_->Routines.EndProgram = [] {};
    }
    void TearDown() override {
        form_.reset();
        EditorTest::TearDown();
    }

    editor::Form1& form() { return *form_; }
    QString Home() const { return HomePath(); }

    // Builds every section's controls and tab strip as a new document has them.
    void BuildNewDocument() { form_->BuildControls(false, 0); }

    // Selects the tab at a 1-based position.
    void SelectTab(int index) { form_->TS1.SetSelectedItem(form_->TS1.Item(index)); }

    std::unique_ptr<editor::Form1> form_;
};

} // namespace testsupport
