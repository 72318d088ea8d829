#include "signalrecorder.h"

#include "core/csocketcontrol.h"
#include "sessionpump.h"

#include <gtest/gtest.h>

struct SignalRecorder::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    QStringList problems;
    bool closed = false;

    void add(SignalChannel channel, SignalEventType code, const QString& text, int value,
             void* payload) {
        const SignalEventInfo* row = signalEventInfo(code);
        QString problem;
        if (!row)
            problem = QStringLiteral("code %1 is not in the table").arg(int(code));
        else if (row->channel != channel)
            problem = QStringLiteral("%1 came on the wrong signal").arg(row->name);
        else if (payload && row->payload == SignalPayload::None)
            problem = QStringLiteral("%1 came with a payload, it carries none").arg(row->name);
        std::lock_guard<std::mutex> lock(mutex);
        if (!problem.isEmpty()) problems.append(problem);
        if (closed) {
            // The recorder is gone: free at once.
            if (row && row->payload != SignalPayload::None) deleteSignalPayload(code, payload);
            return;
        }
        // A payload the table cannot free is kept out of the entries.
        if (payload && (!row || row->payload == SignalPayload::None)) payload = nullptr;
        entries.push_back(Entry{code, text, value, payload, channel});
    }
};

SignalRecorder::SignalRecorder() : m_state(std::make_shared<State>()) {
    CSocketControl* control = CSocketControl::instance();
    std::shared_ptr<State> state = m_state;
    m_response = QObject::connect(
        control, &CSocketControl::sigSignalResponse, control,
        [state](SignalEventType code, QString text, int value, void* payload) {
            state->add(SignalChannel::Response, code, text, value, payload);
        },
        Qt::DirectConnection);
    m_redPackets = QObject::connect(
        control, &CSocketControl::sigRedPacketsResponse, control,
        [state](SignalEventType code, QString text, int value, void* payload) {
            state->add(SignalChannel::RedPackets, code, text, value, payload);
        },
        Qt::DirectConnection);
}

SignalRecorder::~SignalRecorder() {
    QObject::disconnect(m_response);
    QObject::disconnect(m_redPackets);
    std::vector<Entry> owned;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->closed = true;
        owned.swap(m_state->entries);
    }
    for (const Entry& e : owned) deleteSignalPayload(e.code, e.payload);
}

std::vector<SignalRecorder::Entry> SignalRecorder::entries() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->entries;
}

SignalRecorder::Entry SignalRecorder::entryAt(size_t index) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (index >= m_state->entries.size()) {
        ADD_FAILURE() << "no signal at index " << index;
        return Entry{SignalEventType::ACK_ERROR, QString(), 0, nullptr, SignalChannel::Response};
    }
    return m_state->entries[index];
}

bool SignalRecorder::checkKind(const Entry& e, SignalPayload kind) {
    const SignalPayload want = signalEventPayload(e.code);
    if (want != kind) {
        ADD_FAILURE() << qPrintable(signalEventName(e.code)) << " carries "
                      << signalPayloadTypeName(want) << ", not " << signalPayloadTypeName(kind);
        return false;
    }
    return true;
}

std::vector<int> SignalRecorder::codes(size_t from) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::vector<int> out;
    for (size_t i = from; i < m_state->entries.size(); ++i) out.push_back(m_state->entries[i].code);
    return out;
}

size_t SignalRecorder::size() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->entries.size();
}

size_t SignalRecorder::count(SignalEventType code, size_t from) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    size_t n = 0;
    for (size_t i = from; i < m_state->entries.size(); ++i)
        if (m_state->entries[i].code == code) ++n;
    return n;
}

int SignalRecorder::waitFor(SignalEventType code, std::chrono::milliseconds timeout,
                            size_t from) const {
    int found = -1;
    KtVoSocketTest::pumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            for (size_t i = from; i < m_state->entries.size(); ++i)
                if (m_state->entries[i].code == code) {
                    found = static_cast<int>(i);
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool SignalRecorder::waitForSize(size_t n, std::chrono::milliseconds timeout) const {
    return KtVoSocketTest::pumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            return m_state->entries.size() >= n;
        },
        timeout);
}

QStringList SignalRecorder::problems() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->problems;
}

QString SignalRecorder::describe(const std::vector<int>& codes) {
    QStringList names;
    for (int c : codes) names << signalEventName(c);
    return names.join(QStringLiteral(", "));
}
