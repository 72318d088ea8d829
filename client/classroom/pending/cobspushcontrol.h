#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CObsPushControl::<name>".
class CObsPushControl {
public:
    static CObsPushControl* instance();
    void startObsPush();
    void stopObsPush();
    void startAiLessonRecord();
    void stopAiLessonRecord();
};
