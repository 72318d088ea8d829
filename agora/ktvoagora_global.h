#pragma once

#include <QtCore/qglobal.h>

#if defined(KTVOAGORA_LIBRARY)
#define KTVOAGORA_EXPORT Q_DECL_EXPORT
#else
#define KTVOAGORA_EXPORT Q_DECL_IMPORT
#endif

// Classes inside the library that its own tests reach; not part of the
// interface the client uses.
#define KTVOAGORA_INTERNAL_EXPORT KTVOAGORA_EXPORT
