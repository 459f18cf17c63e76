#pragma once
// Bitmap: an RGBA image in memory, rows from the bottom row up (as screen coordinates and GL
// textures run), and the PNG files the renderer reads (textures, sprites) and writes
// (screenshots). A plain value; copy or move it freely.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width × height, bottom row first

    Bitmap() = default;
    Bitmap(int w, int h, Color32 fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Color32& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Color32& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // A smaller copy, each pixel the average of a factor × factor block (for quarter-size looks).
    Bitmap Downscaled(int factor) const;
};

// Writes a PNG; false with `error` (naming the file) when it cannot.
bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string& error);
// Reads a PNG (or any format stb_image knows) as RGBA; nullopt with `error` naming the file.
std::optional<Bitmap> ReadImageFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
