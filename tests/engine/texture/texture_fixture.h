/*
 * Points the FileSystem singleton at a temporary directory and writes PNG and text files into it
 * for a test to load. The constructor sets the root before the test body runs, so a file written
 * under a relative name can be loaded by that name.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

// A resource root of its own, searched at its top and in "sheets/", with PNGs written by
// libpng itself so that decoding is checked against an independent encoder.
class TextureFixture : public ::testing::Test {
protected:
    TextureFixture()
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setResourceRoot(m_root.path());
        files.setSearchPaths({"", "sheets/"});
    }

    const std::string& root() const { return m_root.path(); }

    // Straight-alpha pixels, rows top first.
    std::string writePng(const std::string& relative, int width, int height, const std::vector<engine::Color4B>& pixels,
                         bool withAlpha = true) const
    {
        // One packed list, rows in the order given: 4 bytes a pixel with alpha, 3 without, so a
        // 2x1 picture gives 8 or 6.
        std::vector<uint8_t> bytes;
        for (const engine::Color4B& c : pixels) {
            bytes.insert(bytes.end(), {c.r, c.g, c.b});
            if (withAlpha) {
                bytes.push_back(c.a);
            }
        }
        png_image image;
        // libpng wants its opaque pointer null and unset fields zero.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        const std::string path = m_root.file(relative);
        // The first 0 keeps 8-bit samples and the second means rows without padding. A failed
        // write is recorded, yet the path is still returned.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr));
        return path;
    }

    std::string writeSolidPng(const std::string& relative, int width, int height, engine::Color4B color) const
    {
        return writePng(relative, width, height,
                        std::vector<engine::Color4B>(static_cast<std::size_t>(width) * height, color));
    }

    std::string writeText(const std::string& relative, const std::string& text) const
    {
        return m_root.write(relative, text);
    }

private:
    test::TempDir m_root;
};
