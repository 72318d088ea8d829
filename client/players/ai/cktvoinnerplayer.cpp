/*
 * Gives a back end no parent widget, so its owning player deletes it.
 */
#include "cktvoinnerplayer.h"

CKtVoInnerPlayer::CKtVoInnerPlayer() : QWidget(nullptr) {}

CKtVoInnerPlayer::~CKtVoInnerPlayer() = default;
