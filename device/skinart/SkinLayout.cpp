/*
 * Loads the named boxes of a layout file into a map and looks them up for the drawing code,
 * throwing when the file or a key is absent.
 */
#include "device/skinart/SkinLayout.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace travona::skinart {

namespace {

constexpr int kHighResolutionHeights[] = {480, 640, 800};

} // namespace

SkinLayout SkinLayout::Load(const std::filesystem::path& file, int width, int height) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open the layout " + file.string());
    SkinLayout layout;
    layout.m_file = file;
    layout.m_width = width;
    layout.m_height = height;
    // Height alone decides: 480x800 and its rotation 800x480 both match, while 240x400 stays at
    // scale 1.
    for (int h : kHighResolutionHeights)
        if (height == h)
            layout.m_scale = 2;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        Box box;
        // Lines whose value does not begin with four integers are skipped; a repeated key keeps
        // its last box.
        if (std::sscanf(line.c_str() + eq + 1, "%d,%d,%d,%d", &box.x, &box.y, &box.w, &box.h) == 4)
            layout.m_boxes[line.substr(0, eq)] = box;
    }
    return layout;
}

const Box& SkinLayout::operator[](const std::string& key) const {
    const auto it = m_boxes.find(key);
    if (it == m_boxes.end())
        throw std::runtime_error(m_file.string() + " has no " + key);
    return it->second;
}

} // namespace travona::skinart
