#pragma once

#include "records/courseinfo.h"

#include <QString>
#include <QWidget>

// Stand-in of the top-level lesson replay window until the media players
// area replaces it: keeps what it was opened with and logs its construction
// and release.
class CReplayWidget : public QWidget {
    Q_OBJECT

public:
    CReplayWidget(int width, int height, CourseInfo course, QString url, QWidget* parent = nullptr);
    ~CReplayWidget() override;

    void releaseWebView();

    QString url() const { return m_url; }
    const CourseInfo& course() const { return m_course; }
    // Replays opened in this process (a test counts windows with it).
    static int constructed();

signals:
    void sigCloseReplayWidget();

private:
    CourseInfo m_course;
    QString m_url;
};
