#pragma once

#include <QString>

// Not a public header: what the files of VoClientGlobal share.
namespace VoClientGlobal {
namespace Internal {

// The program folder, through the core's data path ("<program>/Resources"
// followed by "./..").
QString programFolder();

// A login page's user text without its top-level "password" member; "" when
// the text is no JSON object.
QString userInfoWithoutPassword(const QString& userInfo);

}  // namespace Internal
}  // namespace VoClientGlobal
