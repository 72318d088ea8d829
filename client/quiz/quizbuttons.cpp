/*
 * Builds flat push buttons owned by the parent widget passed in, and picks a question's type text
 * from the number of marked options. Each button gets its object name, by which style sheets and
 * child lookups can find it, and takes no focus, so a click leaves the keyboard focus where it
 * was.
 */
#include "quizbuttons.h"

#include "shellutils.h"
#include "voclientglobal.h"

#include <QPushButton>

namespace QuizButtons {

QPushButton* option(const QString& objectName, int index, QWidget* parent) {
    auto* button = new QPushButton(optionLetter(index), parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* glyph(const QString& objectName, QChar glyph, int pixelSize, QWidget* parent) {
    auto* button = new QPushButton(QString(glyph), parent);
    button->setObjectName(objectName);
    // Loaded before the font is asked for, so that the glyph is drawn from the icon font.
    VoClientGlobal::loadIconFont();
    button->setFont(VoClientGlobal::iconFont(pixelSize));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString questionType(const QStringList& normOptions) {
    // An empty list, with nothing marked yet, also gives the single-choice type.
    return normOptions.size() < 2 ? QStringLiteral("SINGLE_CHOICE_QUESTION")
                                  : QStringLiteral("MULTIPLE_CHOICE_QUESTION");
}

QPushButton* flat(const QString& objectName, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace QuizButtons
