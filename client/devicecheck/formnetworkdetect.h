#pragma once

#include "loadingstate.h"
#include "net/request.h"
#include "net/response.h"
#include "toasttype.h"

#include <QList>
#include <QString>
#include <QWidget>

class CCommonLabel;
class CLoadingLabel;
class CProbeSeries;
class QLabel;
struct DetectPagesTestAccess;

// The device detect dialog's network page: eleven probes to the service
// one after another, the delay and loss figures, and a grade from the
// answers 2 to 11. Main thread only.
class FormNetworkDetect : public QWidget {
    Q_OBJECT

public:
    explicit FormNetworkDetect(QWidget* parent = nullptr);
    ~FormNetworkDetect() override;

public slots:
    // A new run; answers still out from an earlier one are dropped.
    void startDetect();
    // One probe's answer, failed or timed out ones included.
    void onNetworkDetect(const KtVoCore::Request& request, const KtVoCore::Response& response);

signals:
    void updateLoadingState(LoadingState state);
    void sigToastWidgetVisible(ToastType type, bool visible);
    void sigDetectResult(int result);

private:
    friend struct DetectPagesTestAccess;

    void setTitle(const QString& text);
    void sendProbe();
    void showFigures(double delay, int loss);
    void showFigureTexts(const QString& delay, const QString& loss);
    void showGrade(int grade);
    void endRun();

    CLoadingLabel* m_loadingLabel = nullptr;
    CCommonLabel* m_tipLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_delayLabel = nullptr;
    QLabel* m_lossLabel = nullptr;
    int m_probeCount = 0;
    QList<int> m_delays;
    // The run's receiver of answers: gone with the run, so the request layer
    // drops what is still out.
    CProbeSeries* m_probeSeries = nullptr;
};
