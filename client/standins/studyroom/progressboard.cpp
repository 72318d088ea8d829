/*
 * Adds upload rows as text and answers an upload query at once by signal, saying whether there are
 * rows. Both requests are recorded, the query before its signal goes out.
 */
#include "progressboard.h"

#include "standincalls.h"

ProgressBoard::ProgressBoard(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    resize(300, 120);
}

void ProgressBoard::addUploadItem(QString lessonId, QString type, QString lessonName) {
    m_rows.append(lessonId + "/" + type + "/" + lessonName);
    StandinCalls::record("ProgressBoard::addUploadItem " + m_rows.last());
}

void ProgressBoard::reportIsUploading(QString uuid) {
    StandinCalls::record("ProgressBoard::reportIsUploading " + uuid);
    emit sigReportIsUploading(m_lessonList, !m_rows.isEmpty(), uuid);
}
