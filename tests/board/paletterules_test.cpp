// The board tool bar's rules without a widget, as tables: the number a digit
// key makes of the page input, the document opened last, page bounds, the
// busy Tool Bar button and the course messages' bodies.
#include "paletterules.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace PaletteRules;

namespace {

CourseWareForTeacher opened(const char* hash, bool open, qint64 time) {
    CourseWareForTeacher d;
    d.lesHash = QLatin1String(hash);
    d.current = open;
    d.currentTime = time;
    return d;
}

QJsonObject json(const QVariantMap& map) {
    return QJsonObject::fromVariantMap(map);
}

}  // namespace

TEST(PaletteRules, TheDigitKeyRule) {
    struct Row {
        const char* text;
        int start;
        int length;
        int digit;
        qint64 page;
    } rows[] = {
        {"", 0, 0, 7, 7},            // empty: the digit
        {"4", 1, 0, 9, 49},          // no selection: after the text
        {"4", 0, 0, 9, 49},          // the cursor's place does not count
        {"12", 0, 2, 5, 5},          // all selected: the digit
        {"12", 0, 1, 5, 52},         // from the first character: in front of the rest
        {"123", 0, 1, 5, 73},        // (as the rule says: 5 * 10 + the rest, 23)
        {"12", 1, 1, 5, 15},         // later: dropped, then after the rest
        {"100", 1, 1, 3, 103},       // (10 then 3)
        {"12", 1, 5, 5, 15},         // a selection past the end ends at the end
        {"12", 9, 1, 5, 125},        // a start beyond the text: no selection
        {"abc", 0, 0, 1, -1},        // letters are no number
        {"1a", 0, 1, 2, -1},         // nor is what is left of them
        {"123456789012", 0, 0, 3, -1},  // twelve digits are beyond the int range
        {"214748364", 0, 0, 7, 2147483647},
        {"214748364", 0, 0, 8, -1},  // one beyond
        {"4", 0, 0, 10, -1},         // no digit
    };
    for (const Row& r : rows)
        EXPECT_EQ(typedPage(QString::fromLatin1(r.text), r.start, r.length, r.digit), r.page)
            << r.text << " " << r.start << "+" << r.length << " " << r.digit;
}

TEST(PaletteRules, TheDocumentOpenedLast) {
    struct Row {
        const char* what;
        QList<CourseWareForTeacher> documents;
        int index;
    } rows[] = {
        {"none", {}, -1},
        {"none open", {opened("a", false, 9), opened("b", false, 3)}, -1},
        {"the latest", {opened("a", true, 5), opened("b", true, 9), opened("c", true, 7)}, 1},
        {"a closed one is not", {opened("a", true, 5), opened("b", false, 99)}, 0},
        {"a tie: the first", {opened("a", false, 1), opened("b", true, 4), opened("c", true, 4)}, 1},
        {"never timed", {opened("a", true, 0)}, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(latestOpened(r.documents), r.index) << r.what;
}

TEST(PaletteRules, PageBoundsAndTheBusyButton) {
    EXPECT_TRUE(pageWithin(1, 1));
    EXPECT_TRUE(pageWithin(100, 100));
    EXPECT_FALSE(pageWithin(0, 5));
    EXPECT_FALSE(pageWithin(6, 5));
    EXPECT_FALSE(pageWithin(1, 0));
    EXPECT_FALSE(pageWithin(-1, -1));
    EXPECT_FALSE(pageWithin(4294967297LL, 100));

    struct Row {
        const char* what;
        Busy busy;
        bool loading;
    } rows[] = {
        {"idle", {}, false},
        {"exam running", {1, 1, false, false, false}, true},
        {"exam ready", {0, 1, false, false, false}, false},
        {"exam ended", {3, 1, false, false, false}, false},
        {"answering", {-1, 2, false, false, false}, true},
        {"results", {-1, 3, false, false, false}, false},
        {"drill room", {-1, 1, true, false, false}, true},
        {"study room", {-1, 1, false, true, false}, true},
        {"pk", {-1, 1, false, false, true}, true},
        {"all", {1, 2, true, true, true}, true},
    };
    for (const Row& r : rows) EXPECT_EQ(toolBarBusy(r.busy), r.loading) << r.what;
}

// Bodies by course type: the orx id as text, pages as integers, the draft
// board without data; a document named by its kind or "PPT" for both.
TEST(PaletteRules, CourseBodies) {
    OrxInfo orx;
    orx.coursewareHfiveId = 12;
    orx.page = 3;
    orx.rawJson = QStringLiteral("{\"content\":\"c\"}");
    const QJsonObject o = json(orxBody(orx, 9));
    EXPECT_EQ(o, (QJsonObject{{"type", "orx"},
                              {"name", "ORX"},
                              {"id", "12"},
                              {"data", "{\"content\":\"c\"}"},
                              {"page", 3},
                              {"pageTotal", 9}}));
    EXPECT_TRUE(o.value("id").isString());

    struct Row {
        int kind;
        DocumentName name;
        const char* shown;  // null: no body
    } rows[] = {
        {0, DocumentName::ByKind, "PPT"}, {1, DocumentName::ByKind, "PDF"},
        {0, DocumentName::Ppt, "PPT"},    {1, DocumentName::Ppt, "PPT"},
        {2, DocumentName::ByKind, nullptr}, {-1, DocumentName::Ppt, nullptr},
    };
    for (const Row& r : rows) {
        CourseWareForTeacher d;
        d.docType = r.kind;
        d.lesHash = QStringLiteral("h1");
        d.rawJson = QStringLiteral("{\"lesHash\":\"h1\"}");
        d.page = 2;
        d.pageTotal = 12;
        const std::optional<QVariantMap> body = documentBody(d, r.name);
        ASSERT_EQ(body.has_value(), r.shown != nullptr) << r.kind;
        if (!body) continue;
        EXPECT_EQ(json(*body), (QJsonObject{{"type", "pdf"},
                                            {"name", QLatin1String(r.shown)},
                                            {"id", "h1"},
                                            {"data", "{\"lesHash\":\"h1\"}"},
                                            {"page", 2},
                                            {"pageTotal", 12}}))
            << r.kind;
    }

    const QJsonObject draft = json(draftBody(7));
    EXPECT_EQ(draft, (QJsonObject{{"type", "draftboard"},
                                  {"name", QStringLiteral("黑板")},
                                  {"id", "draftboard"},
                                  {"page", 7},
                                  {"pageTotal", 100}}));
    EXPECT_FALSE(draft.contains("data"));
    // Integers in the text the page parses, keys in ascending order.
    const QByteArray text = QJsonDocument(draft).toJson(QJsonDocument::Compact);
    EXPECT_EQ(text, QByteArray("{\"id\":\"draftboard\",\"name\":\"黑板\",\"page\":7,"
                               "\"pageTotal\":100,\"type\":\"draftboard\"}"));
}
