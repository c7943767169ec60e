// Screenshots without a display: the scene drawn by the software renderer, written as PNG.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Renderer;
class Scene;

// Draws `scene` at `width` x `height` and writes it to `file` as PNG. False, with the reason
// in `error`, when drawing, encoding or writing fails (a half-written file is removed).
bool writeScreenshot(Renderer& renderer, const Scene* scene, const std::filesystem::path& file,
                     std::string& error, int width = 720, int height = 1280);

}  // namespace engine
