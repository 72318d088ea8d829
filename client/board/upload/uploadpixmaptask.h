#pragma once

#include "net/request.h"
#include "net/response.h"
#include "net/task.h"

#include <QPixmap>

// Sends a picture of the classroom window to the support service when the
// work-order chat opens, inline as a base64 PNG, and records the returned
// value for the work order. Frees itself after the reply (auto-delete).
class UploadPixmapTask : public KtVoCore::Task {
    Q_OBJECT

public:
    UploadPixmapTask(const QPixmap& pixmap, QObject* parent = nullptr);
    // Hands the request hub the ticket chat's screenshot upload (a new task
    // started for each picture).
    static void install();

public slots:
    void uploadScreenShotFinished(const KtVoCore::Request& request,
                                  const KtVoCore::Response& response);

protected:
    void run() override;

private:
    QPixmap m_pixmap;
};
