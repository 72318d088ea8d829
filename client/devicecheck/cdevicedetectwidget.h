#pragma once

#include "cproclassdetection.h"
#include "records/ktglobal.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class CCommonComboBox;
class CDeviceDetectButtonGroup;
class CDrawingBoardWidget;
class CSpeakerSlider;
class QCloseEvent;
class QLabel;
class QMovie;
class QPushButton;
class QStackedWidget;
class QTimer;

// The pre-class device check window: the six checks on the left, one check
// at a time on the right, driven by the detection engine. Automatic (before a
// lesson: the checks run one after another over the echo test and end on the
// summary) or manual (the user picks checks; each ends on its own result
// page). Built on a dimming mask over its parent. It never deletes itself:
// it emits sigCloseDeviceDetect and its owner deletes it. Main thread only.
class CDeviceDetectWidget : public QWidget {
    Q_OBJECT

public:
    CDeviceDetectWidget(bool bAutoDetect, bool bZuvevozg, QWidget* parent = nullptr);
    ~CDeviceDetectWidget() override;

signals:
    // The check is over; the media engine is already restored.
    void sigCloseDeviceDetect();

public slots:
    void onDeviceBtClicked(DetectionType dType);
    void onDetectionInitFinished();
    void onDetectionFinished(DetectionType dType, DetectionResult dResult);
    void onMicVolume(int volume);
    void onCamareImage(const QImage& image);
    void onBtSelectWellClicked();
    void onBtSelectProblemClicked();
    void onBtItemDetectAgainClicked();
    void onBtItemDetectSolutionClicked();
    // The summary's.
    void onAllResultWidgetBtSolutionClicked();
    void onEnterTimeout();
    void onAllResultBtFixedClicked();
    void onAllResultBtAgainClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeDetect();
    QString solutionText(DetectionType dType) const;
    void showSolutionTip(const QString& text, QWidget* anchor);
    // Selecting a check from the point where the one shown so far is left.
    void selectCheck(DetectionType dType);
    void judge(DetectionResult dResult);
    void showItemResult(DetectionType dType, DetectionResult dResult);
    void initDetectingPage();
    void initMicPage();
    void initSpeakerPage();
    void initCameraPage();
    void initTabletPage();
    void initItemResultPage();
    CCommonComboBox* makeDeviceCombo(QWidget* page, KtGlobal::MediaType type, const QRect& place);
    void fillDevices(CCommonComboBox* combo, KtGlobal::MediaType type);
    void updateMicDevices();
    void updateSpeakerDevices();
    void updateCameraDevices();
    // The summary.
    void showAllResult();
    static QString resultItemText(DetectionType dType, DetectionResult dResult);
    void writeLastCheckTime();
    void resetChecks(const QList<DetectionType>& checks);
    void leaveSummary();

    friend struct DeviceDetectWidgetTestAccess;

    bool m_bAutoDetect;
    bool m_bZuvevozg;
    CProClassDetection* m_detection = nullptr;
    DetectionType m_curType = DetectionType::HANDWRITING;
    QString m_comboStyle;
    QString m_scrollBarStyle;
    QWidget* m_mainWidget = nullptr;
    CDeviceDetectButtonGroup* m_buttonGroup = nullptr;
    QWidget* m_rightWidget = nullptr;
    QWidget* m_resultMaskWidget = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_movieLabel = nullptr;
    QMovie* m_movie = nullptr;
    QWidget* m_detectingWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subTitleLabel = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    QWidget* m_micPage = nullptr;
    QList<QLabel*> m_micVolumeBars;
    CCommonComboBox* m_micCombo = nullptr;
    CSpeakerSlider* m_micSlider = nullptr;
    QWidget* m_speakerPage = nullptr;
    CCommonComboBox* m_speakerCombo = nullptr;
    CSpeakerSlider* m_speakerSlider = nullptr;
    QWidget* m_cameraPage = nullptr;
    QLabel* m_cameraLabel = nullptr;
    CCommonComboBox* m_cameraCombo = nullptr;
    QWidget* m_tabletPage = nullptr;
    QPushButton* m_tabletButton = nullptr;
    CDrawingBoardWidget* m_drawingBoard = nullptr;
    QWidget* m_selectWidget = nullptr;
    QPushButton* m_btSelectWell = nullptr;
    QPushButton* m_btSelectProblem = nullptr;
    QWidget* m_itemResultWidget = nullptr;
    QLabel* m_itemTitleLabel = nullptr;
    QLabel* m_itemSubTitleLabel = nullptr;
    QPushButton* m_btItemSolution = nullptr;
    QWidget* m_allResultWidget = nullptr;
    QPushButton* m_btEnter = nullptr;
    int m_enterCountdown = 5;
    QTimer* m_enterTimer = nullptr;
    QList<DetectionType> m_detectQueue;

    // closeDetect has run: the owner is told once, and nothing runs after it.
    bool m_bClosed = false;
    // Unusable camera pictures are logged once until a good one comes.
    bool m_bBadPictureLogged = false;
};
