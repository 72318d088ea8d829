#pragma once

// What the suites of the pre-class device check window share: a window over
// a host as its openers make it, with the real engine over the RTC engine
// stand-in's synthetic devices and the loopback service (echo-test
// credentials answered, network probes held open), the engine's decisions
// brought about through its own inputs and slots, the user's answers as
// clicks, and a spy on the tracking events.
#include "devicechecktest.h"

#include "cdevicedetectbutton.h"
#include "cdevicedetectbuttongroup.h"
#include "cdevicedetectwidget.h"
#include "trackevent.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>

class CCommonComboBox;
class CDrawingBoardWidget;
class CSpeakerSlider;
class QLabel;
class QStackedWidget;
class QTimer;

// The window's insides that the tests look at.
struct DeviceDetectWidgetTestAccess {
    using W = CDeviceDetectWidget;
    static CProClassDetection* engine(const W& w) { return w.m_detection; }
    static DetectionType current(const W& w) { return w.m_curType; }
    static QList<DetectionType> queue(const W& w) { return w.m_detectQueue; }
    static CDeviceDetectButtonGroup* group(const W& w) { return w.m_buttonGroup; }
    static CDeviceDetectButton* button(const W& w, DetectionType t) {
        return w.m_buttonGroup->button(t);
    }
    static QLabel* title(const W& w) { return w.m_titleLabel; }
    static QLabel* subtitle(const W& w) { return w.m_subTitleLabel; }
    static QPushButton* well(const W& w) { return w.m_btSelectWell; }
    static QPushButton* problem(const W& w) { return w.m_btSelectProblem; }
    static QWidget* judgeRow(const W& w) { return w.m_selectWidget; }
    static QWidget* detecting(const W& w) { return w.m_detectingWidget; }
    static QStackedWidget* stack(const W& w) { return w.m_stackedWidget; }
    static QLabel* movieLabel(const W& w) { return w.m_movieLabel; }
    static QWidget* micPage(const W& w) { return w.m_micPage; }
    static QWidget* speakerPage(const W& w) { return w.m_speakerPage; }
    static QWidget* cameraPage(const W& w) { return w.m_cameraPage; }
    static QWidget* tabletPage(const W& w) { return w.m_tabletPage; }
    static QList<QLabel*> bars(const W& w) { return w.m_micVolumeBars; }
    static CCommonComboBox* micCombo(const W& w) { return w.m_micCombo; }
    static CCommonComboBox* speakerCombo(const W& w) { return w.m_speakerCombo; }
    static CCommonComboBox* cameraCombo(const W& w) { return w.m_cameraCombo; }
    static CSpeakerSlider* micSlider(const W& w) { return w.m_micSlider; }
    static CSpeakerSlider* speakerSlider(const W& w) { return w.m_speakerSlider; }
    static QLabel* cameraLabel(const W& w) { return w.m_cameraLabel; }
    static CDrawingBoardWidget* board(const W& w) { return w.m_drawingBoard; }
    static QWidget* itemResult(const W& w) { return w.m_itemResultWidget; }
    static QLabel* itemTitle(const W& w) { return w.m_itemTitleLabel; }
    static QLabel* itemSubtitle(const W& w) { return w.m_itemSubTitleLabel; }
    static QPushButton* itemSolution(const W& w) { return w.m_btItemSolution; }
    static QWidget* resultMask(const W& w) { return w.m_resultMaskWidget; }
    static QWidget* allResult(const W& w) { return w.m_allResultWidget; }
    static QPushButton* enter(const W& w) { return w.m_btEnter; }
    static int countdown(const W& w) { return w.m_enterCountdown; }
    static QTimer* enterTimer(const W& w) { return w.m_enterTimer; }
    static void closeDetect(W& w) { w.closeDetect(); }
    static QString solutionText(const W& w, DetectionType t) { return w.solutionText(t); }
    // One button of the column.
    static QLabel* resultLabel(const CDeviceDetectButton& b) { return b.m_resultLabel; }
    static QLabel* iconLabel(const CDeviceDetectButton& b) { return b.m_iconLabel; }
    static QLabel* textLabel(const CDeviceDetectButton& b) { return b.m_textLabel; }
    static QString resultIcon(const CDeviceDetectButton& b) { return b.m_resultIcon; }
    static CDeviceDetectButton* groupButton(const CDeviceDetectButtonGroup& g, DetectionType t) {
        return g.button(t);
    }
};

namespace DeviceCheckTest {

using WindowAccess = DeviceDetectWidgetTestAccess;

// Every check type, in order.
QList<DetectionType> allTypes();

// Takes every queued tracking event out of the store.
QList<TrackEvent> takeTrackEvents();
QStringList eventIds(const QList<TrackEvent>& events);

class WindowFixture : public DeviceCheckFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A window as the openers make it, over the host, shown. With `ready` it
    // waits until the engine is initialised and the window has heard of it.
    CDeviceDetectWidget* open(bool automatic, bool inLesson = false, bool ready = true);
    // The window gone, as its owner lets it go.
    void closeWindow();
    CProClassDetection* detection() const { return WindowAccess::engine(*window); }

    // Ends the running measured check with this result, through the
    // engine's inputs and the end of its window; the window hears of it.
    void finishMeasured(DetectionResult result);
    // The check's button on the left, clicked.
    void clickCheck(DetectionType t);
    // The user's answer on the running check's page, as a click.
    void answer(bool works);
    // Runs the automatic check to its summary: the measured checks end with
    // the given results, every judged check is answered as given.
    void runToSummary(const QMap<DetectionType, DetectionResult>& results);

    // The texts of the running check's page: title, subtitle, well, problem
    // (empty while the judge row is hidden).
    QStringList runningTexts() const;

    // The fixture's limits, which no reading breaks.
    QString safeLimits;
    std::unique_ptr<QWidget> host;
    QPointer<CDeviceDetectWidget> window;
    int closedSignals = 0;
};

}  // namespace DeviceCheckTest
