/*
 * Builds an empty panel; the parent owns and deletes it.
 */
#include "cfacebeauty.h"

CfaceBeauty::CfaceBeauty(QWidget* parent) : QWidget(parent) {}
