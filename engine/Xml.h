// XML documents from outside (web service answers), parsed safely with libxml2, and XPath 1.0
// queries on them with namespace prefixes. Safe parsing means: never any network access,
// no document type declaration at all (so no entity of the document is ever defined or
// expanded, and no external file is read), and a size bound checked before parsing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A namespace prefix that XPath expressions may use, and the namespace it stands for.
struct XmlNamespace {
  std::string prefix;  // as written in expressions ("a")
  std::string uri;     // the namespace name of the document's elements
};

// One parsed document; immutable after parsing, so queries may run from any one thread.
class Xml {
 public:
  // Largest document parse() accepts unless told otherwise.
  static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

  // Parses `text`; null, with the reason in `error` when given, for a document that is not
  // well-formed, is larger than `maxBytes`, or declares a document type.
  static std::unique_ptr<Xml> parse(std::string_view text, std::string* error = nullptr,
                                    std::size_t maxBytes = kDefaultMaxBytes);
  ~Xml();
  Xml(const Xml&) = delete;
  Xml& operator=(const Xml&) = delete;

  // The local name of the root element.
  std::string rootName() const;
  // Evaluates `xpath` with the root element as context node and `namespaces` bound, and
  // returns the text value of each match in document order (an element's text is all the
  // text inside it, joined), at most `limit` of them. A result that is a number, a string
  // or a boolean gives its one value. Nullopt when the expression is not valid XPath.
  std::optional<std::vector<std::string>> select(const std::string& xpath,
                                                 const std::vector<XmlNamespace>& namespaces,
                                                 std::size_t limit = SIZE_MAX) const;
  // The text value of the first match, or an empty text when nothing matches or the
  // expression is not valid.
  std::string first(const std::string& xpath, const std::vector<XmlNamespace>& namespaces) const;

 private:
  explicit Xml(void* document) : document_(document) {}
  void* document_;  // xmlDocPtr; kept opaque so users need no libxml2 header
};

}  // namespace engine
