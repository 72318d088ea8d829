#pragma once

// Not a public header: where the system's notices come from.
namespace KtVoPlatform {
namespace Power {
namespace Internal {

// Connects the system's sleep notices to deliver(); false when there is no
// source. Called once, by the first listener.
bool connectSystemNotices();

}  // namespace Internal
}  // namespace Power
}  // namespace KtVoPlatform
