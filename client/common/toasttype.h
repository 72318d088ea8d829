#pragma once

#include <QMetaType>

// The hint bubbles that the device-check pages ask their dialog to show or
// hide. Other values (a list box sends 0) get the dialog's "No data" tip.
enum class ToastType : int {
    NetworkTip = 1,
    MicrophoneTip = 2,
    SpeakerTip = 3,
    MicrophoneNoData = 4,
    SpeakerNoData = 5,
    CameraNoData = 6,
};

Q_DECLARE_METATYPE(ToastType)

// The bits with which the device-check pages report their verdicts to the
// dialog; the dialog keeps their union.
enum class DetectResultFlag : int {
    NetworkFine = 0x01,
    NetworkBad = 0x02,
    MicrophoneFine = 0x10,
    MicrophoneBad = 0x20,
    CameraFound = 0x40,
    CameraMissing = 0x80,
};
