#include "paletterules.h"

#include <limits>

namespace PaletteRules {

namespace {

// The digits of `text` as a number: 0 for an empty text, -1 for anything
// else that is no whole number within the int range.
qint64 numberOf(const QString& text) {
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<int>::max()) return -1;
    for (const QChar c : text)
        if (!c.isDigit()) return -1;
    return n;
}

qint64 withinInt(qint64 n) {
    return n > std::numeric_limits<int>::max() ? -1 : n;
}

}  // namespace

qint64 typedPage(const QString& text, int selectionStart, int selectionLength, int digit) {
    if (digit < 0 || digit > 9) return -1;
    const int length = text.size();
    if (selectionLength <= 0 || selectionStart < 0 || selectionStart >= length) {
        const qint64 n = numberOf(text);
        return n < 0 ? -1 : withinInt(n * 10 + digit);
    }
    const int end = qMin(length, selectionStart + selectionLength);
    if (selectionStart == 0 && end == length) return digit;
    const QString after = text.mid(end);
    if (selectionStart == 0) {
        const qint64 n = numberOf(after);
        return n < 0 ? -1 : withinInt(qint64(digit) * 10 + n);
    }
    const qint64 n = numberOf(text.left(selectionStart) + after);
    return n < 0 ? -1 : withinInt(n * 10 + digit);
}

int latestOpened(const QList<CourseWareForTeacher>& documents) {
    int found = -1;
    for (int i = 0; i < documents.size(); ++i) {
        const CourseWareForTeacher& d = documents.at(i);
        if (!d.current) continue;
        if (found < 0 || d.currentTime > documents.at(found).currentTime) found = i;
    }
    return found;
}

bool pageWithin(qint64 page, qint64 count) {
    return page >= 1 && page <= count;
}

bool toolBarBusy(const Busy& busy) {
    return busy.examStatus == 1 || busy.answerState == 2 || busy.drillRoom || busy.studyRoom ||
           busy.pkMode;
}

QVariantMap orxBody(const OrxInfo& orx, int pageTotal) {
    return {{QStringLiteral("type"), QStringLiteral("orx")},
            {QStringLiteral("name"), QStringLiteral("ORX")},
            {QStringLiteral("id"), QString::number(orx.coursewareHfiveId)},
            {QStringLiteral("data"), orx.rawJson},
            {QStringLiteral("page"), orx.page},
            {QStringLiteral("pageTotal"), pageTotal}};
}

std::optional<QVariantMap> documentBody(const CourseWareForTeacher& document, DocumentName name) {
    if (document.docType != 0 && document.docType != 1) return std::nullopt;
    const bool pdf = document.docType == 1 && name == DocumentName::ByKind;
    return QVariantMap{{QStringLiteral("type"), QStringLiteral("pdf")},
                       {QStringLiteral("name"), pdf ? QStringLiteral("PDF") : QStringLiteral("PPT")},
                       {QStringLiteral("id"), document.lesHash},
                       {QStringLiteral("data"), document.rawJson},
                       {QStringLiteral("page"), document.page},
                       {QStringLiteral("pageTotal"), document.pageTotal}};
}

QVariantMap draftBody(int page) {
    return {{QStringLiteral("type"), QStringLiteral("draftboard")},
            {QStringLiteral("name"), QStringLiteral("\u9ED1\u677F")},
            {QStringLiteral("id"), QStringLiteral("draftboard")},
            {QStringLiteral("page"), page},
            {QStringLiteral("pageTotal"), kDraftPages}};
}

}  // namespace PaletteRules
