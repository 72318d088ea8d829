#pragma once

// A small reader for the flat XML documents of storage replies: elements, text and
// the five predefined entities plus numeric references. No DTDs, no namespaces.
#include <memory>
#include <string>
#include <vector>

namespace KtVoOss {
namespace Internal {

struct XmlElement {
    std::string name;
    std::string text;  // character data directly inside, entities decoded
    std::vector<XmlElement> children;

    const XmlElement* child(const std::string& childName) const;
    std::string childText(const std::string& childName) const;  // empty when absent
};

// Parses a whole document into its root element; false on malformed input (unclosed
// or mismatched tags, bad entities, nesting deeper than 32, input over 16 MiB).
bool parseXml(const std::string& text, XmlElement& root);

std::string xmlEscape(const std::string& text);

}  // namespace Internal
}  // namespace KtVoOss
