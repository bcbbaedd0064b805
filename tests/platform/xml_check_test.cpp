#include "platform/xml_check.h"

#include "support/fresh_env.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class XmlCheckTest : public testsupport::FreshEnvironment {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = HomePath() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Fixture(const char* name) {
        QFile f(testsupport::FixturePath("viewer/") + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    static QString Schema() { return testsupport::FixturePath("viewer/NaturalObjectsToGKN.xsd"); }
};

TEST_F(XmlCheckTest, WellFormednessWithTheLineOfTheFault) {
    EXPECT_TRUE(IsWellFormedXml("<a><b/></a>"));
    EXPECT_FALSE(IsWellFormedXml(""));
    EXPECT_FALSE(IsWellFormedXml("Ошибка: 1. Не заполнено обязательное поле."));
    const XmlCheckResult r = CheckXml("<a>\n<b>\n</a>\n");
    EXPECT_FALSE(r.wellFormed);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors.front().line, 3);
}

TEST_F(XmlCheckTest, AValidDocumentPassesItsSchema) {
    const XmlCheckResult r = CheckXml(Fixture("valid.xml"), Schema());
    EXPECT_TRUE(r.schemaChecked);
    EXPECT_TRUE(r.Valid()) << (r.errors.empty() ? "" : r.errors.front().message.toStdString());
    EXPECT_EQ(r.rootName, "NaturalObjectsToGKN");
}

TEST_F(XmlCheckTest, AnInvalidDocumentGetsEveryErrorWithItsLine) {
    const XmlCheckResult r = CheckXml(Fixture("invalid.xml"), Schema());
    EXPECT_TRUE(r.wellFormed);
    EXPECT_TRUE(r.schemaChecked);
    std::vector<int> lines;
    for (const XmlIssue& e : r.errors) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 5}));
    EXPECT_TRUE(r.errors[0].message.contains("Version"));
}

TEST_F(XmlCheckTest, AMissingSchemaIsReportedAndNotTakenForValid) {
    const XmlCheckResult r = CheckXml(Fixture("valid.xml"), HomePath() + "/none.xsd");
    EXPECT_TRUE(r.schemaLoadFailed);
    EXPECT_FALSE(r.Valid());
}

TEST_F(XmlCheckTest, ExternalEntitiesAndDtdsAreNeverRead) {
    const QString secret = Write("secret.txt", "TOPSECRET");
    const QByteArray doc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [ <!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\"> ]>\n<a>&x;</a>\n";
    const XmlCheckResult r = CheckXml(doc);
    bool refused = false;
    for (const XmlIssue& e : r.errors) refused = refused || (e.message.contains("\"x\"") && e.line == 2);
    EXPECT_TRUE(refused) << "the external entity is named with the line of the DOCTYPE";
    EXPECT_FALSE(r.Valid());
    for (const XmlIssue& e : r.errors) EXPECT_FALSE(e.message.contains("TOPSECRET"));
    // An external DTD on the network is not fetched either (the check returns at once, offline).
    const XmlCheckResult net = CheckXml("<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>");
    EXPECT_TRUE(net.wellFormed);
    ASSERT_EQ(net.errors.size(), 1u);
    EXPECT_TRUE(net.errors[0].message.contains("http://example.invalid/a.dtd"));
}

TEST_F(XmlCheckTest, SchemaHeaderNamesItsGlobalElements) {
    QString ns;
    std::vector<QString> elements;
    ASSERT_TRUE(ReadSchemaHeader(Schema(), ns, elements));
    EXPECT_TRUE(ns.isEmpty());
    EXPECT_EQ(elements, std::vector<QString>{"NaturalObjectsToGKN"});
    EXPECT_FALSE(ReadSchemaHeader(Write("x.xsd", "<a/>"), ns, elements));
}

} // namespace
