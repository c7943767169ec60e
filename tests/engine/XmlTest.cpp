// Safe XML parsing and XPath with namespace prefixes: what a web service answer may and may
// not make the parser do, and what queries give back.
#include <gtest/gtest.h>

#include <string>

#include "engine/Xml.h"

namespace engine {
namespace {

// The prefix belongs to the queries. The document uses the same namespace without any prefix, and
// the two are matched by the URI.
const std::vector<XmlNamespace> kNs = {{"a", "urn:test:items"}};

// The three titles cover escaped characters, a CDATA section, and text split by an element that
// leaves the namespace.
const char* kItems = R"(<?xml version="1.0" encoding="UTF-8"?>
<Response xmlns="urn:test:items">
  <Items>
    <Item><ASIN>B001</ASIN><Title>Salt &amp; Pepper &#x20AC;</Title></Item>
    <Item><ASIN>B002</ASIN><Title><![CDATA[<raw> & text]]></Title></Item>
    <Item><ASIN>B003</ASIN><Title>Part <b xmlns="">one</b> two</Title></Item>
  </Items>
</Response>)";

TEST(XmlTest, PrefixedPathsFromTheRootElementFindTextValues) {
  std::string error;
  auto doc = Xml::parse(kItems, &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->rootName(), "Response");
  // Paths start below the root element, so they begin with Items and not with Response. XPath
  // counts positions from 1.
  EXPECT_EQ(doc->first("a:Items/a:Item[1]/a:ASIN", kNs), "B001");
  // The three bytes are U+20AC in UTF-8.
  EXPECT_EQ(doc->first("a:Items/a:Item[1]/a:Title", kNs), "Salt & Pepper \xE2\x82\xAC");
  EXPECT_EQ(doc->first("a:Items/a:Item[2]/a:Title", kNs), "<raw> & text");
  // The value of an element is all the text inside it, including that of b, although b is in no
  // namespace.
  EXPECT_EQ(doc->first("a:Items/a:Item[3]/a:Title", kNs), "Part one two");
  // Without the prefix the elements of the namespace are not matched.
  EXPECT_EQ(doc->first("Items/Item[1]/ASIN", kNs), "");
  // first() gives an empty string when nothing matches.
  EXPECT_EQ(doc->first("a:Items/a:Item[4]/a:ASIN", kNs), "");
}

TEST(XmlTest, SelectGivesEveryMatchInOrderUpToTheLimit) {
  auto doc = Xml::parse(kItems);
  ASSERT_TRUE(doc);
  auto all = doc->select("a:Items/a:Item/a:ASIN", kNs);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (std::vector<std::string>{"B001", "B002", "B003"}));
  auto two = doc->select("a:Items/a:Item/a:ASIN", kNs, 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->size(), 2u);
  // An expression that yields a number instead of elements gives one string.
  auto count = doc->select("count(a:Items/a:Item)", kNs);
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, std::vector<std::string>{"3"});
}

TEST(XmlTest, InvalidExpressionsAndUnknownPrefixesAreReportedNotThrown) {
  auto doc = Xml::parse(kItems);
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->select("a:Items/a:Item[", kNs));
  EXPECT_FALSE(doc->select("z:Items", kNs));
  // select() reports a bad expression by an empty optional, whereas first() gives the same empty
  // string as for no match.
  EXPECT_EQ(doc->first("a:Items/a:Item[", kNs), "");
}

struct Refused {
  const char* what;
  std::string text;
  const char* reason;  // part of the reason
};

TEST(XmlTest, DocumentsThatCouldReachOutOrBlowUpAreRefused) {
  // Each level multiplies by ten: a is 10 characters, b 100, c 1,000, and the text of r would be
  // 10,000.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "]><r>&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;</r>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
  const std::string remote =
      "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>";
  // The first three differ in what their DOCTYPE declares but share a reason, because the document
  // type itself is refused. Errors in the markup must name the line instead.
  const Refused cases[] = {
      {"nested entities", laughs, "document type"},
      {"external entity", external, "document type"},
      {"external DTD", remote, "document type"},
      {"not well-formed", "<r><a></r>", "line 1"},
      {"text only", "hello", "line 1"},
      {"empty", "", "empty"},
      {"undefined entity", "<r>&x;</r>", "line 1"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Xml::parse(c.text, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(XmlTest, TheSizeBoundIsCheckedBeforeParsing) {
  std::string body = "<r>" + std::string(1000, 'x') + "</r>";
  std::string error;
  // The bound is inclusive: the body has 3 + 1000 + 4 = 1007 bytes, which passes at 1007 and fails
  // at 1006.
  EXPECT_TRUE(Xml::parse(body, &error, body.size())) << error;
  EXPECT_FALSE(Xml::parse(body, &error, body.size() - 1));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
