#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CDeviceDetectWidget;
class FormDeviceDetect;

// The request hub's device-check work: opens the check from the system menu
// (the classroom's or the home page's), tells the hub's listeners when it
// closes, and shows the ticket result. install() registers it with the hub
// at start-up. Main thread, lives for the process.
class CDeviceCheckOpener : public QObject {
    Q_OBJECT

public:
    static CDeviceCheckOpener* instance();
    // Hands the hub its device-check handlers.
    static void install();

    // Test seam: where the microphone in use is read (the media bridge by default).
    static void setMicDeviceSource(std::function<QString()> source);
    // Closes any open device check without signals; tests call it between cases.
    void resetForTests();

    FormDeviceDetect* formDeviceDetect() const;
    CDeviceDetectWidget* deviceDetectWidget() const;

    void openDeviceDetection(bool inClassroom);
    void showFeedbackResult(const QString& data);

private slots:
    void onDeviceDetectionClosed();

private:
    CDeviceCheckOpener() = default;
    QString currentMicDevice() const;

    // Guarded: the parent window may go first and take the check with it.
    QPointer<FormDeviceDetect> m_formDeviceDetect;
    QPointer<CDeviceDetectWidget> m_deviceDetectWidget;
    QString m_micDeviceId;
};
