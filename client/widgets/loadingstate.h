#pragma once

#include <QMetaType>

// What a loading label shows. Other values only stop the animation.
enum class LoadingState : int {
    Loading = 1,    // the animation runs
    Succeeded = 2,  // the success picture
    Failed = 3,     // the failure picture
    Hidden = 4,     // nothing (CLoadingLabel only)
};

Q_DECLARE_METATYPE(LoadingState)
