/*
 * Builds a table of lambdas that create the task windows and act on them, and hands it to
 * CStudyRoomManager. The lambdas take plain QWidget pointers and find the concrete type again by
 * dynamic_cast, so a widget of another type is left alone.
 */
#include "studytaskwindows.h"

#include "cstudyroommanager.h"
#include "limitmoveposwidget.h"
#include "microlecturesetting.h"
#include "studysettingmenu.h"
#include "studytasksetting.h"
#include "toolcontrolwidget.h"

#include <utility>

namespace {

template <typename T>
using TaskWindow = CToolControlWidget<CLimitMovePosWidget<T>>;

// The result tells whether the window was a TaskWindow of T, so setDragLimit tries the second type
// just when the first did not match.
template <typename T>
bool setDragLimitOf(QWidget* window, const QRect& limit) {
    auto* w = dynamic_cast<TaskWindow<T>*>(window);
    if (w) w->setLimitRect(limit, false);
    return w;
}

}  // namespace

namespace StudyTaskWindows {

void install() {
    CStudyRoomManager::TaskWindowMakers makers;
    makers.studyTaskSetting = [](QWidget* parent) { return new TaskWindow<CStudyTaskSetting>(parent); };
    makers.studySettingMenu = [](QWidget* parent) { return new CStudySettingMenu(parent); };
    makers.microLectureSetting = [](QWidget* parent) { return new TaskWindow<CMicroLectureSetting>(parent); };
    makers.setDragLimit = [](QWidget* window, const QRect& limit) {
        if (!setDragLimitOf<CStudyTaskSetting>(window, limit)) setDragLimitOf<CMicroLectureSetting>(window, limit);
    };
    makers.microLectureShown = [](QWidget* window) {
        if (auto* setting = dynamic_cast<CMicroLectureSetting*>(window)) setting->requestMicroLectureList();
    };
    CStudyRoomManager::setTaskWindowMakers(std::move(makers));
}

}  // namespace StudyTaskWindows
