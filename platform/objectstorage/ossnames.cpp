#include "ossnames.h"

#include <cctype>

namespace KtVoOss {
namespace Internal {

namespace {
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
// Decodes one UTF-8 sequence at i and moves past it; a bad sequence moves one byte on
// and gives false (overlong forms, surrogates and values above U+10FFFF are bad).
bool nextCodePoint(const std::string& s, std::size_t& i, unsigned long& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return false;
    }
    if (s.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static const unsigned long minFor[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minFor[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

}  // namespace

std::string Endpoint::authority() const {
    return port ? host + ":" + std::to_string(port) : host;
}

bool isDnsName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    std::string lastLabel;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string label =
            host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!isAlnum(c) && c != '-') return false;
        lastLabel = label;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    bool allDigits = true;
    for (char c : lastLabel) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    return !allDigits;
}

bool parseEndpoint(const std::string& text, Endpoint& out, std::string& why) {
    std::string rest = text;
    std::size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        if (lower(rest.substr(0, scheme)) != "https") {
            why = "only https endpoints are allowed";
            return false;
        }
        rest = rest.substr(scheme + 3);
    }
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find_first_of("/?#@[]\\ ") != std::string::npos) {
        why = "endpoint must be a host name with an optional port";
        return false;
    }
    Endpoint ep;
    std::size_t colon = rest.find(':');
    std::string host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5) {
            why = "bad port";
            return false;
        }
        long value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                why = "bad port";
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) {
            why = "bad port";
            return false;
        }
        ep.port = value == 443 ? 0 : static_cast<int>(value);
    }
    ep.host = lower(host);
    if (!isDnsName(ep.host)) {
        why = "endpoint host is not a DNS name";
        return false;
    }
    out = ep;
    return true;
}

bool isBucketName(const std::string& bucket) {
    if (bucket.size() < 3 || bucket.size() > 63) return false;
    for (char c : bucket)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return bucket.front() != '-' && bucket.back() != '-';
}

bool isObjectKey(const std::string& key) {
    if (key.empty() || key.size() > 1023) return false;
    std::size_t i = 0;
    unsigned long cp = 0;
    while (i < key.size()) {
        if (!nextCodePoint(key, i, cp) || cp == 0) return false;
    }
    return true;
}

bool hasNoControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool isHeaderSafe(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string uriEncode(const std::string& text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (isAlnum(static_cast<char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' ||
            (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string toUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        unsigned long cp = static_cast<unsigned long>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    std::size_t i = 0;
    unsigned long cp = 0;
    while (i < text.size()) out += static_cast<wchar_t>(nextCodePoint(text, i, cp) ? cp : 0xFFFD);
    return out;
}

}  // namespace Internal
}  // namespace KtVoOss
