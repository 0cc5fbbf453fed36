#pragma once

#include <QWidget>

class cBrowser;
class QComboBox;
class QLabel;
class QToolButton;

// The side panel's widgets: the mode list, the title and subtitle, the close button and its own
// page control. The main window drives it; the panel only reports clicks.
class WebInfoPanel : public QWidget {
    Q_OBJECT
public:
    WebInfoPanel(cBrowser* page, QWidget* parent = nullptr);

    cBrowser* webInfo() const { return m_page; }
    QComboBox* WebInfoCombo() const { return m_combo; }
    QToolButton* closeWIBut() const { return m_close; }

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

signals:
    void modeChosen(int index);
    void titleClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cBrowser* m_page;
    QComboBox* m_combo;
    QLabel* m_title;
    QLabel* m_subtitle;
    QToolButton* m_close;
};
