// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's "Ring in": zones read from the settings store, choices kept in BELLFILE.zones.
#include "shell/wizard_zones.h"

#include "shell/app_paths.h"
#include "shell/registry_store.h"
#include "shell/settings.h"
#include "sound/zones/zone.h"
#include "sound/zones/zone_choices.h"

#include <cstring>

namespace tintora {

// The user store is loaded fresh on each call. A missing zones value is parsed as empty text and
// gives no zones; the function then returns without setting bellZones or storeZones.
void offerBellZones(BellWizardContext& context, Messages& messages) {
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", false);
    user.load();
    const auto text = user.readString(SettingPlaces::Zones.key, SettingPlaces::Zones.name);
    for (const sound::zones::Zone& zone : sound::zones::ParseZones(text.value_or("")).zones) {
        context.zones.push_back(zone.name);
    }
    if (context.zones.empty()) {
        return;
    }
    const std::string path = sound::zones::ZoneChoicesPath(context.bells.path());
    const BellTables& tables = context.bells.tables();
    const std::int32_t bell = context.edit.CurAlarm;
    // A saved choice is looked up only for an existing bell whose index lies between 1 and the
    // last entry of Alarms.
    if (!context.edit.NewAlarm && bell >= 1 &&
        static_cast<std::size_t>(bell) < tables.Alarms.size()) {
        context.bellZones =
            sound::zones::ZonesOfBell(sound::zones::ReadZoneChoices(path).bells,
                                      tables.Alarms[static_cast<std::size_t>(bell)].alname);
    }
    // `path` is captured by value and `messages` by reference, so `messages` must outlive any call
    // of storeZones. A non-empty `before` clears the choice kept under the bell's old name before
    // the new name is written; a non-zero error is read as a strerror code.
    context.storeZones = [path, &messages](const std::string& before, const std::string& after,
                                           const std::vector<std::string>& zones) {
        auto bells = sound::zones::ReadZoneChoices(path).bells;
        if (!before.empty()) {
            sound::zones::SetZonesOfBell(bells, before, {});
        }
        sound::zones::SetZonesOfBell(bells, after, zones);
        if (const int error = sound::zones::WriteZoneChoices(path, bells); error != 0) {
            messages.warning("The zones of the bell could not be kept in " + path + ": " +
                             std::strerror(error));
        }
    };
}

} // namespace tintora
