/*
 * Parses XML text into a libxml2 tree held behind an opaque pointer, and reads names and XPath
 * results out of it as copied strings. The libxml2 calls go through one table of function
 * pointers, filled on first use by xml(). parse() checks that the table is complete, and the other
 * methods rely on that, since an Xml object exists only after parse() has succeeded. The object
 * owns its tree until its destructor frees it. Each query builds and frees its own XPath context.
 */
#include "engine/Xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <cstdint>
#include <mutex>

#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

// The functions of libxml2 used here, bound on the first parse (libxml2 is opened then, not
// at start). libxml2 is thread-safe once initialised, and the initialisation itself is not:
// it runs once, inside the thread-safe set-up of this table.
struct LibXml {
  // decltype only reads the header's declarations, so the signatures stay in step with libxml2
  // without linking to it.
  decltype(&::xmlNewParserCtxt) newParserCtxt = nullptr;
  decltype(&::xmlCtxtReadMemory) ctxtReadMemory = nullptr;
  decltype(&::xmlCtxtGetLastError) ctxtGetLastError = nullptr;
  decltype(&::xmlFreeParserCtxt) freeParserCtxt = nullptr;
  decltype(&::xmlFreeDoc) freeDoc = nullptr;
  decltype(&::xmlDocGetRootElement) docGetRootElement = nullptr;
  decltype(&::xmlXPathNewContext) xpathNewContext = nullptr;
  decltype(&::xmlXPathRegisterNs) xpathRegisterNs = nullptr;
  decltype(&::xmlXPathEvalExpression) xpathEvalExpression = nullptr;
  decltype(&::xmlXPathCastToString) xpathCastToString = nullptr;
  decltype(&::xmlXPathFreeObject) xpathFreeObject = nullptr;
  decltype(&::xmlXPathFreeContext) xpathFreeContext = nullptr;
  // xmlFree is a variable holding a function pointer, not a function, so its symbol is the address
  // of that pointer and a call goes through two levels.
  xmlFreeFunc* freeText = nullptr;  // the library's own xmlFree
  bool ok = false;
  std::string error;
};

const LibXml& xml() {
  // A failed load is kept as well: later calls get the same error and do not try again.
  static const LibXml api = [] {
    LibXml x;
    DynamicLibrary lib("libxml2.so.2");
    decltype(&::xmlInitParser) initParser = nullptr;
    // The chain stops at the first name that fails to bind, leaving the later pointers null, so
    // nothing in the table may be called unless ok is true.
    x.ok = lib.bind(initParser, "xmlInitParser") && lib.bind(x.newParserCtxt, "xmlNewParserCtxt") &&
           lib.bind(x.ctxtReadMemory, "xmlCtxtReadMemory") &&
           lib.bind(x.ctxtGetLastError, "xmlCtxtGetLastError") &&
           lib.bind(x.freeParserCtxt, "xmlFreeParserCtxt") && lib.bind(x.freeDoc, "xmlFreeDoc") &&
           lib.bind(x.docGetRootElement, "xmlDocGetRootElement") &&
           lib.bind(x.xpathNewContext, "xmlXPathNewContext") &&
           lib.bind(x.xpathRegisterNs, "xmlXPathRegisterNs") &&
           lib.bind(x.xpathEvalExpression, "xmlXPathEvalExpression") &&
           lib.bind(x.xpathCastToString, "xmlXPathCastToString") &&
           lib.bind(x.xpathFreeObject, "xmlXPathFreeObject") &&
           lib.bind(x.xpathFreeContext, "xmlXPathFreeContext");
    x.freeText = static_cast<xmlFreeFunc*>(lib.symbol("xmlFree"));
    x.ok = x.ok && x.freeText != nullptr && *x.freeText != nullptr;
    if (x.ok)
      initParser();
    else
      x.error = "the XML library is missing: " + lib.error();
    return x;
  }();
  return api;
}

xmlDocPtr doc(void* p) {
  return static_cast<xmlDocPtr>(p);
}

std::string fromXml(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Text and CDATA below `node`, in document order. Entity references are not followed: a
// document never defines any (no document type is accepted), and nothing here expands one.
void appendText(const xmlNode* node, std::string& out) {
  // For <a>x<b>y</b><!--c-->z</a> this gives "xyz". The recursion is as deep as the elements are
  // nested, which the parser limits because XML_PARSE_HUGE is not set.
  for (const xmlNode* child = node->children; child; child = child->next) {
    switch (child->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (child->content) out += reinterpret_cast<const char*>(child->content);
        break;
      case XML_ELEMENT_NODE:
        appendText(child, out);
        break;
      default:
        break;
    }
  }
}

std::string textValue(const xmlNode* node) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return fromXml(node->content);
    case XML_ELEMENT_NODE:
    // libxml2 keeps an attribute's value in child text nodes, so it is gathered the same way as an
    // element's text.
    case XML_ATTRIBUTE_NODE: {
      std::string out;
      appendText(node, out);
      return out;
    }
    // A namespace node is really an xmlNs behind an xmlNode pointer, so nothing but its type may
    // be read here.
    default:
      return {};
  }
}

}  // namespace

