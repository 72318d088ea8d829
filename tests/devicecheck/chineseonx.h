#pragma once

// A device-check suite's fixture on the shared X display, in the client's
// Chinese: the compiled-in resources and translation. It sets up nothing
// in a run that is not the one on the X display.
#include "agoratest.h"
#include "clientresources.h"
#include "ktvotest.h"

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QTranslator>
#include <QWidget>

namespace DeviceCheckTest {

template <class Fixture>
class ChineseOnX : public Fixture {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        Fixture::SetUp();
        KtVoClientResources::init();
        ASSERT_TRUE(m_chinese.load(QStringLiteral(":/res/language/zh.qm")));
        QApplication::installTranslator(&m_chinese);
    }
    void TearDown() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        QApplication::removeTranslator(&m_chinese);
        Fixture::TearDown();
    }
    static QImage shot(QWidget* page) {
        AgoraTest::drainEvents();
        QTest::qWait(80);
        return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRect areaOf(QWidget* page, QWidget* w) {
        return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
    }

private:
    QTranslator m_chinese;
};


}  // namespace DeviceCheckTest
