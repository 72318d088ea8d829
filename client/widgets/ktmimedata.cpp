/*
 * Gives the format name its definition; construction stores no data under it.
 */
#include "ktmimedata.h"

const char* const KtMimeData::kFormat = "StudentHeadDrag";

KtMimeData::KtMimeData() = default;

KtMimeData::~KtMimeData() = default;
