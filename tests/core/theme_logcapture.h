#pragma once

#include "logcapture.h"

using ThemeLogCapture = KtVoTest::LogCapture;
