#pragma once

#include <QtCore/qglobal.h>

#if defined(KTVOWEBVIEW_LIBRARY)
#define KTVOWEBVIEW_EXPORT Q_DECL_EXPORT
#else
#define KTVOWEBVIEW_EXPORT Q_DECL_IMPORT
#endif
