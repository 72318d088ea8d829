// URL parts: what the pattern recognises and how the text is put back.
#include "httpurl.h"

#include <gtest/gtest.h>

TEST(HttpUrl, PartsAndRebuiltText) {
    struct Row {
        const char* text;
        bool valid;
        bool https;
        const char* host;
        int port;
        bool defaultPort;
        const char* path;
        const char* rebuilt;
    };
    const Row rows[] = {
        {"tracker.example.com/track/batch", true, false, "tracker.example.com", 0, true, "/track/batch",
         "http://tracker.example.com/track/batch"},
        {"http://tracker.example.com", true, false, "tracker.example.com", 0, true, "", "http://tracker.example.com"},
        {"https://tracker.example.com:8080/a?b=1", true, true, "tracker.example.com", 8080, false, "/a?b=1",
         "https://tracker.example.com:8080/a?b=1"},
        {"https://tracker.example.com/a?b=1", true, true, "tracker.example.com", 0, true, "/a?b=1",
         "https://tracker.example.com/a?b=1"},
        {"http://127.0.0.1:5000/x", true, false, "127.0.0.1", 5000, false, "/x", "http://127.0.0.1:5000/x"},
        {"localhost/track", false, false, "", 0, true, "", "http://"},
        {"https://tracker/track", false, false, "", 0, true, "", "http://"},
        {"", false, false, "", 0, true, "", "http://"},
        {"https://tracker.example.com:99999999999/a", false, false, "", 0, true, "", "http://"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const HttpUrl url(row.text);
        EXPECT_EQ(url.isValid(), row.valid);
        EXPECT_EQ(url.status(), row.valid ? 0 : -1);
        EXPECT_EQ(url.isHttps(), row.https);
        EXPECT_EQ(url.host(), row.host);
        EXPECT_EQ(url.port(), row.port);
        EXPECT_EQ(url.isDefaultPort(), row.defaultPort);
        EXPECT_EQ(url.path(), row.path);
        EXPECT_EQ(url.toString(), row.rebuilt);
    }
}
