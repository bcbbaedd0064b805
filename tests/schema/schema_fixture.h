// Schema browser tests: a fresh program folder whose XML folder holds a copy of a fixture folder, and
// helpers that read the tree back.
#pragma once

#include "platform/app.h"
#include "controls/fields/treeview.h"
#include "startup/program_names.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace testsupport {

class SchemaFolderTest : public FreshEnvironment {
protected:
    // The XML folder of the program.
    QString XmlFolder() const { return platform::AppFolder() + QStringLiteral("/xml") + startup::Names().ProjectCode; }

    // Copies the files of tests/fixtures/schema/<name> into the XML folder.
    void CopyFixture(const QString& name) {
        QDir().mkpath(XmlFolder());
        const QDir source(testsupport::FixturePath("schema/") + name);
        for (const QString& file : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(file), XmlFolder() + QLatin1Char('/') + file))
                << file.toStdString();
    }

    void WriteFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(XmlFolder());
        QFile f(XmlFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Every node as "<indent><text>", two blanks per level, in tree order.
    static QStringList Dump(const platform::TreeView& tree) {
        QStringList lines;
        for (const platform::Node* n : tree.NodesInTreeOrder()) {
            int depth = 0;
            for (const platform::Node* p = n->Parent(); p; p = p->Parent()) ++depth;
            lines << QString(depth * 2, QLatin1Char(' ')) + n->Text();
        }
        return lines;
    }

    // The first node whose text equals the text, or null.
    static platform::Node* NodeWithText(const platform::TreeView& tree, const QString& text) {
        for (int i = 1; i <= tree.Count(); ++i) {
            if (tree.Item(i)->Text() == text) return tree.Item(i);
        }
        return nullptr;
    }
};

} // namespace testsupport
