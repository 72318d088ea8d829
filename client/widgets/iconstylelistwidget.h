#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QList>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <functional>

// A grid of Item widgets over a list of Info records inside a scroll area.
// Items exist only for the rows in view: they are pooled, handed whatever
// record comes into view (Item::setItemInfo) and hidden when surplus; none
// is destroyed before the list. Item needs a constructor taking the parent
// widget. No meta-object of its own: lists that want the placing step as a
// slot re-declare onVerticalScrollBarValueChanged. Main thread only.
template <typename Item, typename Info>
class CIconStyleListWidget : public QWidget {
public:
    explicit CIconStyleListWidget(QWidget* parent = nullptr) : QWidget(parent) {
        m_scrollArea = new QScrollArea(this);
        m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setAttribute(Qt::WA_TranslucentBackground);
        m_scrollArea->setWidgetResizable(true);
        m_content = new QWidget(m_scrollArea);
        m_content->setObjectName(QStringLiteral("iconListContent"));
        m_scrollArea->setWidget(m_content);
        // Borderless and see-through without a style sheet: one on the area
        // or the content would take every Item through the style-sheet style
        // and double the cost of painting a scroll step.
        m_scrollArea->viewport()->setAutoFillBackground(false);
        m_content->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_scrollArea);
        m_scrollArea->installEventFilter(this);
        if (QScrollBar* bar = m_scrollArea->verticalScrollBar()) bar->installEventFilter(this);
    }
    ~CIconStyleListWidget() override = default;

    // Layout values are stored only; the next refresh uses them.
    void setColumnCount(int columns) { m_columns = std::max(1, columns); }
    void setContentMargins(int left, int top, int right, int bottom) {
        m_margins = QMargins(left, top, right, bottom);
    }
    // Also makes one scroll step a row.
    void setItemSize(const QSize& size) {
        m_itemSize = size;
        if (QScrollBar* bar = verticalScrollBar()) bar->setSingleStep(std::max(1, size.height()));
    }
    void setRowSpacing(int spacing) { m_rowSpacing = std::max(0, spacing); }
    // The names the emotion panel uses for the same operations.
    void setColumns(int columns) { setColumnCount(columns); }
    void setItemMargins(int left, int top, int right, int bottom) {
        setContentMargins(left, top, right, bottom);
    }

    virtual void setInfoList(const QList<Info>& infos) {
        m_infos = infos;
        refreshList(0);
    }
    // Replaces the records and refreshes at that position (the Ex variant's
    // operation; the lists that keep their place use it too).
    void setInfoListAt(const QList<Info>& infos, int position) {
        m_infos = infos;
        refreshList(position);
    }
    virtual void appendInfo(const Info& info) {
        m_infos.append(info);
        refreshList(scrollPosition());
    }
    // Sizes the content to the rows, clamps the position to the bar's range,
    // sets it and places the rows in view.
    virtual void refreshList(int position) {
        if (m_refreshing) {
            m_refreshAgain = true;
            return;
        }
        m_refreshing = true;
        do {
            m_refreshAgain = false;
            m_content->setFixedHeight(contentHeight());
            // The bar's range follows the content only once the area has
            // laid it out; ask for that now rather than at the next event.
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(m_scrollArea, &layout);
            QScrollBar* bar = verticalScrollBar();
            if (!bar) {
                position = 0;
            } else {
                position = std::max(bar->minimum(), std::min(position, bar->maximum()));
                bar->setValue(position);
            }
            onVerticalScrollBarValueChanged(position);
            if (m_refreshAgain) position = scrollPosition();
        } while (m_refreshAgain);
        m_refreshing = false;
    }
    // Called once for every newly created Item.
    virtual void initItemWidget(Item*) {}
    // Places the records whose cells meet the view at that scroll position.
    virtual void onVerticalScrollBarValueChanged(int value) {
        const QSize view = m_scrollArea->viewport()->size();
        const QRect visible(0, value, view.width(), view.height());
        const int rowHeight = m_itemSize.height() + m_rowSpacing;
        // Rows above the view are skipped without looking at their cells.
        int firstRow = rowHeight > 0 ? (value - m_margins.top() - m_itemSize.height()) / rowHeight : 0;
        firstRow = std::max(0, firstRow);
        QVector<int> wanted;
        for (int i = firstRow * m_columns; i < m_infos.size(); ++i) {
            const QRect cell = itemRect(i);
            if (cell.top() > visible.bottom()) break;
            if (cell.intersects(visible)) wanted.append(i);
        }
        // An Item keeps the record it shows while that stays in view, so a
        // scroll step moves only the rows that came in.
        QVector<int> holder(wanted.size(), -1);
        QVector<bool> taken(m_items.size(), false);
        for (int k = 0; k < m_items.size(); ++k) {
            const int shown = m_shownIndex.at(k);
            if (shown < 0 || wanted.isEmpty() || shown < wanted.first() || shown > wanted.last())
                continue;
            const int slot = static_cast<int>(std::lower_bound(wanted.begin(), wanted.end(), shown) -
                                              wanted.begin());
            if (slot < wanted.size() && wanted.at(slot) == shown && holder[slot] < 0) {
                holder[slot] = k;
                taken[k] = true;
            }
        }
        int next = 0;
        for (int slot = 0; slot < wanted.size(); ++slot) {
            if (holder[slot] >= 0) continue;
            while (next < m_items.size() && taken[next]) ++next;
            if (next < m_items.size()) {
                holder[slot] = next;
                taken[next] = true;
            } else {
                m_items.append(new Item(m_content));
                m_shownIndex.append(-1);
                taken.append(true);
                holder[slot] = m_items.size() - 1;
                initItemWidget(m_items.last());
            }
        }
        for (int k = 0; k < m_items.size(); ++k) {
            if (taken[k]) continue;
            m_shownIndex[k] = -1;
            m_items.at(k)->hide();
        }
        for (int slot = 0; slot < wanted.size(); ++slot) {
            const int k = holder[slot];
            const int i = wanted.at(slot);
            Item* item = m_items.at(k);
            m_shownIndex[k] = i;
            item->setGeometry(itemRect(i));
            item->show();
            item->setItemInfo(m_infos.at(i));
        }
    }
    void placeVisibleItems(int position) { onVerticalScrollBarValueChanged(position); }

    // The cell of record `index` in content coordinates: the columns share
    // the width left over, the first columns taking a pixel more each.
    QRect itemRect(int index) const {
        const int c = m_columns;
        const int w = m_itemSize.width();
        const int h = m_itemSize.height();
        const int column = index % c;
        const int row = index / c;
        const int free = m_content->width() - (w * c + m_margins.left() + m_margins.right());
        int gap = 0;
        int remainder = 0;
        if (free > 0 && c > 1) {
            gap = free / (c - 1);
            remainder = free % (c - 1);
        }
        const int x = column * (w + gap) + std::min(column, remainder);
        const int y = row * (h + m_rowSpacing);
        return QRect(x + m_margins.left(), y + m_margins.top(), w, h);
    }
    int contentHeight() const {
        const int rows = (m_infos.size() + m_columns - 1) / m_columns;
        const int spacing = rows > 1 ? (rows - 1) * m_rowSpacing : 0;
        return std::max(0, rows * m_itemSize.height() + spacing + m_margins.top() + m_margins.bottom());
    }

    int scrollPosition() const {
        QScrollBar* bar = verticalScrollBar();
        return bar ? bar->value() : 0;
    }
    QScrollBar* verticalScrollBar() const {
        return m_scrollArea ? m_scrollArea->verticalScrollBar() : nullptr;
    }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* contentWidget() const { return m_content; }
    const QList<Info>& infoList() const { return m_infos; }
    // Every Item made so far, in the order they were made.
    const QList<Item*>& itemWidgets() const { return m_items; }
    int columnCount() const { return m_columns; }
    QSize itemSize() const { return m_itemSize; }
    QMargins contentMargins() const { return m_margins; }
    int rowSpacing() const { return m_rowSpacing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_scrollArea && type == QEvent::Resize) {
            refreshList(scrollPosition());
        } else if (watched == verticalScrollBar() &&
                   (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)) {
            refreshList(scrollPosition());
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent* event) override {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        QWidget::paintEvent(event);
    }

    QList<Info> m_infos;
    QList<Item*> m_items;
    QVector<int> m_shownIndex;  // the record each Item shows, -1 when hidden
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    int m_columns = 1;
    QSize m_itemSize{0, 0};
    QMargins m_margins;
    int m_rowSpacing = 0;

