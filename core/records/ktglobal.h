#pragma once

#include <QtCore/qmetatype.h>

// Enumerations that cross library boundaries. The numbers travel in queued
// signals and are compared with literals elsewhere, so they never change.
namespace KtGlobal {

enum class MediaType : int {
    VIDEO = 1,
    MIC = 2,
    MIC_V2 = 3,  // microphone through the versioned microphone events
    SPEAKER = 4,
    AUDIO_MIXING = 6,
};

enum class NetworkState : int {
    UNKNOWN = 0,
    VERY_BAD = 1,
    BAD = 2,
    GOOD = 3,
};

enum class SubscribeType : int {
    VIDEO = 1,
    AUDIO = 2,
    USER_LIST = 3,
    LECTURER = 4,
};

enum class MediaAction : int {
    MIXING_START = 0,
    MIXING_PAUSE = 1,
    MIXING_RESUME = 2,
    MIXING_STOP = 3,
    MIXING_SEEK = 4,
    MIXING_VOLUME = 5,
    SET_MIC_DEVICE = 6,
    SET_SPEAKER_DEVICE = 7,
    SET_CAMERA_DEVICE = 8,
    START_SPEAKER_TEST = 9,
    STOP_SPEAKER_TEST = 10,
    START_MIC_TEST = 11,
    STOP_MIC_TEST = 12,
    LOCAL_VIDEO_ON_SET_FLAG = 13,
    LOCAL_VIDEO_ON_CLEAR_FLAG = 14,
    PLAY_EFFECT = 19,
};

enum class OperationControlType : int {
    RT_VOICE = 0,
    STUDENT_LIST = 1,
    STUDENT_GROUP = 2,
    USER_ITEM = 3,
    NON_TUTOR = 4,
};

enum class ThemeColor : int {
    BLACK = 0,
    PINK = 1,
    BLUE = 2,
    PURPLE = 3,
    GROUP = 4,
    SKIN = 5,
};

}  // namespace KtGlobal

// These three are arguments of queued signals between threads.
Q_DECLARE_METATYPE(KtGlobal::MediaType)
Q_DECLARE_METATYPE(KtGlobal::NetworkState)
Q_DECLARE_METATYPE(KtGlobal::SubscribeType)
