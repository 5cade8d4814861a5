#pragma once

#include <QDialog>

namespace tintora {

// The first-run welcome: a banner, an introduction, how to begin, and OK.
class TfrmStartFirst final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStartFirst(QWidget* mainWindow);
};

} // namespace tintora
