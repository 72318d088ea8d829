#pragma once

#include <QtCore/qglobal.h>

#if defined(KTVOCORE_LIBRARY)
#define KTVOCORE_EXPORT Q_DECL_EXPORT
#else
#define KTVOCORE_EXPORT Q_DECL_IMPORT
#endif
