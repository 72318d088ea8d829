#pragma once

// Helpers for the tests of the domain records: an exact layout check against
// a member table, and a table of expectations a reset rule must meet.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace RecordsDomainTest {

// Pins a member's type: m<qint64>(&MediaInfo::mediaProgress) fails to compile
// when the member is declared with another type.
template <typename T, typename R>
constexpr T R::*m(T R::*member) {
    return member;
}

inline std::size_t alignUp(std::size_t n, std::size_t a) {
    return (n + a - 1) / a * a;
}

// Passes when the members, in the given order, are exactly the record's
// members: each starts where the previous one ends (plus its own alignment
// padding) and nothing follows the last one but the record's tail padding.
template <typename R, typename... Ts>
::testing::AssertionResult exactLayout(Ts R::*... members) {
    const auto record = std::make_unique<R>();
    const char* base = reinterpret_cast<const char*>(record.get());
    const std::size_t offsets[] = {
        std::size_t(reinterpret_cast<const char*>(std::addressof((*record).*members)) - base)...};
    const std::size_t sizes[] = {sizeof(Ts)...};
    const std::size_t aligns[] = {alignof(Ts)...};
    std::size_t end = 0;
    for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
        const std::size_t want = alignUp(end, aligns[i]);
        if (offsets[i] != want) {
            return ::testing::AssertionFailure()
                   << "member #" << (i + 1) << " at offset " << offsets[i] << ", expected " << want;
        }
        end = offsets[i] + sizes[i];
    }
    if (alignUp(end, alignof(R)) != sizeof(R)) {
        return ::testing::AssertionFailure()
               << "record is " << sizeof(R) << " bytes, the listed members end at " << end;
    }
    return ::testing::AssertionSuccess();
}

// One member after an operation: what it holds and what it must hold.
struct Expect {
    const char* member;
    QVariant got;
    QVariant want;
};

// A named case: runs the operation on a filled record and lists every member.
struct Case {
    const char* name;
    std::function<std::vector<Expect>()> run;
};

inline void checkCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Expect& e : c.run()) {
            EXPECT_EQ(e.got, e.want)
                << c.name << "::" << e.member << " holds " << e.got.toString().toStdString()
                << ", expected " << e.want.toString().toStdString();
        }
    }
}

inline QVariant v(const QList<QString>& list) {
    return QStringList(list);
}

inline QVariant v(const QString& text) {
    return text;
}

inline QVariant v(const char* text) {
    return QString::fromUtf8(text);
}

template <typename T>
QVariant v(T value) {
    return QVariant::fromValue(value);
}

// Shorthand for one expectation row.
#define KTVO_EXPECT_MEMBER(rec, member, want)                                 \
    RecordsDomainTest::Expect {                                               \
#member, RecordsDomainTest::v(rec.member), RecordsDomainTest::v(want) \
    }

}  // namespace RecordsDomainTest
