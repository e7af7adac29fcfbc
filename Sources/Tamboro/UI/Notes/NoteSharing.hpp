#pragma once

// Whether the notes show in screen captures and shares.

#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Sensing/CaptureAttribution.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace plumi {

// The heads-up note, toasts and nudge cards: always visible in captures with
// the setting off; with it on, only while remote-control apps alone capture.
inline SharingType noteSharing(bool hideFromRecordings, const std::optional<std::vector<std::string>>& capturers) {
    if (!hideFromRecordings) return SharingType::readOnly;
    return CaptureAttribution::onlyRemote(capturers) ? SharingType::readOnly : SharingType::none;
}

// The typing-hold pill asks only who captures, whatever the setting.
inline SharingType pillSharing(const std::optional<std::vector<std::string>>& capturers) {
    return CaptureAttribution::onlyRemote(capturers) ? SharingType::readOnly : SharingType::none;
}

}  // namespace plumi
