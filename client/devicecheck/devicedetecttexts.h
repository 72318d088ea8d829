#pragma once

#include "cproclassdetection.h"

#include <QList>
#include <QString>

// The fixed texts, pictures and check lists of the pre-class device check
// window and its summary, kept in one place for the window's sources.
namespace DeviceDetectTexts {

// The checks a role runs, in order: a teacher's include the pen tablet.
QList<DetectionType> checkList(bool teacher);

// A running check's page; empty judge texts mean the judge row is hidden.
struct RunningPage {
    QString title;
    QString subtitle;
    QString well;
    QString problem;
};
RunningPage runningPage(DetectionType dType);

// The result page of one check (manual mode).
QString resultTitle(DetectionType dType, DetectionResult dResult);
QString resultSubtitle(DetectionType dType, DetectionResult dResult);

// The advice of a check ("\r\n" between its lines); empty for other types.
QString solutionText(DetectionType dType, bool teacher);

// The summary's line of a check, and the style of its status picture.
QString resultItemText(DetectionType dType, DetectionResult dResult);
QString resultItemStatusStyle(DetectionResult dResult);

// Result pictures of the left buttons.
QString passPicture();
QString errorPicture();

}  // namespace DeviceDetectTexts
