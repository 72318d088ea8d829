#pragma once

#include <QString>

class QSharedMemory;

// What the client and the recorder both do to open a block of their link.
// Qt keeps a block as a System V segment and a semaphore (its lock), keyed
// by files in the temporary folder, which is often shared by every account:
// a block is named per user, and one that another account made, or that
// other accounts can reach, is never used.
namespace KtVoLinkBlock {

// The Qt key of the block `name` for the effective user of this process.
QString userKey(const char* name);

enum class Opened {
    Yes,      // attached, or made, and this user's own
    Missing,  // not there, and not to be made
    Refused,  // there, but not this user's own (`why` says whose, and its mode)
    Failed    // Qt could not attach or make it (`why` holds its error)
};

// Attaches `block` (keyed with userKey) when it is there; with `createSize`
// above 0 makes it with that many bytes when it is not. Its segment and its
// lock are checked before Qt touches them and again once it holds them:
// both must have been made by the effective user and be open to that user
// alone (mode 0600). A refused block is left as it is.
Opened open(QSharedMemory& block, int createSize, QString* why);

}  // namespace KtVoLinkBlock
