#pragma once

#include "ktvowebview_global.h"

#include <QString>

class QObject;

// Options of one web view, passed by value to its constructor. The member
// order is part of the library's interface.
struct KTVOWEBVIEW_EXPORT CKtVoWebViewConfig {
    CKtVoWebViewConfig();
    CKtVoWebViewConfig(const CKtVoWebViewConfig& other);
    CKtVoWebViewConfig(CKtVoWebViewConfig&& other) noexcept;
    ~CKtVoWebViewConfig();
    CKtVoWebViewConfig& operator=(const CKtVoWebViewConfig& other);
    CKtVoWebViewConfig& operator=(CKtVoWebViewConfig&& other) noexcept;

    bool showLogo = false;
    // After a successful load the cover stays until the view has been shown once.
    bool holdCoverUntilShown = false;
    // Non-zero: compact panels, no close button, no dragging. 0: large panels,
    // a close button and a drag strip along the top.
    int embedded = 1;
    int reservedInterval = 6000;  // not read by the library
    QString coverColor = QStringLiteral("rgba(255,255,255,1)");
    QString refreshIconColor = QStringLiteral("rgba(0,0,0,0.5)");
    QString hintTextColor = QStringLiteral("rgba(0,0,0,0.5)");
    // Handed to the browser as a weak reference; the first non-null one of
    // the process is used by every view while it lives.
    QObject* browserObject = nullptr;
    bool browserFlag1 = true;
    bool browserFlag2 = false;
};
