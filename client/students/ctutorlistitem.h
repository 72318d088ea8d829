#pragma once

#include <QPushButton>
#include <QString>

class CElidedLabel;
class QLabel;
struct LecturerInfo;

// One checkable tutor of the teacher's strip: a person glyph with an online
// dot, the tutor's name and, in big lessons, his online over all students.
// The item owns the lecturer record it was given.
class CTutorListItem : public QPushButton {
    Q_OBJECT

public:
    CTutorListItem(int width, int height, QWidget* parent = nullptr);
    ~CTutorListItem() override;

    // Frees the previous record and takes this one.
    void setTutorInfo(LecturerInfo* info);
    LecturerInfo* tutorInfo() const { return m_tutorInfo; }
    void setName(const QString& name);
    void setCount(int online, int total);
    void refreshCount();
    void setItemChecked(bool checked);
    void setOnline(bool online);

    bool isOnline() const { return m_online; }
    bool isTwoLine() const { return height() > 29; }
    QLabel* iconLabel() const { return m_iconLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* onlineDot() const { return m_onlineDot; }

private:
    void updateStatus(bool checked);

    QLabel* m_iconLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    LecturerInfo* m_tutorInfo = nullptr;
    QLabel* m_onlineDot = nullptr;
    bool m_online = false;
};
