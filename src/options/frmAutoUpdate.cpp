/*
 * Shows a non-modal window while an update program runs, and its outcome once the program has
 * stopped. A timer calls poll every 500 ms. When the owned process handle no longer runs, poll
 * reads the report file once, shows its text and turns Hide into OK. Hide only hides the window;
 * poll shows and raises it again with the result, and OK then closes it.
 */
#include "options/frmAutoUpdate.h"

#include "options/AutoUpdate.h"
#include "platform/ProcessLauncher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmAutoUpdate::frmAutoUpdate(std::unique_ptr<ProcessHandle> run, QString reportPath,
                             QString logPath, QWidget* parent)
    : QDialog(parent), m_run(std::move(run)), m_reportPath(std::move(reportPath)),
      m_logPath(std::move(logPath)) {
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Kelvane AutoUpdate"));
    // Closing deletes the dialog and the process handle it owns; hiding keeps both alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_message = new QLabel(AutoUpdate::RunningText, this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(360);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0); // busy, no share known
    m_progress->setTextVisible(false);
    m_button = new QPushButton(QStringLiteral("&Hide"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_message);
    column->addWidget(m_progress);
    column->addLayout(buttons);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_finished)
            close();
        else
            hide();
    });

    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &frmAutoUpdate::poll);
    m_timer->start();
}

frmAutoUpdate::~frmAutoUpdate() = default;

void frmAutoUpdate::poll() {
    // Without a handle, the first poll already counts as the end; m_finished makes the result be
    // read and shown only once.
    if (m_finished || (m_run && m_run->running())) return;
    m_finished = true;
    m_timer->stop();
    const AutoUpdate::Report report = AutoUpdate::ReadReport(m_reportPath);
    m_message->setText(AutoUpdate::ReportText(report, m_logPath));
    m_progress->setRange(0, 1);
    // The bar is full and visible only when the report was written with status 0; any other
    // outcome hides it.
    m_progress->setValue(report.written && report.status == 0 ? 1 : 0);
    m_progress->setVisible(report.written && report.status == 0);
    m_button->setText(QStringLiteral("OK"));
    m_button->setDefault(true);
    show();
    raise();
}
