// A shown main window with a new document and no question to add an absent section, and what tests
// of its tabs and section instances ask of it: a section's number, the place of its last tab, a click
// on a tab, the controls of an instance that meet a condition, and its first field with a text.
#pragma once

#include "support/form1_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"

#include <QApplication>

#include <functional>

namespace testsupport {

class Form1TabsTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                              QStringLiteral("0"));
        form().SetWidth(15000);
        form().SetHeight(11000);
        form().Show();
        editor::Flags().Loading = true;
        form().СоздатьФайл();
        editor::Flags().Loading = false;
        QApplication::processEvents();
    }
    int Section(const QString& key) { return editor::НомерРаздела(key); }
    // The position of the last tab of a section.
    int LastTab(const QString& key) {
        for (int i = form().TS1.Count(); i >= 1; --i)
            if (form().TS1.Item(i)->Tag == key) return i;
        return 0;
    }
    // The controls (field, caption, hint, button) of an instance of a section that meet the condition.
    int ControlsOf(const QString& key, int instance, const std::function<bool(platform::Control&)>& counts) {
        const int s = Section(key);
        const editor::Definitions& d = editor::Defs();
        int n = 0;
        for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row)
            for (int part = 0; part <= 3; ++part)
                if (platform::Control* c = form().Элемент(editor::ElementIdOf(instance, row), part); c && counts(*c))
                    ++n;
        return n;
    }
    // The first one-line text field or combo of a section (a field with a text of its own).
    int FirstTextRow(const QString& key) {
        const int s = Section(key);
        const editor::Definitions& d = editor::Defs();
        for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row)
            if (d.Kind[row] == editor::FieldKind::Комбо || d.Kind[row] == editor::FieldKind::Текст) return row;
        return -1;
    }
    const QString person = QStringLiteral("Физлицо");
    const QString parcels = QStringLiteral("Участки");
};

} // namespace testsupport
