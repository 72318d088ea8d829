#include "winmsg.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace WinMsg {
namespace {

struct Window {
    WindowProc proc;
    std::deque<std::pair<unsigned, intptr_t>> queue;
    bool quit = false;
    std::condition_variable wake;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, unsigned> ids;
    std::map<std::string, std::shared_ptr<Window>> windows;
    std::map<std::string, bool> quitEarly;
};

// Never destroyed: windows made before it may still quit at exit.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Ids in the range Windows gives registered messages.
constexpr unsigned kFirstId = 0xC000;

}  // namespace

unsigned registerWindowMessage(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.ids.find(name);
    if (it != r.ids.end()) return it->second;
    const unsigned id = kFirstId + unsigned(r.ids.size());
    r.ids.emplace(name, id);
    return id;
}

bool createWindow(const std::string& className, WindowProc proc) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.windows.count(className)) return false;
    auto window = std::make_shared<Window>();
    window->proc = std::move(proc);
    if (r.quitEarly[className]) window->quit = true;
    r.quitEarly.erase(className);
    r.windows.emplace(className, std::move(window));
    return true;
}

void runMessageLoop(const std::string& className) {
    Registry& r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    auto it = r.windows.find(className);
    if (it == r.windows.end()) return;
    std::shared_ptr<Window> window = it->second;
    for (;;) {
        window->wake.wait(lock, [&] { return window->quit || !window->queue.empty(); });
        if (window->quit) break;
        const auto message = window->queue.front();
        window->queue.pop_front();
        lock.unlock();
        window->proc(message.first, message.second);
        lock.lock();
    }
    r.windows.erase(className);
}

void quit(const std::string& className) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(className);
    if (it == r.windows.end()) {
        r.quitEarly[className] = true;
        return;
    }
    it->second->quit = true;
    it->second->wake.notify_all();
}

bool postMessage(const std::string& className, unsigned message, intptr_t lParam) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(className);
    if (it == r.windows.end() || it->second->quit) return false;
    it->second->queue.emplace_back(message, lParam);
    it->second->wake.notify_all();
    return true;
}

}  // namespace WinMsg
