/*
 * Settles which renderer to use from environment variables and device nodes, before OpenGL is
 * started. The same list of rasteriser names serves the GALLIUM_DRIVER check here and the check of
 * the running OpenGL in createForWindow.
 */
#include "platform/render/renderer_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/ascii_text.h"

namespace sluice::platform {
namespace {

// A node that exists but denies this user reading or writing counts as no GPU.
bool openable(const std::filesystem::path& node) { return ::access(node.c_str(), R_OK | W_OK) == 0; }

}  // namespace

// Case does not matter, so "OpenGL" is accepted as well as "opengl".
std::optional<RendererKind> rendererKindFromName(std::string_view name) {
    const std::string n = asciiLower(name);
    if (n == "auto") return RendererKind::Auto;
    if (n == "software") return RendererKind::Software;
    if (n == "opengl") return RendererKind::OpenGL;
    return std::nullopt;
}

const char* rendererKindName(RendererKind kind) {
    switch (kind) {
        case RendererKind::Software: return "software";
        case RendererKind::OpenGL: return "opengl";
        case RendererKind::Auto: break;
    }
    return "auto";
}

GraphicsFacts GraphicsFacts::probe() {
    GraphicsFacts facts;
    std::error_code error;
    // With the error code passed, a missing /dev/dri gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0 && openable(entry.path())) facts.gpuDevice = true;
    }
    if (openable("/dev/nvidiactl")) facts.gpuDevice = true;
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    // Being set is not enough: an empty value, "0" or "false" in any case leaves OpenGL allowed.
    facts.softwareForced = (always && *always && std::string_view(always) != "0" && asciiLower(always) != "false") ||
                           (gallium && isSoftwareRasteriser(gallium));
    return facts;
}

RendererKind settleRendererChoice(RendererKind requested, const GraphicsFacts& facts) {
    if (requested != RendererKind::Auto) return requested;
#if defined(__linux__)
    // Without a GPU device Mesa can only rasterise in software.
    if (!facts.gpuDevice) return RendererKind::Software;
#endif
    // Auto as a result means undecided: createForWindow then tries OpenGL and inspects it.
    return facts.softwareForced ? RendererKind::Software : RendererKind::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    const std::string r = asciiLower(glRenderer);
    // Names are in lower case to match the lowered input and are found anywhere in it, so
    // "llvmpipe (256 bits)" matches. An empty string matches none, so an unreadable GL_RENDERER
    // keeps OpenGL.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "gdi generic", "microsoft basic render"}) {
        if (r.find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace sluice::platform
