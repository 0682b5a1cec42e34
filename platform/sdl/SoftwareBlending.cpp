/*
 * Writes pixels straight into the 32-bit rows of an SDL surface: one-colour rectangles, triangles
 * with a colour at each corner, and scaled, tinted pictures. FillsAsRectangle paints nothing; it
 * recognises a pair of triangles that make a rectangle and gives the pixels to fill, in the form
 * FillOpaque takes. BlendTriangle and BlendPicture work out a colour and an alpha, then combine
 * them with the pixel below through BlendOver or AddTo, or by their own arithmetic. No state is
 * kept between calls. Triangles and fills are cut to a clip rectangle, but BlendPicture has none,
 * so its rectangle must already lie inside the picture.
 */
#include "platform/sdl/SoftwareBlending.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Platform::SoftwareBlending {
namespace {

// A triangle's corner as SDL's software renderer places it: cut to a whole pixel, counted in half
// pixels, so that a pixel's middle is on the grid.
struct HalfPixel {
    // Corners are even numbers and pixel middles odd ones: pixel 3 has its middle at 7. Everything
    // stays in integers, so whether a middle lies exactly on an edge is decided without rounding.
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

// Twice the signed area of the triangle a, b, (x, y): zero on the line through a and b, and, with
// y down, positive when the three points run clockwise on the screen.
std::int64_t Cross(HalfPixel a, HalfPixel b, std::int64_t x, std::int64_t y) {
    return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
}

// Whether the edge from `a` to `b` is a top or a left one, whose pixel middles are the triangle's:
// two triangles sharing an edge paint each pixel on it once.
bool IsTopLeft(HalfPixel a, HalfPixel b, bool clockwise) {
    // With y down, a clockwise triangle's top edge runs to the right and its left edges run
    // upwards. The other winding walks the same edges backwards, hence the mirrored test below.
    if (clockwise) {
        return (a.Y == b.Y && a.X < b.X) || b.Y < a.Y;
    }
    return (a.Y == b.Y && b.X < a.X) || a.Y < b.Y;
}

// C++ division cuts towards zero, which is one too high for negative values that don't divide
// evenly: -7 / 2 gives -3, and -3 * 2 > -7 corrects it to -4. `by` must be positive, or the
// comparison no longer means that.
std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Pixels are 0x..RRGGBB: blue in the lowest byte, alpha (if any) in the highest.
std::uint32_t BlendOver(std::uint32_t to, std::uint32_t rgb, std::uint32_t alpha) {
    // SDL's blend of a picture with alpha of its own, as its blitter rounds it: the colour's share
    // and the picture's, each rounded down.
    const auto blend = [&](int shift, std::uint32_t over) {
        return ((((over >> shift) & 0xff) * alpha >> 8) + (((to >> shift) & 0xff) * (255 - alpha) >> 8))
               << shift;
    };
    // The alpha byte is blended as if the colour's own were 255. A channel can't exceed 254, so
    // none carries into its neighbour. Rounding both shares down loses a little: white over white
    // at alpha 128 gives 127 + 126 = 253. Alphas 0 and 255 would not come out exact either, so
    // callers handle those two themselves.
    return blend(24, 0xff000000u) | blend(16, rgb) | blend(8, rgb) | blend(0, rgb);
}

// r, g and b must already be weighted by their alpha. Each sum stops at 255, so bright spots stay
// white instead of spilling into the next channel, and the picture's alpha byte is kept.
std::uint32_t AddTo(std::uint32_t to, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t red = std::min<std::uint32_t>(((to >> 16) & 0xff) + r, 255);
    const std::uint32_t green = std::min<std::uint32_t>(((to >> 8) & 0xff) + g, 255);
    const std::uint32_t blue = std::min<std::uint32_t>((to & 0xff) + b, 255);
    return (to & 0xff000000) | (red << 16) | (green << 8) | blue;
}

// Texture coordinates are not compared: corners that differ only in them count as the same. A
// different colour at the same place makes a different corner.
bool SameCorner(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           std::memcmp(&a.color, &b.color, sizeof(SDL_Color)) == 0;
}

}  // namespace

bool FillsAsRectangle(const SDL_Vertex* corners, SDL_Rect& rect) {
    // Corners 0-2 are the first triangle's, 3-5 the second's; a corner of the second equal to one of
    // the first is taken as that one, as SDL takes a list without indices.
    int index[3];
    // Counts the corners of the first triangle that the second uses. Three would be the same
    // triangle twice, and one or none leaves no common edge, so only two can make a rectangle.
    int shared = 0;
    for (int k = 0; k < 3; ++k) {
        index[k] = 3 + k;
        for (int j = 0; j < 3; ++j) {
            if (SameCorner(corners[j], corners[3 + k])) {
                index[k] = j;
                break;
            }
        }
    }
    for (int j = 0; j < 3; ++j) {
        shared += (index[0] == j || index[1] == j || index[2] == j) ? 1 : 0;
    }
    if (shared != 2) {
        return false;
    }
    const auto at = [&](int k) { return corners[k].position; };
    // The second triangle's top-left and bottom-right corners, picked as SDL picks them.
    const auto pick = [&](auto before) {
        const SDL_FPoint p0 = at(index[0]);
        const SDL_FPoint p1 = at(index[1]);
        const SDL_FPoint p2 = at(index[2]);
        if (before(p0, p1)) {
            return before(p0, p2) ? index[0] : index[2];
        }
        return before(p1, p2) ? index[1] : index[2];
    };
    // For (0,0) (4,0) (4,3) and (0,0) (4,3) (0,3), `index` is {0, 2, 5}, so a is corner 0 and b is
    // corner 2. The remaining corners are c = 5 and c2 = 1, and the rectangle is 4 by 3 at (0,0).
    const int a = pick([](SDL_FPoint p, SDL_FPoint q) { return p.x <= q.x && p.y <= q.y; });
    const int b = pick([](SDL_FPoint p, SDL_FPoint q) { return p.x >= q.x && p.y >= q.y; });
    const auto other = [&](const int* of) {
        if (of[0] != a && of[0] != b) {
            return of[0];
        }
        return of[1] != a && of[1] != b ? of[1] : of[2];
    };
    const int first[3] = {0, 1, 2};
    const int c = other(index);
    const int c2 = other(first);
    // A corner off the diagonal must take its x from one end and its y from the other. Testing
    // this for both triangles also rejects pairs whose common edge is not the diagonal from a to
    // b.
    const auto rightAngled = [&](int corner) {
        return (at(a).x == at(corner).x && at(b).y == at(corner).y) ||
               (at(a).y == at(corner).y && at(b).x == at(corner).x);
    };
    const SDL_Color color = corners[a].color;
    const auto sameColor = [&](int k) {
        return std::memcmp(&corners[k].color, &color, sizeof(SDL_Color)) == 0;
    };
    if (!rightAngled(c) || !rightAngled(c2) || !sameColor(b) || !sameColor(c) || !sameColor(c2)) {
        return false;
    }
    const float width = at(b).x - at(a).x;
    const float height = at(b).y - at(a).y;
    if (width == 0.0f || height == 0.0f) {
        return false;
    }
    // The size is cut separately from the position, not derived from a cut right edge: from x 1.5
    // to 4.2 the width is 2.7, which gives 2 pixels starting at 1. A width of 0.4 still gives one
    // pixel.
    rect = {static_cast<int>(at(a).x), static_cast<int>(at(a).y), std::max(static_cast<int>(width), 1),
            std::max(static_cast<int>(height), 1)};
    return true;
}

void FillOpaque(SDL_Surface* picture, const SDL_Rect& clip, const SDL_Rect& rect, const SDL_Color& color) {
    SDL_Rect visible;
    if (!SDL_IntersectRect(&rect, &clip, &visible)) {
        return;
    }
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    // The pitch is in bytes and may be more than the width times four, so each row's address is
    // found in bytes before it is treated as pixels.
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * picture->pitch);
        for (int x = visible.x; x < visible.x + visible.w; ++x) {
            pixels[x] = (pixels[x] & 0xff000000u) | rgb;
        }
    }
}

