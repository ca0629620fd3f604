/*
 * Saves and loads 0xRRGGBB pixel arrays as PNG files through libpng's simplified API. Both
 * directions pass through a packed buffer of three bytes per pixel in the order red, green, blue,
 * so the result does not depend on the host's byte order.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstring>

bool WritePng(const std::string& hostPath, const std::vector<uint32_t>& rgb, int width,
              int height) {
    // The size must match exactly, because libpng reads width * height * 3 bytes from the buffer
    // without knowing its length.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) {
        return false;
    }
    std::vector<uint8_t> bytes(rgb.size() * 3);
    for (size_t i = 0; i < rgb.size(); i++) {
        bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Written beside the target and renamed over it, so a failed write never
    // leaves half a file under the wanted name.
    std::string temporary = hostPath + ".tmp";
    // A row stride of 0 means tightly packed rows, which is how the buffer was filled.
    int written = png_image_write_to_file(&image, temporary.c_str(), 0, bytes.data(), 0, nullptr);
    png_image_free(&image);
    if (written == 0) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), hostPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& hostPath, std::vector<uint32_t>& rgb, int& width, int& height) {
    rgb.clear();
    width = 0;
    height = 0;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, hostPath.c_str()) == 0) {
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which computes the buffer size from this field.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // With no background colour given, libpng composes transparent pixels onto the buffer's
    // contents, here zeros, so they darken towards black.
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // The size is stored only once decoding has succeeded, so every failure leaves it at 0.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgb.size(); i++) {
        rgb[i] = (static_cast<uint32_t>(bytes[i * 3]) << 16) |
                 (static_cast<uint32_t>(bytes[i * 3 + 1]) << 8) | bytes[i * 3 + 2];
    }
    png_image_free(&image);
    return true;
}
