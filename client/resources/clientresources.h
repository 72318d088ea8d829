#pragma once

// The client program's compiled-in resources (":res/font/iconfont.ttf",
// ":/res/language/zh.qm", the pictures under ":/res/images/").
namespace KtVoClientResources {

// Registers the resources; harmless when called again. A static library's
// resources stay unregistered until someone asks for them.
void init();

}  // namespace KtVoClientResources
