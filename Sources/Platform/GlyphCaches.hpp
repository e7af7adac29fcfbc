#pragma once

namespace plumi::platform {

// Lets go of the glyph images of fonts no text uses any more. Cairo keeps
// the last 256 fonts let go of, each size and scale its own font with its
// own rendered glyphs, in case they are asked for again soon; a note that
// grows in and out sets its texts at a new scale every frame and leaves
// over a hundred such fonts behind, megabytes of glyphs an app at rest
// never draws again. Fonts still in use keep their glyphs; a font let go of
// is made again, and its glyphs drawn again, when a text next asks for it.
void dropUnusedGlyphCaches();

}  // namespace plumi::platform
