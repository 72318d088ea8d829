#pragma once

// Values of our engine that its published numbers do not cover: the error
// results of its calls and the states, reasons and types it reports beside the
// published ones. Our own numbering; callers compare only with these names.

namespace agora {
namespace rtc {

// Calls return 0 on success or the negated value of one of these.
enum KT_ERROR_CODE {
    KT_ERR_FAILED = 9001,            // a knob of the test control made the call fail
    KT_ERR_INVALID_ARGUMENT = 9002,  // an argument out of its range, or a bad parameter text
    KT_ERR_NOT_INITIALIZED =
        9003,                   // no initialize yet, the engine released, or no parameter interface
    KT_ERR_REFUSED = 9004,      // not allowed in the current state (already joined, test running)
    KT_ERR_NOT_FOUND = 9005,    // no device with that id, no effect with that sound id
    KT_ERR_NOT_PLAYING = 9006,  // no audio mixing is running
    KT_ERR_FILE_OPEN = 9007,  // a media file that cannot be opened or decoded, or not a local file
    KT_ERR_NO_INTERFACE = 9008,  // queryInterface with an id the engine does not offer
};

// Connection states beside CONNECTION_STATE_FAILED.
enum KT_CONNECTION_STATE {
    KT_CONNECTION_STATE_DISCONNECTED = 1,
    KT_CONNECTION_STATE_CONNECTING = 2,
    KT_CONNECTION_STATE_CONNECTED = 3,
};

// Connection change reasons beside the published join-failed and token ones.
enum KT_CONNECTION_CHANGED_REASON {
    KT_CONNECTION_CHANGED_CONNECTING = 0,
    KT_CONNECTION_CHANGED_JOIN_SUCCESS = 1,
    KT_CONNECTION_CHANGED_LEAVE_CHANNEL = 5,
};

enum KT_LOCAL_STREAM_STATE {
    KT_LOCAL_STREAM_STATE_STOPPED = 0,
};

// Error numbers of the local capture callbacks (0: none).
enum KT_LOCAL_STREAM_ERROR {
    KT_LOCAL_STREAM_ERROR_OK = 0,
    KT_LOCAL_STREAM_ERROR_NO_DEVICE = 1,      // none selected, or it is gone
    KT_LOCAL_STREAM_ERROR_NO_PERMISSION = 2,  // the system refused us the device
    KT_LOCAL_STREAM_ERROR_BUSY = 3,           // another program holds it
    KT_LOCAL_STREAM_ERROR_CAPTURE = 4,        // opened, but gave nothing usable
};

// Errors of onError for a device that could not be started; the bridge shows
// its device-fault message for them.
enum KT_DEVICE_START_ERROR {
    KT_ERR_START_RECORDING = 1008,  // the microphone
    KT_ERR_START_PLAYOUT = 1011,    // the speaker
    KT_ERR_START_CAMERA = 1601,     // the camera
};

enum KT_REMOTE_STREAM_STATE {
    KT_REMOTE_STATE_STOPPED = 0,
    KT_REMOTE_STATE_DECODING = 2,
};

enum KT_REMOTE_STREAM_REASON {
    KT_REMOTE_REASON_LOCAL_MUTED = 1,
    KT_REMOTE_REASON_LOCAL_UNMUTED = 2,
    KT_REMOTE_REASON_REMOTE_MUTED = 3,
    KT_REMOTE_REASON_REMOTE_UNMUTED = 4,
    KT_REMOTE_REASON_REMOTE_OFFLINE = 5,
    KT_REMOTE_REASON_JOINED = 6,
    KT_REMOTE_REASON_LEFT = 7,
};

enum KT_LASTMILE_PROBE_STATE {
    KT_LASTMILE_PROBE_RESULT_COMPLETE = 1,
};

// Connection types reported by onNetworkTypeChanged beside unknown (-1) and
// disconnected (0).
enum KT_NETWORK_TYPE {
    KT_NETWORK_TYPE_LAN = 1,
    KT_NETWORK_TYPE_WIFI = 2,
};

// Device type of onVideoDeviceStateChanged.
enum KT_VIDEO_DEVICE_TYPE {
    KT_VIDEO_CAPTURE_DEVICE = 3,
};

// Device states of the device-state callbacks (the system's device states).
enum KT_MEDIA_DEVICE_STATE {
    KT_MEDIA_DEVICE_STATE_ACTIVE = 1,
    KT_MEDIA_DEVICE_STATE_DISABLED = 2,
    KT_MEDIA_DEVICE_STATE_NOT_PRESENT = 4,
    KT_MEDIA_DEVICE_STATE_UNPLUGGED = 8,
};

// Error codes of onAudioMixingStateChanged.
enum KT_AUDIO_MIXING_ERROR {
    KT_AUDIO_MIXING_ERROR_OK = 0,
    KT_AUDIO_MIXING_ERROR_CAN_NOT_OPEN = 1,  // missing, undecodable or not a local file
};

// Channel profile beside live broadcasting (1).
enum KT_CHANNEL_PROFILE {
    KT_CHANNEL_PROFILE_COMMUNICATION = 0,
};

// Interface id of the parameter interface behind RtcEngineParameters.
enum KT_INTERFACE_ID {
    KT_IID_RTC_ENGINE_PARAMETER = 3,
};

}  // namespace rtc

namespace media {

// Bits of IVideoFrameObserver::getObservedFramePosition.
enum KT_VIDEO_OBSERVER_POSITION {
    KT_POSITION_POST_CAPTURER = 1 << 0,  // onCaptureVideoFrame
    KT_POSITION_PRE_RENDERER = 1 << 1,   // onRenderVideoFrame(Ex)
    KT_POSITION_PRE_ENCODER = 1 << 2,    // onPreEncodeVideoFrame
};

}  // namespace media
}  // namespace agora
