#pragma once

#include <QPoint>
#include <QTreeView>

class frmBmkEdit;

// The tree control: mouse and drag and drop go to the editor, the view keeps no selection.
class BmkTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit BmkTreeView(frmBmkEdit& form);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int nodeAt(const QPoint& pos) const;
    frmBmkEdit& m_form;
    QPoint m_pressPos;
    bool m_mayDrag = false;
};
