#include "net/functiontask.h"

#include <utility>

namespace KtVoCore {

FunctionTask::FunctionTask(int id, Function function, bool autoDelete, int timeout, QObject* parent)
    : Task(id, autoDelete, timeout, parent), m_function(std::move(function)) {}

FunctionTask::~FunctionTask() = default;

void FunctionTask::run() {
    if (m_function) m_function();
    emit finished();
}

}  // namespace KtVoCore
