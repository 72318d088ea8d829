#pragma once

#include <QMetaType>

// The answer tool's and the competitive answer's enumerations, carried by the
// request hub's signals and passed on unchanged; registered under these names
// for queued connections (registerQuizMetaTypes).

// Question kind of the question-setting window.
enum class QuestionCategory : int { NONE = -1, SINGLE = 0, COMPOUND = 1 };

// Status of the answer form; other values are results to show.
enum class AnswerState : int {
    CLOSED = 0,
    IDLE = 1,
    ANSWERING = 2,
    ENDED = 3,
    ENDED_ON_REENTRY = 4,
    PUBLISHED = 5,
    HIDDEN = 6,
    DISCARD = 8
};

// Which panel the minimised answer bar stands for.
enum class PanelType : int { NO_PANEL = -1, ANSWER_PANEL = 0, PUBLISH_PANEL = 1 };

enum class CompeteStatus : int {
    NONE = -1,
    READY = 0,
    STARTED = 1,
    TRY_ANSWERED = 2,
    COMPLETED = 3,
    TIMEOUT = 4
};

Q_DECLARE_METATYPE(QuestionCategory)
Q_DECLARE_METATYPE(AnswerState)
Q_DECLARE_METATYPE(PanelType)
Q_DECLARE_METATYPE(CompeteStatus)

// Registers the four by name ("AnswerState", ...); safe to call again.
void registerQuizMetaTypes();
