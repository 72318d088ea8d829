#pragma once

#include "loadingstate.h"
#include "smoothimagelabel.h"

class QMovie;

// A loading label whose animation and result pictures are chosen by the
// window that uses it. Main thread only.
class CLoadingExLabel : public CSmoothImageLabel {
    Q_OBJECT

public:
    explicit CLoadingExLabel(QWidget* parent = nullptr);
    ~CLoadingExLabel() override;

    void setMovieFile(const QString& file);
    void setResultImages(const QString& successImage, const QString& failureImage);
    QMovie* animation() const { return m_movie; }

public slots:
    void onUpdateState(const LoadingState& state);

private:
    QMovie* m_movie = nullptr;
    QString m_successImage;
    QString m_failureImage;
};
