#pragma once

// The layout suites' rows: two screen sizes by the five faces of the
// classroom (teacher big and small, tutor, student, AI student).
#include "classroomtest.h"

#include "session/ktvocore.h"

#include <QRect>
#include <QString>

#include <vector>

namespace ClassroomTest {

struct LayoutRow {
    std::string name;
    QRect screen;  // the available area the metrics come from
    int screenHeight;
    Role role;
    Lesson lesson;
};

inline std::vector<LayoutRow> layoutRows() {
    struct Screen {
        const char* name;
        QRect area;
        int height;
    } screens[] = {{"1366x728", QRect(0, 0, 1366, 728), 768},
                   {"1920x1041", QRect(0, 0, 1920, 1040), 1080}};
    struct Face {
        const char* name;
        Role role;
        Lesson lesson;
    } faces[] = {{"teacher_big", Role::Teacher, Lesson::Big},
                 {"teacher_small", Role::Teacher, Lesson::Small},
                 {"tutor", Role::Tutor, Lesson::Small},
                 {"student", Role::Student, Lesson::Small},
                 {"ai_student", Role::Student, Lesson::Ai}};
    std::vector<LayoutRow> rows;
    for (const Screen& s : screens)
        for (const Face& f : faces)
            rows.push_back({std::string(s.name) + "_" + f.name, s.area, s.height, f.role, f.lesson});
    return rows;
}

// Keeps the metrics and the theme of one case from the next.
class LayoutFixture : public ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        m_savedUi = CKtVoCore::instance()->m_uiMessage;
        m_savedTheme = CKtVoCore::instance()->m_appConfig.appTheme;
        m_savedWindowed = CKtVoCore::instance()->m_appConfig.windowed;
    }
    void TearDown() override {
        ClassroomFixture::TearDown();
        beforeWindow = nullptr;
        CKtVoCore::instance()->m_uiMessage = m_savedUi;
        CKtVoCore::instance()->m_appConfig.appTheme = m_savedTheme;
        CKtVoCore::instance()->m_appConfig.windowed = m_savedWindowed;
    }
    CAulinMainWindow* makeLayoutWindow(const LayoutRow& row) {
        beforeWindow = [row] {
            CKtVoCore::instance()->initUIMess(row.screen, row.screenHeight, 1.0);
        };
        CAulinMainWindow* w = makeWindow(row.role, row.lesson);
        beforeWindow = nullptr;
        return w;
    }

    UIMessage m_savedUi;
    AppTheme m_savedTheme;
    bool m_savedWindowed = true;
};

}  // namespace ClassroomTest
