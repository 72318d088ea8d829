#pragma once

#include "palettemessage.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <initializer_list>

class CPaletteColorRow;
class QLayout;

// What the board tool bar's eight option panels share, each set up by its
// row of looks: the frameless rounded panel of its size whose style selects it
// by class and object name, its place above the tool button, the colour a
// panel keeps (one handed in must be a colour), its palette message and the
// two signals the tool bar connects, and the column of title, rows of
// choices, separators, colour row and hint the panels with a colour lay out.
class CPaletteOptionPanel : public QWidget {
    Q_OBJECT

public:
    struct Looks {
        const char* className;  // "CPenPanel": the style's selector, the log's name
        const char* objectName;
        QSize size;
    };

    // With `show`, bottom-left corner on the anchor's top-left corner and
    // shown; else hidden. `owner` is unused.
    void showAt(QWidget* anchor, QWidget* owner, bool show);
    void showPanel(QWidget* anchor, QWidget* owner, bool show) { showAt(anchor, owner, show); }

    QString curColor() const { return m_curColor; }
    // A text Qt does not read as a colour is logged and changes nothing.
    void setCurColor(const QString& colour);
    CPaletteColorRow* colourRow() const { return m_colours; }

signals:
    void PaletteEventChanged(QString json, bool select);
    void ColorChanged(QString colour);

protected:
    CPaletteOptionPanel(const Looks& looks, QWidget* parent);

    // One part of the column: a widget, a row of choices, or (default)
    // nothing, each followed by the column's stretch.
    struct Part {
        Part() = default;
        Part(QWidget* w) : widget(w) {}
        Part(QLayout* l) : layout(l) {}
        template <typename W>
        Part(const QPointer<W>& w) : widget(w.data()) {}
        QWidget* widget = nullptr;
        QLayout* layout = nullptr;
    };
    // The column (12 px from the left, 6 from the top) of the parts.
    void layOut(std::initializer_list<Part> parts);
    // Emits PaletteEventChanged with the keys' text and logs it.
    void sendMessage(const QVariantMap& keys, bool select,
                     PaletteMessage::Form form = PaletteMessage::Form::Compact);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString m_curColor = QStringLiteral("#EF4C4F");
    CPaletteColorRow* m_colours = nullptr;

private:
    const char* m_className;
};
