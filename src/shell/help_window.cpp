// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the installed HTML user guide, read inside the program
#include "shell/help_window.h"

#include "ui/named_widget.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace tintora {

// Qt::Window makes this a top-level window of its own, while mainWindow stays its parent and so
// owns it.
HelpWindow::HelpWindow(const QString& contents, DesktopOpener& opener, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window)
    , opener_(opener)
    , contents_(QUrl::fromLocalFile(contents)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowRole(objectName()); // lets desktop tools find the window by its name
    setWindowTitle(QStringLiteral("Tintora Help"));
    setAccessibleName(windowTitle());
    resize(720, 560);

    back_ = named(new QToolButton, QStringLiteral("btnHelpBack"), QStringLiteral("Back"));
    back_->setText(QStringLiteral("Back"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Stays disabled until the browser reports history to go back to, through the
    // backwardAvailable connection below.
    back_->setEnabled(false);
    auto* home =
        named(new QToolButton, QStringLiteral("btnHelpContents"), QStringLiteral("Contents"));
    home->setText(QStringLiteral("Contents"));
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    home->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    browser_ = named(new QTextBrowser, QStringLiteral("hbGuide"), QStringLiteral("User guide"));
    // Pages of the guide open here; the web goes to the browser (followLink).
    browser_->setOpenLinks(false);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(home, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // The title follows each page's own document title.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(QStringLiteral("Tintora Help - ") + browser_->documentTitle());
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(home);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // Stretch 1 gives the browser all the height the button row does not need.
    layout->addWidget(browser_, 1);

    // Loaded after the connections, so the first page already sets the window title.
    browser_->setSource(contents_);
}

void HelpWindow::showContents() {
    // Reloads only when another page is showing.
    if (browser_->source() != contents_) {
        browser_->setSource(contents_);
    }
    // Raising and activating bring forward a window that is already open but hidden behind others.
    show();
    raise();
    activateWindow();
}

void HelpWindow::followLink(const QUrl& link) {
    // Relative links between guide pages are resolved against the page shown, so they become full
    // file URLs.
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile()) {
        browser_->setSource(target);
    } else {
        // Anything that is not a local file, such as a web link, goes to the desktop through the
        // opener.
        opener_.openUrl(target.toString());
    }
}

} // namespace tintora
