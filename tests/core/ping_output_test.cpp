// Reading the round-trip time out of the ping program's output.
#include "net/pingoutput.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(PingOutput, ReadsTheFirstTimeField) {
    struct Row {
        const char* name;
        const char* output;
        bool found;
        double ms;
    };
    const Row rows[] = {
        {"equals, no space", "Reply from 192.0.2.1: bytes=32 time=12ms TTL=55", true, 12},
        {"below one ms", "Reply from 192.0.2.1: bytes=32 time<1ms TTL=128", true, 1},
        {"fraction, space before ms", "64 bytes from 192.0.2.1: icmp_seq=1 ttl=64 time=12.3 ms",
         true, 12.3},
        {"at the very start", "time=7ms", true, 7},
        {"first of two replies", "time=30 ms\n64 bytes from 192.0.2.1: icmp_seq=2 ttl=64 time=5 ms",
         true, 30},
        {"host name containing ms",
         "PING forms.example.test (192.0.2.1) 56(84) bytes of data.\n"
         "64 bytes from rooms.example.test (192.0.2.1): icmp_seq=1 ttl=64 time=7.5 ms\n",
         true, 7.5},
        {"host name containing ms, Windows form",
         "Pinging msn.example.test [192.0.2.1] with 32 bytes of data:\n"
         "Reply from 192.0.2.1: bytes=32 time=21ms TTL=55\n",
         true, 21},
        {"no time field: timed out", "Request timed out.", false, 0},
        {"no time field: loss statistics",
         "PING a.test (192.0.2.1) 56(84) bytes of data.\n\n--- a.test ping statistics ---\n"
         "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n",
         false, 0},
        {"no time field: round-trip summary only",
         "rtt min/avg/max/mdev = 0.042/0.042/0.042/0.000 ms", false, 0},
        {"no time field: unknown host", "ping: nohost.test: Name or service not known", false, 0},
        {"localized output (Chinese)", "来自 192.0.2.1 的回复: 字节=32 时间=12ms TTL=55", false, 0},
        {"localized output (German)", "Antwort von 192.0.2.1: Bytes=32 Zeit=12ms TTL=55", false, 0},
        {"not a number", "time=abcms", false, 0},
        {"empty number", "time=ms", false, 0},
        {"negative", "time=-5ms", false, 0},
        {"longer word", "uptime=5ms", false, 0},
        {"unit that is not ms", "time=5msec", false, 0},
        {"empty output", "", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double ms = -1;
        EXPECT_EQ(KtVoCore::Internal::readPingTime(QString::fromUtf8(row.output), &ms), row.found);
        if (row.found) {
            EXPECT_DOUBLE_EQ(ms, row.ms);
        }
    }
}

}  // namespace
