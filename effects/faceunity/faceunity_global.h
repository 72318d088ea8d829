/*
 * Makes KTVOFACEUNITY_EXPORT export when KTVOFACEUNITY_LIBRARY is defined, and import otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(KTVOFACEUNITY_LIBRARY)
#define KTVOFACEUNITY_EXPORT Q_DECL_EXPORT
#else
#define KTVOFACEUNITY_EXPORT Q_DECL_IMPORT
#endif
