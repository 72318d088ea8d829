#pragma once

#include <QMetaType>

// The quiz tools' enumerations, carried unchanged by the request hub. The
// values are the quiz area's; these stand in until it lands.
enum class QuestionCategory : int { NONE = 0, CHOICE = 1, JUDGE = 2, BLANK = 3 };
enum class AnswerState : int { NONE = 0, ANSWERING = 1, ANSWERED = 2, ENDED = 3 };
enum class PanelType : int { NONE = 0, ANSWER = 1, PUBLISH = 2 };
enum class CompeteStatus : int { NONE = 0, START = 1, END = 2 };

Q_DECLARE_METATYPE(QuestionCategory)
Q_DECLARE_METATYPE(AnswerState)
Q_DECLARE_METATYPE(PanelType)
Q_DECLARE_METATYPE(CompeteStatus)
