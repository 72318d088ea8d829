#include "ossxml.h"

#include "ossnames.h"

#include <cstdlib>
#include <cstring>

namespace KtVoOss {
namespace Internal {

const XmlElement* XmlElement::child(const std::string& childName) const {
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::string XmlElement::childText(const std::string& childName) const {
    const XmlElement* c = child(childName);
    return c ? c->text : std::string();
}

namespace {

constexpr std::size_t kMaxXml = 16u << 20;
constexpr int kMaxDepth = 32;

class Parser {
public:
    explicit Parser(const std::string& s) : m_s(s) {}

    bool document(XmlElement& root) {
        skipMisc();
        if (!element(root, 0)) return false;
        skipMisc();
        return m_pos == m_s.size();
    }

private:
    bool startsWith(const char* lit) const {
        return m_s.compare(m_pos, std::strlen(lit), lit) == 0;
    }
    void skipSpace() {
        while (m_pos < m_s.size() && std::strchr(" \t\r\n", m_s[m_pos]) && m_s[m_pos]) ++m_pos;
    }
    // Declarations, processing instructions, comments and white space between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                std::size_t e = m_s.find("?>", m_pos);
                m_pos = e == std::string::npos ? m_s.size() + 1 : e + 2;
            } else if (startsWith("<!--")) {
                std::size_t e = m_s.find("-->", m_pos);
                m_pos = e == std::string::npos ? m_s.size() + 1 : e + 3;
            } else {
                return;
            }
            if (m_pos > m_s.size()) return;
        }
    }
    static bool nameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == ':';
    }
    bool name(std::string& out) {
        std::size_t b = m_pos;
        while (m_pos < m_s.size() && nameChar(m_s[m_pos])) ++m_pos;
        out = m_s.substr(b, m_pos - b);
        return !out.empty();
    }
    // Skips attributes up to ">" or "/>"; attribute values are not needed.
    bool attributes(bool& selfClosing) {
        for (;;) {
            skipSpace();
            if (m_pos >= m_s.size()) return false;
            if (startsWith("/>")) {
                m_pos += 2;
                selfClosing = true;
                return true;
            }
            if (m_s[m_pos] == '>') {
                ++m_pos;
                selfClosing = false;
                return true;
            }
            std::string attr;
            if (!name(attr)) return false;
            skipSpace();
            if (m_pos >= m_s.size() || m_s[m_pos] != '=') return false;
            ++m_pos;
            skipSpace();
            if (m_pos >= m_s.size() || (m_s[m_pos] != '"' && m_s[m_pos] != '\'')) return false;
            char q = m_s[m_pos++];
            std::size_t e = m_s.find(q, m_pos);
            if (e == std::string::npos) return false;
            m_pos = e + 1;
        }
    }
    bool entity(std::string& out) {
        std::size_t semi = m_s.find(';', m_pos);
        if (semi == std::string::npos || semi - m_pos > 12) return false;
        std::string ent = m_s.substr(m_pos + 1, semi - m_pos - 1);
        m_pos = semi + 1;
        if (ent == "amp")
            out += '&';
        else if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            std::string digits = ent.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8) return false;
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (*end || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            out += toUtf8(std::wstring(1, static_cast<wchar_t>(cp)));
        } else {
            return false;
        }
        return true;
    }
    bool element(XmlElement& el, int depth) {
        if (depth > kMaxDepth) return false;
        if (m_pos >= m_s.size() || m_s[m_pos] != '<') return false;
        ++m_pos;
        if (!name(el.name)) return false;
        bool selfClosing = false;
        if (!attributes(selfClosing)) return false;
        if (selfClosing) return true;
        for (;;) {
            if (m_pos >= m_s.size()) return false;
            char c = m_s[m_pos];
            if (c == '<') {
                if (startsWith("</")) {
                    m_pos += 2;
                    std::string closing;
                    if (!name(closing) || closing != el.name) return false;
                    skipSpace();
                    if (m_pos >= m_s.size() || m_s[m_pos] != '>') return false;
                    ++m_pos;
                    return true;
                }
                if (startsWith("<!--")) {
                    std::size_t e = m_s.find("-->", m_pos);
                    if (e == std::string::npos) return false;
                    m_pos = e + 3;
                    continue;
                }
                if (startsWith("<![CDATA[")) {
                    std::size_t e = m_s.find("]]>", m_pos);
                    if (e == std::string::npos) return false;
                    el.text += m_s.substr(m_pos + 9, e - m_pos - 9);
                    m_pos = e + 3;
                    continue;
                }
                if (startsWith("<?") || startsWith("<!")) return false;
                el.children.emplace_back();
                if (!element(el.children.back(), depth + 1)) return false;
            } else if (c == '&') {
                if (!entity(el.text)) return false;
            } else {
                el.text += c;
                ++m_pos;
            }
        }
    }

    const std::string& m_s;
    std::size_t m_pos = 0;
};

}  // namespace

bool parseXml(const std::string& text, XmlElement& root) {
    if (text.size() > kMaxXml) return false;
    XmlElement el;
    Parser p(text);
    if (!p.document(el)) return false;
    root = std::move(el);
    return true;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace Internal
}  // namespace KtVoOss
