// SPDX-License-Identifier: GPL-3.0-or-later
// Windows zone names to IANA zones: ICU's Windows-zone table for IDs, and ICU's English zone
// names (cities, "Eastern Time") for the display names Outlook Web Access writes.
#include "windows_zone.h"

#include <memory>
#include <optional>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tzfmt.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>
#include <vector>

namespace tintora {
namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string zoneOfWindowsId(std::string_view id) {
    const icu::UnicodeString windowsId =
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())));
    UChar iana[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucal_getTimeZoneIDForWindowsID(windowsId.getBuffer(), windowsId.length(),
                                                          nullptr, iana, 128, &status);
    if (U_FAILURE(status) || length <= 0) {
        return {};
    }
    return utf8(icu::UnicodeString(iana, length));
}

// "(UTC+01:00) Amsterdam, ..." (or GMT, or "01.00" as older Outlook wrote): the standard offset
// in minutes and the rest of the name.
struct DisplayName {
    int offsetMinutes = 0;
    std::string_view places;
};

std::optional<DisplayName> splitDisplayName(std::string_view name) {
    if (!(name.starts_with("(UTC") || name.starts_with("(GMT"))) {
        return std::nullopt;
    }
    const std::size_t close = name.find(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    DisplayName result;
    const std::string_view offset = name.substr(4, close - 4);
    if (!offset.empty()) {
        const bool digits = offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') &&
                            (offset[3] == ':' || offset[3] == '.');
        for (const std::size_t k : {1, 2, 4, 5}) {
            if (!digits || offset[k] < '0' || offset[k] > '9') {
                return std::nullopt;
            }
        }
        const int minutes = ((offset[1] - '0') * 10 + offset[2] - '0') * 60 +
                            (offset[4] - '0') * 10 + offset[5] - '0';
        result.offsetMinutes = offset[0] == '-' ? -minutes : minutes;
    }
    result.places = name.substr(close + 1);
    return result;
}

std::vector<std::string_view> places(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(','), text.find('/'));
        std::string_view place = text.substr(0, end);
        while (!place.empty() && place.front() == ' ') {
            place.remove_prefix(1);
        }
        while (!place.empty() && place.back() == ' ') {
            place.remove_suffix(1);
        }
        if (!place.empty()) {
            result.push_back(place);
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return result;
}

// The first place ICU knows as a zone (by its city or as "Eastern Time") whose standard offset
// is the one the name gives: the offset keeps a near match ("Easter" for "Eastern") out.
std::string zoneOfDisplayName(const DisplayName& name) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::TimeZoneFormat> format(
        icu::TimeZoneFormat::createInstance(icu::Locale::getEnglish(), status));
    if (U_FAILURE(status)) {
        return {};
    }
    constexpr UTimeZoneFormatStyle Styles[] = {
        UTZFMT_STYLE_EXEMPLAR_LOCATION, UTZFMT_STYLE_GENERIC_LONG, UTZFMT_STYLE_SPECIFIC_LONG};
    for (const std::string_view place : places(name.places)) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
            icu::StringPiece(place.data(), static_cast<int32_t>(place.size())));
        for (const UTimeZoneFormatStyle style : Styles) {
            icu::ParsePosition position(0);
            UTimeZoneFormatTimeType type = UTZFMT_TIME_TYPE_UNKNOWN;
            const std::unique_ptr<icu::TimeZone> zone(
                format->parse(style, text, position, UTZFMT_PARSE_OPTION_NONE, &type));
            if (zone && zone->getRawOffset() == name.offsetMinutes * 60'000) {
                icu::UnicodeString id;
                return utf8(zone->getID(id));
            }
        }
    }
    return {};
}

} // namespace

std::string IanaZoneOfWindowsName(std::string_view name) {
    if (const std::optional<DisplayName> display = splitDisplayName(name)) {
        return zoneOfDisplayName(*display);
    }
    return zoneOfWindowsId(name);
}

} // namespace tintora
