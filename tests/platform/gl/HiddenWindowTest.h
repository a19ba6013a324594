#pragma once

#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace render_tests {

/// A small hidden window with the OpenGL renderer as the current one; the test is skipped
/// where there is no display (the headless unit run), and runs under Xvfb in the render label.
class HiddenWindowTest : public testing::Test {
protected:
    void SetUp() override {
        platform::WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.hidden = true;
        std::string error;
        window = platform::Window::Open(options, &error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = platform::GlRenderer::Create(*window, &error);
        ASSERT_TRUE(renderer) << error;
        platform::Renderer::SetCurrent(renderer.get());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    testing_support::TestWorld test;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::GlRenderer> renderer;
};

} // namespace render_tests
