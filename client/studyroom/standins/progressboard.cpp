#include "progressboard.h"

#include "standincalls.h"

ProgressBoard::ProgressBoard(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    resize(300, 120);
}

void ProgressBoard::addUploadItem(QString lessonId, QString type, QString lessonName) {
    m_rows.append(lessonId + "/" + type + "/" + lessonName);
    StandinCalls::stub("ProgressBoard", "addUploadItem", lessonId, type, lessonName);
}

void ProgressBoard::reportIsUploading(QString uuid) {
    StandinCalls::stub("ProgressBoard", "reportIsUploading", uuid);
    emit sigReportIsUploading(m_lessonList, !m_rows.isEmpty(), uuid);
}
