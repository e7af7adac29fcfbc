#pragma once

#include <vector>

namespace plumi::platform {

// Blurs a plane of values (row by row, `width` × `height`) in place with a
// Gaussian of standard deviation `sigma` pixels, run as two one-dimensional
// passes. Values beyond the edges count as 0, so the blur fades out there
// rather than smearing the border. A sigma below 0.1 leaves the plane as is.
void gaussianBlur(std::vector<float>& plane, int width, int height, double sigma);

// The same blur, faster for wide ones: above a few pixels of sigma it blurs a
// copy shrunk by a whole factor and scales it back up, with the sigma
// corrected for what shrinking and growing add, so the result differs from
// gaussianBlur by about one level in 255. Only the part of the plane that
// holds values, and its surroundings, is worked on.
void softBlur(std::vector<float>& plane, int width, int height, double sigma);

}  // namespace plumi::platform