private:
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

// The list with its scroll step wired: placing follows the bar, a callback
// meets every new Item, and with one column the cell follows the content's
// width.
template <typename Item, typename Info>
class CIconStyleListWidgetEx : public CIconStyleListWidget<Item, Info> {
    using Base = CIconStyleListWidget<Item, Info>;

public:
    explicit CIconStyleListWidgetEx(QWidget* parent = nullptr) : Base(parent) {
        Base::m_content->installEventFilter(this);
        if (QScrollBar* bar = Base::verticalScrollBar())
            QObject::connect(bar, &QScrollBar::valueChanged, this,
                             [this](int value) { this->onVerticalScrollBarValueChanged(value); });
    }
    ~CIconStyleListWidgetEx() override = default;

    void setItemInitCallback(std::function<void(Item*)> callback) {
        m_initCallback = std::move(callback);
    }
    void initItemWidget(Item* item) override {
        if (m_initCallback) m_initCallback(item);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Base::m_content && event->type() == QEvent::Resize &&
            Base::m_columns == 1 && Base::m_itemSize.width() != Base::m_content->width()) {
            Base::m_itemSize.setWidth(Base::m_content->width());
            Base::refreshList(Base::scrollPosition());
        }
        return Base::eventFilter(watched, event);
    }

private:
    std::function<void(Item*)> m_initCallback;
};
