#pragma once

#include <QDialog>
#include <memory>

class ProcessHandle;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// A small window that shows the update program at work and then how it ended (its report, or
// where its log is). "Hide" puts it away while the program runs; it comes back with the result.
class frmAutoUpdate : public QDialog {
    Q_OBJECT
public:
    frmAutoUpdate(std::unique_ptr<ProcessHandle> run, QString reportPath, QString logPath,
                  QWidget* parent = nullptr);
    ~frmAutoUpdate() override;

    QLabel* message() const { return m_message; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* button() const { return m_button; }
    bool finished() const { return m_finished; }
    // Looks whether the program has ended (done every half second by itself).
    void poll();

private:
    std::unique_ptr<ProcessHandle> m_run;
    QString m_reportPath, m_logPath;
    QLabel* m_message;
    QProgressBar* m_progress;
    QPushButton* m_button;
    QTimer* m_timer;
    bool m_finished = false;
};
