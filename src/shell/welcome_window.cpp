// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run welcome window: banner, introduction, how to begin, and OK
#include "shell/welcome_window.h"

#include "shell/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tintora {
namespace {

// The accessible name is the whole text, so screen readers read it in full. The label has no
// parent until a layout's addWidget reparents it into the panel.
QLabel* text(const QString& content, const QString& name) {
    auto* label = new QLabel(content);
    label->setObjectName(name);
    label->setAccessibleName(content);
    label->setWordWrap(true);
    label->setContentsMargins(12, 4, 12, 4);
    return label;
}

} // namespace

// Only a close button in the title bar, with a fixed-size hint.
WelcomeWindow::WelcomeWindow(QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmStartFirst"));
    setWindowRole(objectName()); // lets desktop tools find the window by its name
    setAccessibleName(QStringLiteral("Welcome to Tintora"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnWelcome"));
    // Keeps a white panel with black text whatever the desktop theme. A plain QWidget paints a
    // style sheet background only with WA_StyledBackground set.
    panel->setStyleSheet(
        QStringLiteral("#pnWelcome { background: white; } QLabel { color: black; }"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // 420 pixels wide, matching the banner drawn at 420 by 80.
    panel->setFixedWidth(420);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 8);
    auto* banner = new QLabel;
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setAccessibleName(QStringLiteral("Welcome to Tintora"));
    banner->setPixmap(QIcon(QStringLiteral(":/tintora/icons/welcome_banner.svg")).pixmap(420, 80));
    inner->addWidget(banner);
    inner->addWidget(text(
        QStringLiteral("Tintora automates the sounds of school bells and PA systems. Its flexible "
                       "scheduler rings every bell on time, and its built-in atomic clock "
                       "synchronizer keeps the computer's clock, and so the bells, accurate."),
        QStringLiteral("lblIntro")));
    inner->addWidget(
        text(QStringLiteral(
                 "To begin using Tintora, close this window and in the main Tintora click the "
                 "Add Bell button to begin adding bells.  Click the Atomic Clock icon to "
                 "select a time server and to optionally synch the computer's clock at a "
                 "specified time."),
             QStringLiteral("lblBegin")));
    layout->addWidget(panel);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Placed last, once the layout has fixed the dialog's size.
    placeOverMainWindow(this, mainWindow);
}

} // namespace tintora
