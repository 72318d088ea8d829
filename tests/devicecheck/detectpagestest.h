#pragma once

// What the suites of the device detect dialog's pages share: the pages over
// the media bridge with an engine on the RTC stand-in's synthetic devices,
// the loopback service for the network probes, their insides, and a record
// of the pages' signals in arrival order.
#include "devicechecktest.h"

#include "commoncombobox.h"
#include "commonlabel.h"
#include "commonslider.h"
#include "commontip.h"
#include "cprobeseries.h"
#include "cimagewidget.h"
#include "drawingboardwidget.h"
#include "formcameradetect.h"
#include "formdevicedetect.h"
#include "formmicrophonedetect.h"
#include "formnetworkdetect.h"
#include "formspeakerdetect.h"
#include "formtabletdetect.h"
#include "loadinglabel.h"
#include "speakerslider.h"
#include "toastwidget.h"
#include "volumewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

struct DetectPagesTestAccess {
    using M = FormMicrophoneDetect;
    using N = FormNetworkDetect;
    using S = FormSpeakerDetect;
    static CLoadingLabel* loading(const M& p) { return p.m_loadingLabel; }
    static CCommonLabel* link(const M& p) { return p.m_tipLabel; }
    static QLabel* title(const M& p) { return p.m_titleLabel; }
    static CCommonComboBox* combo(const M& p) { return p.m_deviceCombo; }
    static CVolumeWidget* bars(const M& p) { return p.m_volumeWidget; }
    static bool detecting(const M& p) { return p.m_detecting; }
    static QTimer* timeoutTimer(const M& p) { return p.m_timeoutTimer; }
    static void timeOut(M& p) { p.onDetectTimeout(); }

    static CLoadingLabel* loading(const N& p) { return p.m_loadingLabel; }
    static CCommonLabel* link(const N& p) { return p.m_tipLabel; }
    static QLabel* title(const N& p) { return p.m_titleLabel; }
    static QLabel* delay(const N& p) { return p.m_delayLabel; }
    static QLabel* loss(const N& p) { return p.m_lossLabel; }
    static int probeCount(const N& p) { return p.m_probeCount; }
    static CProbeSeries* series(const N& p) { return p.m_probeSeries; }

    static CCommonComboBox* combo(const S& p) { return p.m_deviceCombo; }

    using C = FormCameraDetect;
    static CCommonComboBox* combo(const C& p) { return p.m_deviceCombo; }
    static CImageWidget* capture(const C& p) { return p.m_captureWidget; }
    static QWidget* videoWindow(const C& p) { return p.m_videoWindow; }
    static QTimer* switchTimer(const C& p) { return p.m_switchTimer; }
    static QString pendingCamera(const C& p) { return p.m_pendingCameraId; }
    static void switchNow(C& p) { p.onSwitchTimeout(); }

    using T = FormTabletDetect;
    static QPushButton* button(const T& p) { return p.m_tabletButton; }
    static CDrawingBoardWidget* board(const T& p) { return p.m_drawingBoard; }

    using D = FormDeviceDetect;
    static FormNetworkDetect* network(const D& d) { return d.m_networkDetect; }
    static FormMicrophoneDetect* microphone(const D& d) { return d.m_microphoneDetect; }
    static FormSpeakerDetect* speaker(const D& d) { return d.m_speakerDetect; }
    static FormCameraDetect* camera(const D& d) { return d.m_cameraDetect; }
    static FormTabletDetect* tablet(const D& d) { return d.m_tabletDetect; }
    static CToastWidget* toast(const D& d) { return d.m_toastWidget; }
    static quint32 flags(const D& d) { return d.m_detectFlags; }
    static QPushButton* closeButton(const D& d) { return d.m_closeButton; }
    static QPushButton* redetectButton(const D& d) { return d.m_redetectButton; }
    static QPushButton* detectedButton(const D& d) { return d.m_detectedButton; }
};

namespace DeviceCheckTest {

using PageAccess = DetectPagesTestAccess;

// What a loading label shows: "loading", "ok", "error" or "none".
QString shownState(const CLoadingLabel* label);
// How many of the bars are lit.
int litBars(const CVolumeWidget* bars);

// The pages' signals as texts, in arrival order: "result(0x10)",
// "toast(2,true)", "device(2,mic-b)", "state(1)", "stop".
class PageSignals : public QObject {
public:
    explicit PageSignals(FormMicrophoneDetect* page);
    explicit PageSignals(FormNetworkDetect* page);
    explicit PageSignals(FormSpeakerDetect* page);
    explicit PageSignals(FormCameraDetect* page);
    explicit PageSignals(FormDeviceDetect* dialog);
    QStringList texts;
    QStringList only(const QString& prefix) const;
};

class PagesFixture : public DeviceCheckFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The microphone's test as a microphone that never answers: the
    // stand-in's recording test reports no own level.
    static void silenceMicrophone(bool silent);
    // The bridge's device map of that kind, as the dialog hands it on.
    static QMap<QString, QString> devicesOf(KtGlobal::MediaType type);
    int probeRequests();
};

}  // namespace DeviceCheckTest
