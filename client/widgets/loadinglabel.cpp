/*
 * Switches a label between a small animation, a tick, a cross and nothing. onUpdateState() makes
 * the movie at the first loading state, keeps it for later ones and changes the style sheet along
 * with it.
 */
#include "loadinglabel.h"

#include <QMovie>

CLoadingLabel::CLoadingLabel(QWidget* parent) : CSmoothImageLabel(parent) {
    setScaledContents(true);
    // Each later setStyleSheet() call replaces this sheet as a whole, so the white background
    // lasts until the first listed state arrives.
    setStyleSheet(QStringLiteral("CLoadingLabel{background:rgba(255,255,255,1);border:none;}"));
}

CLoadingLabel::~CLoadingLabel() = default;

void CLoadingLabel::setMovieFile(const QString& file) {
    if (!file.isEmpty()) m_movieFile = file;
}

void CLoadingLabel::onUpdateState(const LoadingState& state) {
    if (state == LoadingState::Loading) {
        if (!m_movie) {
            // The file is read here once: a later setMovieFile() changes movieFile() but not this
            // movie. The empty format lets QMovie detect it from the data.
            m_movie = new QMovie(m_movieFile, QByteArray(), this);
            m_movie->setScaledSize(QSize(16, 16));
        }
        if (m_movie->state() == QMovie::Running) m_movie->stop();
        setMovie(m_movie);
        m_movie->start();
        setStyleSheet(QStringLiteral("border-image:none"));
        return;
    }
    // The movie is still null when a result comes before any loading state.
    if (m_movie && m_movie->state() == QMovie::Running) m_movie->stop();
    switch (state) {
    case LoadingState::Succeeded:
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("border-image:url(\":/res/images/device_detect/ok.png\")"));
        break;
    case LoadingState::Failed:
        setMovie(nullptr);
        setStyleSheet(
            QStringLiteral("border-image:url(\":/res/images/device_detect/error.png\")"));
        break;
    case LoadingState::Hidden:
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("border-image:none"));
        break;
    default:
        break;
    }
}
