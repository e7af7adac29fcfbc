#pragma once

#include <memory>

#include "Platform/View/Environment.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Motion/NotePose.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"

namespace plumi {

// The pose of the note a view sits in; at rest outside a note.
inline const platform::EnvironmentKey<NotePose> notePoseKey{NotePose::rest()};

// A floating note's content with its pose applied frame by frame: lifted
// stickers (`stickerAir`), the pose in the environment, scale, squash and
// tilt about `anchor`, the drop for notes that hang from the top, and the
// opacity; padded by 14 on every side. The presence must outlive the view.
platform::View noteStage(std::shared_ptr<const NotePresence> presence, platform::UnitPoint anchor, bool hangsFromTop,
                         const platform::View& content);

// Lets a note's mascot grow in with it: scales by the note pose's `plumi`
// about the bottom centre. Outside a note it changes nothing.
platform::View hopsIn(const platform::View& view);

}  // namespace plumi
