/*
 * Keeps the course and URL of a replay, logs its construction and release, and counts
 * constructions process-wide.
 */
#include "creplaywidget.h"

#include "standincalls.h"

#include <atomic>

namespace {
std::atomic<int> g_constructed{0};
}

CReplayWidget::CReplayWidget(int width, int height, CourseInfo course, QString url, QWidget* parent)
    : QWidget(parent), m_course(std::move(course)), m_url(std::move(url)) {
    // Destruction does not lower the count.
    ++g_constructed;
    resize(width, height);
    // Logs the member because url was moved from above.
    StandinCalls::stub("CReplayWidget", "CReplayWidget", QSize(width, height), m_url);
}

CReplayWidget::~CReplayWidget() = default;

void CReplayWidget::releaseWebView() {
    StandinCalls::stub("CReplayWidget", "releaseWebView");
}

int CReplayWidget::constructed() {
    return g_constructed.load();
}
