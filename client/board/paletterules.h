#pragma once

#include "records/coursewarerecords.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The board tool bar's rules that need no widget: the number a digit key
// makes of the page input, the document opened last, page bounds, when the
// "Tool Bar" button shows it is busy, and the course messages' bodies.
namespace PaletteRules {

// The number the page input would hold after the digit key `digit` (0 to 9),
// with `text` in it and the selection at `selectionStart` of
// `selectionLength` characters (0: no selection). Without a selection the
// digit goes after the text; a selection starting at the first character is
// replaced by the digit in front of the rest; a later one is dropped and the
// digit goes after what remains. -1 when the text is no number or the result
// lies beyond the int range.
qint64 typedPage(const QString& text, int selectionStart, int selectionLength, int digit);

// The index of the open document with the latest opening time (the first
// one on a tie), or -1 when none is open.
int latestOpened(const QList<CourseWareForTeacher>& documents);

// Whether `page` lies in 1..count.
bool pageWithin(qint64 page, qint64 count);

// What makes the "Tool Bar" button show its loading animation.
struct Busy {
    int examStatus = -1;   // ClassroomExamInfo::status; 1 runs
    int answerState = 1;   // AnswerState; 2 answering
    bool drillRoom = false;
    bool studyRoom = false;
    bool pkMode = false;
};
bool toolBarBusy(const Busy& busy);

// Course message bodies ("COURSE_EVENT"), without "courseProgress".
// Documents are named "PPT" (slides) or "PDF" by their kind, or "PPT" for
// both (the previous page and a typed page).
enum class DocumentName { ByKind, Ppt };
QVariantMap orxBody(const OrxInfo& orx, int pageTotal);
// No body for a document of another kind than 0 or 1.
std::optional<QVariantMap> documentBody(const CourseWareForTeacher& document, DocumentName name);
QVariantMap draftBody(int page);

// The draft board's fixed page count.
inline constexpr int kDraftPages = 100;

}  // namespace PaletteRules
