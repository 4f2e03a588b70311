// Which renderer draws the window, and the flags that choose it and the idle path.

#include "platform/render/renderer_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/app_options.h"

namespace sluice::platform {
namespace {

// Only Auto looks at the graphics facts, while an explicit OpenGL or Software request comes back
// unchanged. Either fact is enough to turn Auto into Software: a machine with a GPU device but
// with softwareForced set still settles on Software.
TEST(RendererChoice, AutoTakesSoftwareWhereOpenGLCanOnlyRasteriseInSoftware) {
    struct Case {
        RendererKind requested;
        GraphicsFacts facts;
        RendererKind settled;
    };
    const Case cases[] = {
        {RendererKind::Auto, {.gpuDevice = false, .softwareForced = false}, RendererKind::Software},
        {RendererKind::Auto, {.gpuDevice = true, .softwareForced = true}, RendererKind::Software},
        // A GPU may be there: OpenGL, checked once it runs.
        {RendererKind::Auto, {.gpuDevice = true, .softwareForced = false}, RendererKind::Auto},
        // What is asked for stands.
        {RendererKind::OpenGL, {.gpuDevice = false, .softwareForced = true}, RendererKind::OpenGL},
        {RendererKind::Software, {.gpuDevice = true, .softwareForced = false}, RendererKind::Software},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settleRendererChoice(c.requested, c.facts), c.settled)
            << rendererKindName(c.requested) << " gpu=" << c.facts.gpuDevice << " forced=" << c.facts.softwareForced;
    }
}

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererString) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "GDI Generic",
                                 "Mesa X11 swrast"}) {
        EXPECT_TRUE(isSoftwareRasteriser(software)) << software;
    }
    // Part of a name is not enough to tell the two lists apart. The AMD string carries the same
    // "LLVM 15.0.6" as llvmpipe, and the Intel one starts with "Mesa" as the swrast one does.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                            "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""}) {
        EXPECT_FALSE(isSoftwareRasteriser(gpu)) << gpu;
    }
}

// Puts a program name in front, because the options are expected to start at argv[1]: {"--idle",
// "on"} is passed with a count of 3. The list is taken by value, so the insertion leaves the
// caller's row as it was.
std::optional<AppOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "sluice");
    return AppOptions::parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(RendererChoice, FlagsChooseTheRendererAndTheIdlePath) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->renderer);
    EXPECT_FALSE(o->idle);
    EXPECT_FALSE(o->readyFd);

    // The two accepted renderer names differ in case, "OpenGL" here and "software" below.
    o = parse({"--renderer", "OpenGL", "--idle", "off", "--ready-fd", "3"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->renderer, RendererKind::OpenGL);
    EXPECT_EQ(o->idle, false);
    EXPECT_EQ(o->readyFd, 3);
    o = parse({"--renderer", "software", "--idle", "on"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->renderer, RendererKind::Software);
    EXPECT_EQ(o->idle, true);

    for (const auto& bad : std::vector<std::vector<const char*>>{
             {"--renderer", "vulkan"}, {"--renderer"}, {"--idle", "yes"}, {"--ready-fd", "-1"}, {"--ready-fd", "x"}}) {
        // The string is shared by all the rows. Without the clear, the bare "--renderer" row could
        // pass on the message left by the "vulkan" row before it.
        error.clear();
        EXPECT_FALSE(parse(bad, error)) << bad.front() << " " << (bad.size() > 1 ? bad[1] : "");
        EXPECT_NE(error.find(bad.front()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sluice::platform
