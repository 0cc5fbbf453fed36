/*
 * A page-coloured panel built once: a large bold heading, selectable reason and address labels,
 * and a Reload button whose click is passed on as reloadRequested. setStopped fills the labels
 * each time a page stops.
 */
#include "pagecontrol/StoppedPage.h"

#include "pagecontrol/PageQuestions.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StoppedPage::StoppedPage(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The window background takes the base colour, so the panel looks like a page area rather than
    // a dialog.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    auto* heading = new QLabel(StoppedPageText::Heading(), this);
    heading->setTextFormat(Qt::PlainText);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);
    m_reason = new QLabel(this);
    m_address = new QLabel(this);
    for (QLabel* label : {m_reason, m_address}) {
        // Plain text, so a reason or address containing markup is shown as typed.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    m_reload = new QPushButton(tr("&Reload"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_reload);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(m_reload, &QPushButton::clicked, this, &StoppedPage::reloadRequested);
}

void StoppedPage::setStopped(const QString& reason, const QString& address) {
    // The reload hint is appended here, so reasonText returns it too; an empty address hides its
    // label.
    m_reason->setText(reason + QStringLiteral(" Reload shows the page again."));
    m_address->setText(address);
    m_address->setVisible(!address.isEmpty());
}

QString StoppedPage::reasonText() const {
    return m_reason->text();
}