void BlendTriangle(SDL_Surface* picture, const SDL_Rect& clip, const SDL_Vertex* corners, bool additive) {
    HalfPixel d[3];
    for (int k = 0; k < 3; ++k) {
        // The cast drops the fraction before doubling, so a corner at 2.7 lands on 4, not 5.
        d[k] = {std::int64_t{static_cast<int>(corners[k].position.x)} * 2,
                std::int64_t{static_cast<int>(corners[k].position.y)} * 2};
    }
    std::int64_t area = Cross(d[0], d[1], d[2].X, d[2].Y);
    // Besides corners in a line, this catches slivers whose corners fall together once cut to
    // whole pixels. It must come before the division by the area further down.
    if (area == 0) {
        return;
    }
    const std::int64_t minX = std::min({d[0].X, d[1].X, d[2].X});
    const std::int64_t minY = std::min({d[0].Y, d[1].Y, d[2].Y});
    const std::int64_t maxX = std::max({d[0].X, d[1].X, d[2].X});
    const std::int64_t maxY = std::max({d[0].Y, d[1].Y, d[2].Y});
    const std::int64_t left = std::max<std::int64_t>(minX >> 1, clip.x);
    const std::int64_t top = std::max<std::int64_t>(minY >> 1, clip.y);
    // The right and bottom bounds are exclusive. Corners are even, so halving them loses nothing.
    const std::int64_t right = std::min<std::int64_t>((minX >> 1) + ((maxX - minX) >> 1), clip.x + clip.w);
    const std::int64_t bottom = std::min<std::int64_t>((minY >> 1) + ((maxY - minY) >> 1), clip.y + clip.h);
    if (left >= right || top >= bottom) {
        return;
    }
    // Edge k faces corner k; its value at a pixel's middle is corner k's weight there, times the area.
    const bool clockwise = area > 0;
    // Flips the edge values of an anticlockwise triangle, so that inside is positive for either
    // winding and the weights add up to a positive area.
    const std::int64_t sign = clockwise ? 1 : -1;
    area *= sign;
    const std::int64_t startX = left * 2 + 1;
    const std::int64_t startY = top * 2 + 1;
    std::int64_t row[3];
    std::int64_t stepX[3];
    std::int64_t stepY[3];
    std::int64_t bias[3];
    for (int k = 0; k < 3; ++k) {
        const HalfPixel a = d[(k + 1) % 3];
        const HalfPixel b = d[(k + 2) % 3];
        row[k] = Cross(a, b, startX, startY) * sign;
        // One pixel is two half pixels, hence the doubling. The values change by a constant from
        // pixel to pixel, so Cross is needed just once per edge.
        stepX[k] = (a.Y - b.Y) * 2 * sign;
        stepY[k] = (b.X - a.X) * 2 * sign;
        // Edge values are whole numbers, so taking one away turns "at least 0" into "more than 0":
        // a middle exactly on a right or bottom edge is left to the neighbouring triangle.
        bias[k] = IsTopLeft(a, b, clockwise) ? 0 : -1;
    }
    const SDL_Color c[3] = {corners[0].color, corners[1].color, corners[2].color};
    const bool uniform = std::memcmp(&c[0], &c[1], sizeof(SDL_Color)) == 0 &&
                         std::memcmp(&c[1], &c[2], sizeof(SDL_Color)) == 0;
    const double perArea = 1.0 / static_cast<double>(area);
    const std::int64_t width = right - left;
    for (std::int64_t y = top; y < bottom; ++y) {
        // The pixels of the row inside all three edges: a run, the triangle being convex.
        std::int64_t from = 0;
        std::int64_t to = width;
        // For the triangle (0,0) (4,0) (0,4), edge 0 starts the top row at 48 and falls by 16 a
        // pixel. With its bias of -1, `to` is 47 / 16 + 1 = 3: pixel 3 has its middle right on the
        // slanted edge and is left out.
        for (int k = 0; k < 3 && from < to; ++k) {
            // Inside edge k where row + stepX * x + bias >= 0.
            if (stepX[k] > 0) {
                // The first x at or past the crossing, a division rounded up by negating the
                // rounded-down one: a value of -8 with a step of 16 gives 1.
                from = std::max(from, -FloorDivide(row[k] + bias[k], stepX[k]));
            } else if (stepX[k] < 0) {
                to = std::min(to, FloorDivide(row[k] + bias[k], -stepX[k]) + 1);
            } else if (row[k] + bias[k] < 0) {
                // A level edge has the same value along the whole row, so the row is either
                // untouched by it or empty.
                to = from;
            }
        }
        // Points at column `left`, because `from`, `to` and the edge values count x from there.
        auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                                        y * picture->pitch) +
                       left;
        // With one colour the mix would return that colour at every pixel, so the weights are
        // skipped and the alpha cases are chosen once per row.
        if (uniform) {
            const SDL_Color color = c[0];
            const std::uint32_t rgb =
                (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
            if (additive) {
                // SDL's additive blit weighs the colour by its alpha first.
                const std::uint32_t r = color.a < 255 ? color.r * color.a / 255u : color.r;
                const std::uint32_t g = color.a < 255 ? color.g * color.a / 255u : color.g;
                const std::uint32_t b = color.a < 255 ? color.b * color.a / 255u : color.b;
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = AddTo(pixels[x], r, g, b);
                }
            } else if (color.a == 255) {
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = (pixels[x] & 0xff000000u) | rgb;
                }
            } else if (color.a != 0) {
                for (std::int64_t x = from; x < to; ++x) {
                    pixels[x] = BlendOver(pixels[x], rgb, color.a);
                }
            }
        } else {
            for (std::int64_t x = from; x < to; ++x) {
                // Inside the run the three weights are not negative and add up to the area, so a
                // mixed channel stays within 0..255.
                const std::int64_t w0 = row[0] + stepX[0] * x;
                const std::int64_t w1 = row[1] + stepX[1] * x;
                const std::int64_t w2 = row[2] + stepX[2] * x;
                // Each corner's colour weighted by its share, cut to a whole value; the half keeps
                // an exact share from being cut one short by the division's rounding.
                const auto mix = [&](std::uint8_t SDL_Color::*channel) {
                    const std::int64_t sum =
                        w0 * (c[0].*channel) + w1 * (c[1].*channel) + w2 * (c[2].*channel);
                    return static_cast<std::uint32_t>((static_cast<double>(sum) + 0.5) * perArea);
                };
                const std::uint32_t r = mix(&SDL_Color::r);
                const std::uint32_t g = mix(&SDL_Color::g);
                const std::uint32_t b = mix(&SDL_Color::b);
                const std::uint32_t a = mix(&SDL_Color::a);
                if (additive) {
                    pixels[x] = a < 255 ? AddTo(pixels[x], r * a / 255, g * a / 255, b * a / 255)
                                        : AddTo(pixels[x], r, g, b);
                } else if (a == 255) {
                    pixels[x] = (pixels[x] & 0xff000000u) | (r << 16) | (g << 8) | b;
                } else if (a != 0) {
                    pixels[x] = BlendOver(pixels[x], (r << 16) | (g << 8) | b, a);
                }
            }
        }
        // Has to run for every row, including those where the run was empty, or the rows below
        // would be tested against the wrong edge values.
        for (int k = 0; k < 3; ++k) {
            row[k] += stepY[k];
        }
    }
}

