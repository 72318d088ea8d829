#pragma once

#include "net/request.h"
#include "net/response.h"
#include "records/courseinfo.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <array>

class CPUInfo;
class CProbeSeries;
class MemoryInfo;
class QTimer;

// The checks of the pre-class device check; the values index the results.
enum class DetectionType : int {
    PERFORMANCE = 0,
    MIC = 1,
    LOUDSPEAKER = 2,
    CAMERA = 3,
    HANDWRITING = 4,
    NETWORK = 5,
};

enum class DetectionResult : int {
    DEFAULT = 0,
    DETECTING = 1,
    WELL = 2,
    PROBLEM = 3,
    CPU_HIGH = 4,
    RAM_LOW = 5,
    PROBLEM_CPU_RAM = 6,
    NO_NETWORK = 7,
    BAD_NETWORK = 8,
};

Q_DECLARE_METATYPE(DetectionType)
Q_DECLARE_METATYPE(DetectionResult)

// Registers "DetectionType" and "DetectionResult" for queued connections;
// calling it again is harmless.
void registerDetectionMetaTypes();

// The engine of the pre-class device check: runs one check at a time on the
// window's request, decides the performance and network checks itself, keeps
// every check's result and feeds the window the microphone volume and camera
// pictures. Either over a temporary echo-test channel (credentials from the
// service) or over the media bridge's stand-alone device tests, the system
// samplers and HTTP probes. Lives on the main thread; the bridge's signals
// reach it queued.
class CProClassDetection : public QObject {
    Q_OBJECT

public:
    CProClassDetection(bool bEchoTest, bool bZuvevozg, QObject* parent = nullptr);
    ~CProClassDetection() override;

    void startDetection(DetectionType dType);
    void stopDetection(DetectionType dType);
    void setDetectionResult(DetectionType dType, DetectionResult dResult);
    DetectionResult getDetectionResult(DetectionType dType) const;
    // Adds the completion event's parameters of the engine.
    void fillReportParams(QMap<QString, QString>& params) const;

    static QString resultName(DetectionResult dResult);

signals:
    void sigInitFinished();
    void sigDetectionFinished(DetectionType dType, DetectionResult dResult);
    void sigMicVolume(int volume);
    void sigCamareImage(const QImage& image);

public slots:
    void onGetAgoraPreClassDetectionAppidFinished();
    void onRequestTimeout();
    void onAudioVolumeIndication(quint32 userId, int volume, bool bSelf);
    void onLastmileDelay(int lastmileDelay);
    void onUpdateCPUInfo(QString value);
    void onUpdateMemInfo(QString value);
    void onCPUTotalUsage(double usage);
    void onNetworkDetect(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onDetectionCPUTimeout();
    void onDetectionNetworkTimeout();
    void onAgoraImageRender(uint uid, QImage image);

private:
    void loadThresholds();
    void initDetection();
    void quitDetection();
    void startProbeSeries();
    void endProbeSeries();
    void sendProbe();
    void deleteSamplers();
    DetectionResult& result(DetectionType dType) { return m_results[static_cast<int>(dType)]; }

    friend struct ProClassDetectionTestAccess;

    bool m_bZuvevozg;
    bool m_bInited = false;
    bool m_bEchoTest;
    QTimer* m_requestTimer = nullptr;
    QTimer* m_cpuTimer = nullptr;
    QTimer* m_networkTimer = nullptr;
    RtcRoomInfo m_echoRoom;
    std::array<DetectionResult, 6> m_results;
    int m_freeRam = 2000;
    int m_maxMicVolume = 100;
    int m_networkDelay = 0;
    double m_maxCpuRatio = 0.0;
    CPUInfo* m_cpuInfo = nullptr;
    MemoryInfo* m_memoryInfo = nullptr;
    int m_probeCount = 0;
    QList<int> m_probeDelays;
    int m_maxLastmileDelay = 0;
    int m_cpuLimit = 0;
    int m_ramLimit = 0;
    int m_delayLimit = 0;

    // The fixed variant's probes of the running series; null between series.
    CProbeSeries* m_probeSeries = nullptr;
    // The echo variant's test sound is mixed into the channel until stopped.
    bool m_bMixingTestSound = false;
};
