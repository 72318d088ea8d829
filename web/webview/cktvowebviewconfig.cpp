/*
 * Defines the options' special members, all defaulted, inside the library, so that users of the
 * header call these instead of generating their own.
 */
#include "cktvowebviewconfig.h"

#include <utility>

CKtVoWebViewConfig::CKtVoWebViewConfig() = default;
CKtVoWebViewConfig::CKtVoWebViewConfig(const CKtVoWebViewConfig& other) = default;
CKtVoWebViewConfig::CKtVoWebViewConfig(CKtVoWebViewConfig&& other) noexcept = default;
CKtVoWebViewConfig::~CKtVoWebViewConfig() = default;
CKtVoWebViewConfig& CKtVoWebViewConfig::operator=(const CKtVoWebViewConfig& other) = default;
CKtVoWebViewConfig& CKtVoWebViewConfig::operator=(CKtVoWebViewConfig&& other) noexcept = default;
