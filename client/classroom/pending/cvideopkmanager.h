#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CVideoPKManager::<name>".
class CVideoPKManager {
public:
    static CVideoPKManager* instance();
    void resetPK();
};
