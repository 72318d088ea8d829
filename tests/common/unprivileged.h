#pragma once

#include <QString>

namespace KtVoTest {

enum class Unprivileged {
    RunHere,     // not root, or already the unprivileged child: run the test's body
    Done,        // the body ran in an unprivileged child, whose result is reported
    Unavailable  // root, but no unprivileged uid can run this binary (see `why`)
};

// For tests of permission bits, which stop nothing for root: as root, runs the
// current test again as a child under an unprivileged uid (setpriv), in this
// test's folders, which it hands to that uid.
Unprivileged runUnprivileged(QString* why);

}  // namespace KtVoTest
