#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CAnswerMachineManager::<name>".
class CAnswerMachineManager {
public:
    static CAnswerMachineManager* instance();
    void closeAnswerPanel();
    void closePublishPanel();
    void closePanelBar();
    void saveAnswerPanelDraft();
    void closeQuestionSetting();
    void closeAnswerResult();
};
