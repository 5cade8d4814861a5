// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: product name, version, build, web address link and OK
#include "shell/about_box.h"

#include "shell/app_paths.h"
#include "shell/web_addresses.h"
#include "ui/dialog_placement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tintora {
namespace {

// Builds the About dialog top to bottom in one vertical layout: the product name and icon,
// version, build, a separator, the product page link, another separator and a default OK button.
// Two helpers make the widgets and set object and accessible names on them, so tools can find
// them. placeOverMainWindow fixes the dialog at its laid-out size and then places it. Clicking the
// link calls openProductPage, which reports through Messages when the opener fails.
QFrame* separator(const QString& name) {
    // Made without a parent: the layout that receives it takes ownership.
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* label(const QString& text, const QString& name) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    // The accessible name defaults to the shown text. Callers override it where the text is empty
    // or markup, as for the icon and the link.
    l->setAccessibleName(text);
    return l;
}

} // namespace

void placeOverMainWindow(QWidget* dialog, const QWidget* mainWindow) {
    // adjustSize must come first, so that setFixedSize freezes the size the layout asks for rather
    // than the default size.
    dialog->adjustSize();
    dialog->setFixedSize(dialog->size());
    placeDialogOver(dialog, mainWindow, overMainWindow);
}

AboutBox::AboutBox(QWidget* mainWindow, DesktopOpener& opener, Messages& messages)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , opener_(opener)
    , messages_(messages) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowRole(objectName()); // lets desktop tools find the window by its name
    setAccessibleName(QStringLiteral("About Tintora"));
    setWindowTitle(QStringLiteral("About Tintora"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    QLabel* product = label(QStringLiteral("Tintora"), QStringLiteral("lblProduct"));
    product->setStyleSheet(QStringLiteral("color: navy; font-size: 22pt; font-weight: bold;"));
    top->addWidget(product);
    top->addStretch();
    QLabel* picture = label(QString(), QStringLiteral("imgProduct"));
    picture->setAccessibleName(QStringLiteral("Tintora bell"));
    picture->setPixmap(QIcon(QStringLiteral(":/tintora/icons/tintora.svg")).pixmap(40, 40));
    top->addWidget(picture);
    layout->addLayout(top);

    layout->addWidget(label(QString::fromStdString(AppVersion), QStringLiteral("lblVersion")));
    layout->addWidget(label(QStringLiteral("Build 2a"), QStringLiteral("lblBuild")));
    layout->addWidget(separator(QStringLiteral("Bevel1")));
    layout->addWidget(label(QStringLiteral("For the latest product information, please visit:"),
                            QStringLiteral("lblLatest")));
    const QString address = QString::fromLatin1(ProductPageAddress);
    QLabel* web =
        label(QStringLiteral("<a href=\"%1\">%1</a>").arg(address), QStringLiteral("lblWeb"));
    web->setAccessibleName(address);
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // linkActivated passes the href, but the lambda ignores it and opens ProductPageAddress again.
    connect(web, &QLabel::linkActivated, this, [this] { openProductPage(); });
    layout->addWidget(web);
    layout->addWidget(separator(QStringLiteral("Bevel2")));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Enter or Space closes the box at once; the link is reached with Tab.
    ok->setFocus();
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    placeOverMainWindow(this, mainWindow);
}

void AboutBox::openProductPage() {
    if (!opener_.openUrl(QString::fromLatin1(ProductPageAddress))) {
        messages_.information("Error starting player program.");
    }
}

} // namespace tintora
