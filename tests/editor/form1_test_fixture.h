// A main window for tests: its own program folder and settings store, the built-in definitions, and
// the section instances of a new document.
#pragma once

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "support/scripted_prompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && config_.isValid() && data_.isValid());
        qputenv("ZELENTAR_HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        editor::LookupMemory() = editor::RememberedRows{};
        editor::Flags() = editor::EditorFlags{};
        editor::Layout() = editor::LayoutState{};
        editor::BuildDefinitions();
        document::Instances().Reset(editor::Defs());
        form_ = std::make_unique<editor::Form1>();
        form_->Routines.EndProgram = [] {};
    }
    void TearDown() override {
        form_.reset();
        editor::BuildDefinitions();
    }

    editor::Form1& form() { return *form_; }
    QString Home() const { return home_.path(); }

    // Builds every section's controls and tab strip as a new document has them.
    void BuildNewDocument() { form_->BuildControls(false, 0); }

    // Selects the tab at a 1-based position.
    void SelectTab(int index) { form_->TS1.SetSelectedItem(form_->TS1.Item(index)); }

    QTemporaryDir home_, config_, data_;
    ScopedPrompter prompts_;
    std::unique_ptr<editor::Form1> form_;
};

} // namespace testsupport
