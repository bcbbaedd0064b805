// The fixture of the printing tests: a new document whose questions are answered by the test, its fields
// by key, its tabs by caption, and the text of a printed PDF file.
#pragma once

#include "dialogs/small_dialogs.h"
#include "platform/printer.h"
#include "support/form1_fixture.h"

#include <QProcess>

class PrintFixture : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
    }
    void TearDown() override {
        dialogs::SetModalShower(nullptr);
        platform::SetPrintTargetChooser(nullptr);
        EditorTest::TearDown();
    }
    void SelectTab(const QString& caption) {
        for (int i = 1; i <= form->TS1.Count(); ++i)
            if (form->TS1.Item(i)->Caption() == caption) form->TS1.SetSelectedItem(form->TS1.Item(i));
    }
    QString PdfText(const QString& file) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};
