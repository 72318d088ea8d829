#pragma once

#include "loadingstate.h"
#include "smoothimagelabel.h"

class QMovie;

// A loading animation while a check or download runs, then the tick or the
// cross of the device check. Main thread only.
class CLoadingLabel : public CSmoothImageLabel {
    Q_OBJECT

public:
    explicit CLoadingLabel(QWidget* parent = nullptr);
    ~CLoadingLabel() override;

    // Read when the animation is made, at the first loading state; an empty
    // file is ignored.
    void setMovieFile(const QString& file);
    QString movieFile() const { return m_movieFile; }
    // Null until the first loading state.
    QMovie* animation() const { return m_movie; }

public slots:
    void onUpdateState(const LoadingState& state);

private:
    QString m_movieFile;
    QMovie* m_movie = nullptr;
};
