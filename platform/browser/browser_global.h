#pragma once

#include <QtCore/qglobal.h>

#if defined(KTVOBROWSER_LIBRARY)
#define KTVOBROWSER_EXPORT Q_DECL_EXPORT
#else
#define KTVOBROWSER_EXPORT Q_DECL_IMPORT
#endif
