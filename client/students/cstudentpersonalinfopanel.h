#pragma once

#include <QString>
#include <QWidget>

class CLabelHead;
class CStudentHeadWidget;
class KtUserInfo;
class QLabel;

// A student's own line at the bottom of his list: head with his portrait
// frame, name, his tutor's group, the stars he earned this lesson, a medal
// and his coin and praise counts.
class CStudentPersonalInfoPanel : public QWidget {
    Q_OBJECT

public:
    explicit CStudentPersonalInfoPanel(QWidget* parent = nullptr);
    ~CStudentPersonalInfoPanel() override;

    void setUserInfo(const KtUserInfo& user);
    // Medal and frame of the user's virtual commodities; none: unchanged.
    void updateMedal(const QString& userId);
    void setMedal(const QString& pictureUrl, const QString& name);
    void setName(const QString& name);
    void setCoinCount(int count);
    void setPraiseCount(int count);
    void hideStars();
    void showSignOnStar();
    void showPraiseStar();
    void showCoinStar();
    void updateTheme();

    CStudentHeadWidget* head() const { return m_head; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* groupLabel() const { return m_groupLabel; }
    QWidget* countBox() const { return m_countBox; }
    QLabel* coinCountLabel() const { return m_coinCount; }
    QLabel* praiseCountLabel() const { return m_praiseCount; }
    CLabelHead* medalLabel() const { return m_medal; }
    QLabel* signOnStar() const { return m_signOnStar; }
    QLabel* praiseStar() const { return m_praiseStar; }
    QLabel* coinStar() const { return m_coinStar; }
    QString medalName() const { return m_medalName; }
    // The text the pointer's tip shows over `watched` (empty: no tip).
    QString tipText(const QObject* watched) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the label's text changed.
    static bool setCount(QLabel* label, int count);
    void resizeCountBox();
    void logCoins() const;

    CStudentHeadWidget* m_head = nullptr;
    QLabel* m_line = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QWidget* m_countBox = nullptr;
    QLabel* m_coinIcon = nullptr;
    QLabel* m_coinCount = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCount = nullptr;
    CLabelHead* m_medal = nullptr;
    QLabel* m_signOnStar = nullptr;
    QLabel* m_praiseStar = nullptr;
    QLabel* m_coinStar = nullptr;
    QString m_medalName;
};