void BlendPicture(SDL_Surface* picture, const std::uint32_t* pixels, int rowLength, const SDL_Rect& source,
                  const SDL_Rect& rect, const SDL_Color& color, bool additive) {
    // The AND of the three channels is 255 only when each of them is 255.
    const bool tinted = (color.r & color.g & color.b) != 255;
    const bool faded = color.a != 255;
    // Needs a `rect` at least one pixel wide and high. From 4 texels to 8 pixels the step is half
    // a texel and starts at a quarter, reading texels 0 0 1 1 2 2 3 3; from 4 to 2 it reads 1 and
    // 3. Starting half a step in keeps the last read inside `source`.
    const std::int64_t stepX = (static_cast<std::int64_t>(source.w) << 16) / rect.w;
    const std::int64_t stepY = (static_cast<std::int64_t>(source.h) << 16) / rect.h;
    for (int y = 0; y < rect.h; ++y) {
        const std::int64_t row = source.y + ((stepY / 2 + y * stepY) >> 16);
        const std::uint32_t* from = pixels + row * rowLength + source.x;
        auto* to =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                             static_cast<std::ptrdiff_t>(rect.y + y) * picture->pitch) +
            rect.x;
        std::int64_t column = stepX / 2;  // 16.16
        for (int x = 0; x < rect.w; ++x, column += stepX) {
            const std::uint32_t texel = from[column >> 16];
            std::uint32_t alpha = texel >> 24;
            if (!additive && !tinted && !faded) {
                // SDL blends an untinted picture by the blend of a picture with alpha of its own.
                if (alpha == 255) {
                    to[x] = (to[x] & 0xff000000u) | (texel & 0xffffff);
                } else if (alpha != 0) {
                    to[x] = BlendOver(to[x], texel & 0xffffff, alpha);
                }
                continue;
            }
            std::uint32_t r = (texel >> 16) & 0xff;
            std::uint32_t g = (texel >> 8) & 0xff;
            std::uint32_t b = texel & 0xff;
            if (tinted) {
                r = r * color.r / 255;
                g = g * color.g / 255;
                b = b * color.b / 255;
            }
            if (faded) {
                alpha = alpha * color.a / 255;
            }
            // The colour is weighted by its alpha here, once for both blends below. At alpha 0 it
            // becomes black, which leaves the pixel as it was in either of them, so no separate
            // test is needed.
            if (alpha < 255) {
                r = r * alpha / 255;
                g = g * alpha / 255;
                b = b * alpha / 255;
            }
            if (additive) {
                to[x] = AddTo(to[x], r, g, b);
                continue;
            }
            const std::uint32_t under = to[x];
            const std::uint32_t keep = 255 - alpha;
            // Rounds differently from BlendOver: white over white at alpha 128 gives 128 + 127 =
            // 255, not 253, and the picture's alpha is kept rather than blended. The two shares
            // never exceed 255 together, so nothing has to be clamped.
            to[x] = (under & 0xff000000u) | ((r + keep * ((under >> 16) & 0xff) / 255) << 16) |
                    ((g + keep * ((under >> 8) & 0xff) / 255) << 8) | (b + keep * (under & 0xff) / 255);
        }
    }
}

}  // namespace Platform::SoftwareBlending
