#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

// The buttons the question editors and the setting window share, and the
// typing rule of a question by its marked options.
namespace QuizButtons {

// A checkable option named `objectName` showing the letter of `index`
// ("A" for 0), unmarked, flat, pointing-hand, no focus.
QPushButton* option(const QString& objectName, int index, QWidget* parent);

// A flat glyph button of the icon font at `pixelSize`, pointing-hand, no focus.
QPushButton* glyph(const QString& objectName, QChar glyph, int pixelSize, QWidget* parent);

// "SINGLE_CHOICE_QUESTION" for fewer than two marked options, else
// "MULTIPLE_CHOICE_QUESTION".
QString questionType(const QStringList& normOptions);

// A flat text button named `objectName`, pointing-hand, no focus.
QPushButton* flat(const QString& objectName, const QString& text, QWidget* parent);

}  // namespace QuizButtons
