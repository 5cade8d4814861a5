// SPDX-License-Identifier: GPL-3.0-or-later
// Emergency tones, Stop and Ring Now from the window, here or through the session bus.
#include "shell/sound_commands.h"

#include "runtime/bell_runtime.h"
#include "runtime/bells_control.h"
#include "runtime/bells_control_client.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QStringList>

namespace tintora {

namespace {

// Passed as the last argument of every control call made in this process.
const char* const ThisWindow = "this window";
// The last Ring Now entry, recognised by its text; choosing it opens a file dialog instead of
// naming a bell.
const QString OtherSound = QStringLiteral("A sound file...");

} // namespace

// ringNow_ is parented to this object, which is parented to the window, so Qt frees both with the
// window.
SoundCommands::SoundCommands(BellRuntime& runtime, Messages& messages, QWidget* window)
    : QObject(window)
    , runtime_(runtime)
    , messages_(messages)
    , window_(window)
    , ringNow_(new QAction(QStringLiteral("&Ring Now..."), this)) {
    ringNow_->setObjectName(QStringLiteral("RingNow1"));
    connect(ringNow_, &QAction::triggered, this, &SoundCommands::ringNow);
}

QMenu* SoundCommands::createEmergencyMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("&Emergency"), parent);
    menu->setObjectName(QStringLiteral("EmergencyMenu"));
    // `kind` is what the control receives, `text` is the menu caption with its accelerator, and
    // `title` goes into the confirmation question.
    const struct {
        const char* kind;
        const char* text;
        const char* title;
    } tones[] = {{"lockdown", "&Lockdown", "Lockdown"},
                 {"evacuation", "E&vacuation", "Evacuation"},
                 {"all-clear", "&All Clear", "All Clear"}};
    for (const auto& tone : tones) {
        QAction* action = menu->addAction(QString::fromLatin1(tone.text));
        action->setObjectName(QStringLiteral("Emergency_") + QString::fromLatin1(tone.kind));
        // Kind and title are copied into each action's lambda as std::string, so every action
        // carries its own tone.
        connect(action, &QAction::triggered, this,
                [this, kind = std::string(tone.kind), title = std::string(tone.title)] {
                    emergency(kind, title);
                });
    }
    menu->addSeparator();
    QAction* stopAction = menu->addAction(QStringLiteral("&Stop"));
    stopAction->setObjectName(QStringLiteral("EmergencyStop"));
    connect(stopAction, &QAction::triggered, this, &SoundCommands::stop);
    return menu;
}

// A declined confirmation returns without a message. Otherwise the tone is started in this process
// when it rings, or asked over the bus.
void SoundCommands::emergency(const std::string& kind, const std::string& title) {
    if (!messages_.confirm("Sound the emergency tone \"" + title +
                           "\" now? It cuts what sounds, and no bell rings until it is "
                           "stopped.")) {
        return;
    }
    if (runtime_.ringing()) {
        tell(runtime_.control().startEmergency(kind, ThisWindow));
        return;
    }
    const ControlAnswer answer =
        callBellsControl(QStringLiteral("StartEmergency"), {QString::fromStdString(kind)});
    tell(answer.message);
}

// Unlike the emergency tones, Stop asks no confirmation, and the in-process call's result is not
// passed to tell().
void SoundCommands::stop() {
    if (runtime_.ringing()) {
        runtime_.control().stop(ThisWindow);
        return;
    }
    tell(callBellsControl(QStringLiteral("Stop"), {}).message);
}

void SoundCommands::ringNow() {
    QStringList choices;
    const BellTables& tables = runtime_.tables();
    // Bells are listed from Alarms[1] through Alarms[AlarmCount], so entry 0 never shows. With
    // AlarmCount 3 the list is three names followed by OtherSound.
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        choices << QString::fromStdString(tables.Alarms[n].alname);
    }
    choices << OtherSound;
    bool chosen = false;
    // Not editable; `chosen` stays false on Cancel. Index 0 preselects the first bell, or
    // OtherSound when there are no bells.
    QString asked =
        QInputDialog::getItem(window_, QStringLiteral("Ring Now"),
                              QStringLiteral("Bell to ring now:"), choices, 0, false, &chosen);
    if (!chosen) {
        return;
    }
    if (asked == OtherSound) {
        // An empty name means the file dialog was cancelled.
        asked = QFileDialog::getOpenFileName(window_, QStringLiteral("Ring Now"), QString(),
                                             QStringLiteral("Sounds (*.wav *.mp3)"));
        if (asked.isEmpty()) {
            return;
        }
    }
    if (runtime_.ringing()) {
        // `asked` is either a bell's name or a file path; both go as the same string argument.
        tell(runtime_.control().ringNow(asked.toStdString(), 0, false, ThisWindow));
        return;
    }
    // The bus call carries the same three values as the in-process call.
    tell(callBellsControl(QStringLiteral("RingNow"), {asked, 0u, false}).message);
}

// An empty string means the request was accepted, and nothing is shown.
void SoundCommands::tell(const std::string& refused) {
    if (!refused.empty()) {
        messages_.warning(refused);
    }
}

} // namespace tintora
