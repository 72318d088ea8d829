/*
 * Registers the four quiz enumerations by name, so queued signals can carry them.
 */
#include "quizenums.h"

void registerQuizMetaTypes() {
    qRegisterMetaType<QuestionCategory>("QuestionCategory");
    qRegisterMetaType<AnswerState>("AnswerState");
    qRegisterMetaType<PanelType>("PanelType");
    qRegisterMetaType<CompeteStatus>("CompeteStatus");
}
