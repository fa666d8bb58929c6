// The issuing-authority tree read from the dictionary's divisions.
#include "records/rights/AuthorityTree.h"

#include "MiningFixture.h"

using records::rights::AuthorityTree;
using namespace mining_test;

// The tree is filled from the dictionary connection in the shared app state. Filling with the code
// 360700 gives a single province under the root, and its prefectures come with one child each that
// stands in for their counties until they are expanded.
TEST_F(MiningDb, AuthorityTreeOfAProvince) {
    AuthorityTree t;
    auto& dict = *common::App().Dict_Conn;
    t.fill(dict, QStringLiteral("360700")); // a prefecture's office sees its province
    ASSERT_TRUE(t.filled());
    EXPECT_EQ(t.nodes().front().key, QStringLiteral("root"));
    EXPECT_EQ(t.nodes().front().text, QStringLiteral("Varnholt"));
    const auto provinces = t.children(QStringLiteral("root"));
    ASSERT_EQ(provinces.size(), 1u);
    EXPECT_EQ(provinces[0].key, QStringLiteral("A36"));
    const auto prefectures = t.children(QStringLiteral("A36"));
    ASSERT_FALSE(prefectures.empty());
    EXPECT_EQ(prefectures[0].key, QStringLiteral("B3601"));
    // B3601 has not been expanded yet, so its only child is a placeholder with the text "NULL".
    // B3602 already lists a real child keyed "C1", so not every prefecture holds a placeholder.
    EXPECT_EQ(t.children(QStringLiteral("B3601")).front().text, QStringLiteral("NULL"));
    EXPECT_EQ(t.children(QStringLiteral("B3602")).front().key, QStringLiteral("C1"));

    // expand reads B3601's counties and puts them in place of the placeholder, returning true. A
    // second call on the same node returns false, because each node is read at most once.
    ASSERT_TRUE(t.expand(dict, QStringLiteral("B3601")));
    const auto counties = t.children(QStringLiteral("B3601"));
    ASSERT_GT(counties.size(), 1u);
    EXPECT_EQ(counties[0].key, QStringLiteral("C360102"));
    EXPECT_FALSE(t.expand(dict, QStringLiteral("B3601"))); // read once
    // Filled once for the life of the window.
    const size_t n = t.nodes().size();
    // A second fill, even with another code, leaves the tree as it is, so the node count stays n.
    t.fill(dict, QStringLiteral("110000"));
    EXPECT_EQ(t.nodes().size(), n);

    // The static codeOfNode pads a key's digits to six characters: "A36" gives 360000 and "B3601"
    // gives 360100. "C360102" keeps all six, and "root" gives 100000.
    struct Case {
        const char* key;
        const char* code;
    } cases[] = {{"root", "100000"}, {"A36", "360000"}, {"B3601", "360100"}, {"C360102", "360102"}};
    for (const auto& c : cases)
        EXPECT_EQ(AuthorityTree::codeOfNode(QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.code));
}

// For code 100000, more than twenty provinces sit under the root. Any node whose key starts with
// "C3" must still be a "NULL" placeholder, because no county is read before its prefecture is
// expanded.
TEST_F(MiningDb, AuthorityTreeOfTheNation) {
    AuthorityTree t;
    t.fill(*common::App().Dict_Conn, QStringLiteral("100000"));
    EXPECT_GT(t.children(QStringLiteral("root")).size(), 20u);
    for (const auto& n : t.nodes())
        EXPECT_FALSE(n.key.startsWith(QLatin1String("C3")) && n.text != QLatin1String("NULL"));
    // A code that is no division gives a tree without any province.
    AuthorityTree none;
    // The code contains a quote and matches no division. The test only requires that fill returns
    // and the root has no children.
    none.fill(*common::App().Dict_Conn, QStringLiteral("x'"));
    EXPECT_TRUE(none.children(QStringLiteral("root")).empty());
}
