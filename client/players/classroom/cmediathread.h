#pragma once

#include <QThread>

// The thread of one player window's back end. It lives on the GUI thread; the
// back end's destruction ends it.
class CMediaThread : public QThread {
    Q_OBJECT

public:
    explicit CMediaThread(QObject* parent = nullptr);
    ~CMediaThread() override;

public slots:
    void onThreadQuit();
};
