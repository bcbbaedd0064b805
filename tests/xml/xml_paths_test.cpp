// Path search with its shared counter, attribute carriers and exact names.
#include "xml/xml_paths.h"

#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlNode;
using namespace xml;

namespace {
// A comment and a processing instruction sit among the Parcel siblings, so counting must skip
// nodes that are not elements. The middle Parcel has no Name attribute.
const char* kDoc = "<R><Parcels><!--c--><Parcel Name=\"x\"><A/></Parcel><?pi x?><Parcel/><Parcel Name=\"y\"/></Parcels>"
                   "<p:Doc xmlns:p=\"urn:p\"><p:Name/></p:Doc></R>";
}

// The n passed to FindXmlNode is zero-based over matches in document order.
TEST(XmlPaths, FindsTheNthMatchInDocumentOrder) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDoc)));
    const XmlNode root = doc.DocumentElement();
    struct Case {
        const char* path;
        int n;
        bool found;
        const char* name; // the value of the found element's Name attribute
        int count;        // the counter after a miss
    };
    // There are three Parcels, so n=3 misses with the counter at 3. Only two Parcels carry Name,
    // so "@Name" with n=2 misses with the counter at 2. An attribute step returns the element that
    // carries the attribute. Names match exactly: letter case and prefix both count.
    const Case cases[] = {
        {"R", 0, true, "", 0},
        {"R/Parcels/Parcel", 0, true, "x", 0},
        {"R/Parcels/Parcel", 2, true, "y", 0},
        {"R/Parcels/Parcel", 3, false, "", 3},
        {"R/Parcels/Parcel/@Name", 1, true, "y", 0},
        {"R/Parcels/Parcel/@Name", 2, false, "", 2},
        {"", 0, false, "", 0},
        {"@Name", 0, false, "", 0},
        {"r/parcels/parcel", 0, false, "", 0},
        {"R/Doc/Name", 0, false, "", 0},
        {"R/p:Doc/p:Name", 0, true, "", 0},
    };
    for (const Case& c : cases) {
        const XmlNode found = FindXmlNode(root, QString::fromUtf8(c.path), c.n);
        EXPECT_EQ(!found.IsNull(), c.found) << c.path << " " << c.n;
        if (c.found)
            EXPECT_EQ(found.Attribute(QStringLiteral("Name")), QString::fromUtf8(c.name)) << c.path;
        else
            EXPECT_EQ(XmlSearchCount(), c.count) << c.path;
    }
}

TEST(XmlPaths, PathOfNodesAndTheDepthLimit) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<R><A/></R>")));
    EXPECT_EQ(XmlNodePath(doc.DocumentElement()), QStringLiteral("R"));
    EXPECT_EQ(XmlNodePath(doc.DocumentElement().FirstChild()), QStringLiteral("R/A"));
    XmlNode deep = doc.DocumentElement();
    // AppendChild returns the appended node, so deep descends one level each time, 2001 levels
    // below R.
    for (int i = 0; i < 2001; ++i) deep = deep.AppendChild(doc.CreateElement(QStringLiteral("D")));
    EXPECT_TRUE(XmlNodePath(deep).isEmpty());
    // A null context node gives a null result.
    EXPECT_TRUE(FindXmlNode(XmlNode(), QStringLiteral("R"), 0).IsNull());
}

TEST(XmlPaths, DepthBoundIsTheSameForThePathAndTheSearch) {
    // Elements 1999 and 2000 levels below the document element: the first has its path and is found by
    // it, the second has the empty path and is never found.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<R/>")));
    XmlNode deep = doc.DocumentElement();
    QString path = QStringLiteral("R");
    for (int depth = 1; depth <= 2000; ++depth) {
        deep = deep.AppendChild(doc.CreateElement(depth >= 1999 ? QStringLiteral("E") : QStringLiteral("D")));
        path += depth >= 1999 ? QStringLiteral("/E") : QStringLiteral("/D");
        if (depth == 1999) {
            // At depth 1999 the path has 2000 segments (R plus 1999), which is within the limit.
            EXPECT_EQ(XmlNodePath(deep), path);
            EXPECT_EQ(FindXmlNode(doc.DocumentElement(), path, 0), deep);
        }
    }
    // At depth 2000 the path would have 2001 segments, which is over the limit, so the path is
    // empty and the search fails.
    EXPECT_TRUE(XmlNodePath(deep).isEmpty());
    EXPECT_TRUE(FindXmlNode(doc.DocumentElement(), path, 0).IsNull());
    EXPECT_TRUE(FindXmlNode(deep, path, 0).IsNull());
    // This pins the constant that the loop bounds above depend on.
    EXPECT_EQ(kMaxXmlPathDepth, 2000);
}
