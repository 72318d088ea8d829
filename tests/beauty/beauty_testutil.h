#pragma once

// Shared set-up of the beauty page tests. The library keeps one parameters
// record per process, built from the asset folders of the current directory
// on first use: the environment writes those folders once, and every case
// starts from a copy of the record as it was then.

#include "faceunityparams.h"
#include "trackevent.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

class QLayout;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace BeautyTest {

// Nine stickers "s1".."s9" (s1, s2 with a GIF) and six backgrounds "bg1"..
// "bg5" plus "bgbroken", whose picture is not an image.
FaceUnity::FaceUnityParams* record();
QString assetDir();

// One tracking event as "id" or "id type=name".
QStringList takeEvents();

// How often the bridge created the beauty engine since the case began.
int engineCreations();

class BeautyCase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Keeps only these backgrounds (or stickers) in the record.
    static void keepBackgrounds(const QStringList& names);
    static void keepStickers(const QStringList& names);
    static void flush();
};

// The widget's rows: the number of widgets of each horizontal layout of `layout`.
QList<int> rowSizes(const QLayout* layout);

}  // namespace BeautyTest
