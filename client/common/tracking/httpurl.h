#pragma once

#include <string>

// An http or https address split into scheme, host, port and path, and put
// back together.
class HttpUrl {
public:
    explicit HttpUrl(const std::string& url);

    const std::string& host() const { return m_host; }
    const std::string& path() const { return m_path; }
    bool isHttps() const { return m_https; }
    bool isValid() const { return m_valid; }
    int status() const { return m_status; }
    int port() const { return m_port; }
    bool isDefaultPort() const { return m_defaultPort; }

    std::string toString() const;

private:
    void fail();

    std::string m_host;
    std::string m_path;
    bool m_https = false;
    bool m_valid = false;
    int m_status = -1;
    int m_port = 0;
    bool m_defaultPort = true;
};
