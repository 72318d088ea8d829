#pragma once

#include "ktvocore_global.h"
#include "net/task.h"

#include <functional>

namespace KtVoCore {

// A task that calls one function on its thread and then finishes.
class KTVOCORE_EXPORT FunctionTask : public Task {
    Q_OBJECT
public:
    using Function = std::function<void()>;

    FunctionTask(int id, Function function, bool autoDelete = true, int timeout = 0,
                 QObject* parent = nullptr);
    ~FunctionTask() override;

protected:
    void run() override;

private:
    Function m_function;
};

}  // namespace KtVoCore
