#pragma once

#include "cdevicedetectwidget.h"
#include "formabout.h"
#include "commondialog.h"
#include "cworkorderserviceevaluate.h"
#include "formdevicedetect.h"
#include "net/request.h"
#include "net/response.h"
#include "records/devicerecords.h"

#include <QPoint>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLayout;
class QPushButton;

// The device-check windows the shell opens: the pre-class device check
// (CDeviceDetectWidget), the older device check (FormDeviceDetect), the
// about dialog (FormAbout), the ticket result dialog and the pen-tablet
// manager.

// The ticket result dialog: after the work-order chat the user confirms how
// the ticket ended and rates the staff; the answer goes to the service and
// the dialog closes (it deletes itself on close).
class FormFeedbackResult : public CommonDialog {
    Q_OBJECT

public:
    FormFeedbackResult(int ticketId, QWidget* parent = nullptr);
    int ticketId() const { return m_ticketId; }

    void onUnconfirmTickets(const QList<UnconfirmTicketInfo>& tickets);
    void showTicketInfo(const UnconfirmTicketInfo& ticket);

public slots:
    void onRequestConfirmTicketFinished(const KtVoCore::Request& request,
                                        const KtVoCore::Response& response);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initUi();
    void addOption(QLayout* layout, int id, const QString& objectName, const QString& text,
                   bool checked);
    void submit();

    bool m_dragging = false;
    QPoint m_dragOffset;
    QWidget* m_contentView = nullptr;
    CWorkOrderServiceEvaluate* m_serviceEvaluate = nullptr;
    QButtonGroup* m_resultGroup = nullptr;
    QLabel* m_createTimeLabel = nullptr;
    QLabel* m_questionTypeLabel = nullptr;
    QLabel* m_handleResultLabel = nullptr;
    QPushButton* m_submitButton = nullptr;
    int m_ticketId = 0;
};

// The shell's front of both kinds of pen tablet (RobotPen and Hanvon).
// Main thread only.
class CTabletManager : public QObject {
    Q_OBJECT

public:
    static CTabletManager* instance();
    void connectTablets();
    // The Hanvon side's close result (the RobotPen one is dropped).
    int closeTablets();
    void updateSettings();
};
