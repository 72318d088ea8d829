/*
 * Plays an animation for the loading state and shows one of two caller-given pictures for a
 * result. The movie lives as long as the label; onUpdateState() attaches or detaches it and draws
 * the picture through the style sheet.
 */
#include "loadingexlabel.h"

#include <QMovie>

CLoadingExLabel::CLoadingExLabel(QWidget* parent) : CSmoothImageLabel(parent) {
    m_movie = new QMovie(this);
    setMovie(m_movie);
}

CLoadingExLabel::~CLoadingExLabel() = default;

void CLoadingExLabel::setMovieFile(const QString& file) { m_movie->setFileName(file); }

void CLoadingExLabel::setResultImages(const QString& successImage,
                                      const QString& failureImage) {
    m_successImage = successImage;
    m_failureImage = failureImage;
}

void CLoadingExLabel::onUpdateState(const LoadingState& state) {
    // start() does nothing on a running movie, so a repeated Loading needs this stop to begin
    // again at the first frame.
    if (m_movie->state() == QMovie::Running) m_movie->stop();
    if (state == LoadingState::Loading) {
        setMovie(m_movie);
        m_movie->start();
        setStyleSheet(QStringLiteral("border-image:none"));
        return;
    }
    const QString* image = state == LoadingState::Succeeded ? &m_successImage
                           : state == LoadingState::Failed  ? &m_failureImage
                                                            : nullptr;
    if (!image) return;
    // Detaching clears the last frame from the label, which still owns the movie and attaches it
    // again at the next Loading.
    setMovie(nullptr);
    setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(*image));
}
