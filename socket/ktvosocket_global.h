#pragma once

#include <QtCore/qglobal.h>

#if defined(KTVOSOCKET_LIBRARY)
#define KTVOSOCKET_EXPORT Q_DECL_EXPORT
#else
#define KTVOSOCKET_EXPORT Q_DECL_IMPORT
#endif

// Classes and functions inside the library that its own tests reach; not part
// of the interface the client uses.
#define KTVOSOCKET_INTERNAL_EXPORT KTVOSOCKET_EXPORT
