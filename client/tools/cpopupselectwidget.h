#pragma once

#include "basepopupwidget.h"
#include "records/rankrecords.h"

#include <QList>

class CSelectButton;
class QVBoxLayout;

// The drop-down list of red-packet subjects under the dialog's chooser: one
// 270 x 30 row per subject in the table's order; a click selects the row,
// reports its subject and hides the list. Kept when hidden.
class CPopupSelectWidget : public CBasePopupWidget {
    Q_OBJECT

public:
    explicit CPopupSelectWidget(QWidget* parent = nullptr);
    ~CPopupSelectWidget() override;

    // Replaces the rows; the first becomes selected and is reported.
    void setSubjects(const QList<RedPacketsSubject>& subjects);
    const QList<CSelectButton*>& rows() const { return m_rows; }

signals:
    void sigRedPacketsSubjectChanged(RedPacketsSubject subject);

public slots:
    void onSelectButtonClicked();

private:
    QVBoxLayout* m_layout = nullptr;
    QList<CSelectButton*> m_rows;
};
