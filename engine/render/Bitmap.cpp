/*
 * Shrinks images by averaging blocks of pixels and moves them between memory and files through
 * stb_image. Both file functions turn on stb's vertical flip around their one call, which converts
 * between the top-first rows of files and the bottom-first rows of Bitmap.
 */
#include "engine/render/Bitmap.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

Bitmap Bitmap::Downscaled(int factor) const {
    if (factor <= 1) return *this;
    // Sizes round down but stay at least 1: a 10 × 3 image at factor 4 becomes 2 × 1, and source
    // columns 8 and 9 are left out.
    Bitmap out(std::max(1, width / factor), std::max(1, height / factor));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const int sx = x * factor + dx, sy = y * factor + dy;
                    // Happens when a side is shorter than factor. In the 10 × 3 case each block
                    // covers 4 × 3 real pixels, so n is 12, not 16, and the average stays true.
                    if (sx >= width || sy >= height) continue;
                    const Color32& c = at(sx, sy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a, ++n;
                }
            out.at(x, y) = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n),
                            uint8_t(sum[3] / n)};
        }
    return out;
}

bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string& error) {
    if (image.empty()) return (error = "cannot write " + file.string() + ": the image is empty"), false;
    // PNG rows run from the top; ours from the bottom.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                                  image.width * 4);
    // The flip is a global setting of stb, so it is put back for other users of the library.
    stbi_flip_vertically_on_write(0);
    if (!ok) return (error = "cannot write " + file.string() + " (is the folder there and writable?)"), false;
    return true;
}

std::optional<Bitmap> ReadImageFile(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds; the copy below counts on four bytes per
    // pixel.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) {
        error = "cannot read image " + file.string() + ": " +
                (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return std::nullopt;
    }
    Bitmap out(w, h);
    std::memcpy(out.pixels.data(), data, size_t(w) * h * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine
