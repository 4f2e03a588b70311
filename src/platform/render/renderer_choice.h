#pragma once
// Which SDL renderer draws the window. OpenGL pays off only on a real GPU: behind a software
// rasteriser (Mesa's llvmpipe on a machine without a GPU, in a VM or under a virtual X server)
// it costs a large start-up, tens of MiB of resident libraries and several times the frame time
// of SDL's own software renderer. "auto" tells the two apart without starting OpenGL where it can.

#include <optional>
#include <string>
#include <string_view>

namespace sluice::platform {

enum class RendererKind { Auto, Software, OpenGL };

// "auto", "software", "opengl"; nothing for another name.
std::optional<RendererKind> rendererKindFromName(std::string_view name);
const char* rendererKindName(RendererKind kind);

// What the machine offers, as far as it shows without starting OpenGL.
struct GraphicsFacts {
    bool gpuDevice = false;        // a GPU device node the user can open (/dev/dri/renderD*, /dev/nvidiactl)
    bool softwareForced = false;   // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software rasteriser
    static GraphicsFacts probe();
};

// What is left to decide once the facts are in: a request for software or OpenGL stands; auto
// becomes software when OpenGL would plainly run on a software rasteriser, and stays auto (OpenGL,
// checked once it runs) when there may be a GPU.
RendererKind settleRendererChoice(RendererKind requested, const GraphicsFacts& facts);

// True when an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
bool isSoftwareRasteriser(std::string_view glRenderer);

}  // namespace sluice::platform