std::unique_ptr<Xml> Xml::parse(std::string_view text, std::string* error, std::size_t maxBytes) {
  auto fail = [&](std::string why) -> std::unique_ptr<Xml> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The parser takes the size as an int, so INT_MAX holds even when the caller allows more. With
  // the default limit, 4194304 bytes pass and 4194305 do not.
  if (text.size() > maxBytes || text.size() > static_cast<std::size_t>(INT_MAX))
    return fail("document of " + std::to_string(text.size()) + " bytes is larger than " +
                std::to_string(maxBytes));
  if (text.empty()) return fail("empty document");
  // A document type is where entities and external files come from; answers never carry one.
  if (text.find("<!DOCTYPE") != std::string_view::npos)
    return fail("document type declarations are not accepted");

  const LibXml& api = xml();
  if (!api.ok) return fail(api.error);
  xmlParserCtxtPtr parser = api.newParserCtxt();
  if (!parser) return fail("out of memory");
  // No XML_PARSE_NOENT (entities stay unexpanded), no DTD loading or attribute defaults,
  // no network, and no error printing: the caller gets the reason.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr document = api.ctxtReadMemory(parser, text.data(), static_cast<int>(text.size()),
                                          nullptr, nullptr, options);
  if (!document) {
    // The error belongs to the parser context, so its text and line are copied before the context
    // is freed.
    const xmlError* last = api.ctxtGetLastError(parser);
    std::string why = last && last->message ? last->message : "not well-formed";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    if (last) why = "line " + std::to_string(last->line) + ": " + why;
    api.freeParserCtxt(parser);
    return fail(why);
  }
  // The finished tree does not belong to the parser context; from here each failing path must free
  // it itself.
  api.freeParserCtxt(parser);
  // The byte search above cannot see a declaration written in another encoding, such as UTF-16, so
  // the parsed tree is checked too.
  if (document->intSubset || document->extSubset) {
    api.freeDoc(document);
    return fail("document type declarations are not accepted");
  }
  if (!api.docGetRootElement(document)) {
    api.freeDoc(document);
    return fail("no root element");
  }
  return std::unique_ptr<Xml>(new Xml(document));
}

Xml::~Xml() {
  xml().freeDoc(doc(document_));
}

std::string Xml::rootName() const {
  const xmlNode* root = xml().docGetRootElement(doc(document_));
  return root ? fromXml(root->name) : std::string();
}

std::optional<std::vector<std::string>> Xml::select(const std::string& xpath,
                                                    const std::vector<XmlNamespace>& namespaces,
                                                    std::size_t limit) const {
  const LibXml& api = xml();
  xmlXPathContextPtr context = api.xpathNewContext(doc(document_));
  if (!context) return std::nullopt;
  // A bad expression is the caller's bug, reported by the result; nothing is printed.
  context->error = [](void*, auto*) {};
  context->node = api.docGetRootElement(doc(document_));
  // In XPath 1.0 a name without a prefix matches only elements in no namespace, so elements under
  // a default xmlns need a prefix bound here.
  for (const XmlNamespace& ns : namespaces) {
    if (api.xpathRegisterNs(context, reinterpret_cast<const xmlChar*>(ns.prefix.c_str()),
                            reinterpret_cast<const xmlChar*>(ns.uri.c_str())) != 0) {
      api.xpathFreeContext(context);
      return std::nullopt;
    }
  }
  xmlXPathObjectPtr result =
      api.xpathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
  // Besides bad syntax, an evaluation error such as an unbound prefix ends here.
  if (!result) {
    api.xpathFreeContext(context);
    return std::nullopt;
  }
  std::vector<std::string> values;
  if (result->type == XPATH_NODESET) {
    // The set can be null when nothing matched; that gives an empty list, not nullopt.
    const xmlNodeSet* nodes = result->nodesetval;
    const int count = nodes ? nodes->nodeNr : 0;
    for (int i = 0; i < count && values.size() < limit; ++i)
      values.push_back(textValue(nodes->nodeTab[i]));
  } else if (limit > 0) {
    // A count of three nodes becomes "3" and a true comparison "true". The text is allocated by
    // libxml2, so it goes back through the library's own free function once copied.
    xmlChar* text = api.xpathCastToString(result);
    values.push_back(fromXml(text));
    (*api.freeText)(text);
  }
  api.xpathFreeObject(result);
  api.xpathFreeContext(context);
  return values;
}

std::string Xml::first(const std::string& xpath,
                       const std::vector<XmlNamespace>& namespaces) const {
  // The limit saves only the copying of further texts; the expression is still evaluated in full.
  std::optional<std::vector<std::string>> values = select(xpath, namespaces, 1);
  if (!values || values->empty()) return {};
  return values->front();
}

}  // namespace engine
